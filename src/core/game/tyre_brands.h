// Tyre brands: ten teams' brand codes in the state file, team 1's brand as a
// lower-case name inside the executable.
#pragma once

#include "game/editor.h"
#include "model/brand_rules.h"

#include <optional>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr std::array<const char*, 3> BrandStrings = {"bridgestone", "michelin", "mclaren"};
inline constexpr std::array<std::uint32_t, 2> BrandCodes = {0x03350335u, 0x03340334u};

inline constexpr const char* kMsgBrandsNoStateImport =
    "Sorry but f1gstate.sav file can't be found.\r\nYou have to run GP4 once to built it.\r\n"
    "Default Tyre Brands will be used.";
inline constexpr const char* kMsgBrandsNoStateApply =
    "Sorry but as f1gstate.sav file hadn't been found, tyre brands havn't been exported.";
inline constexpr const char* kStatusDefaultBrands = "Default Tyre brands";
inline constexpr const char* kStatusTyreSetLoaded = "Tyre Set loaded";

int BrandFromCode(std::uint32_t code);
// Trims characters up to code 32 at both ends; case-sensitive match.
int ExeBrandIndex(const std::string& field);
// Where team 1's brand string is written: the read position for builds 102
// and 0, nowhere (-1) for any other build, whose layout we cannot trust.
long brandStringWriteOffset(const ExeLayout& layout);

std::string ReadExeTyreBrand(const fs::path& exe, const ExeLayout& layout);
void ReadTyreBrands(Editor& editor);

// What Apply All writes of the brands: each team's code in the state file
// (Bridgestone and Michelin teams only), and team 1's brand string in the
// executable where the layout keeps one.
std::vector<Patch> brandCodePatches(const TeamSet& set);
std::optional<Patch> exeBrandStringPatch(const TeamSet& set, const ExeLayout& layout);

void ApplyDefaultBrands(TeamSet& set, UserDialogs& dialogs);
// Applies a decoded tyre set: teams whose index lies outside their range keep
// their brand, and one message names them. Returns those teams.
std::vector<int> ApplyTyreSet(TeamSet& set, const std::array<std::int16_t, kTeamCount>& brands,
                              UserDialogs& dialogs, const std::string& fileName);

} // namespace pitwright
