/*
 * Reads and writes tyre brands. Every team except team 1 takes its brand from a 4-byte code in the
 * state file; team 1 takes its brand from a text field in the executable. ReadTyreBrands fills
 * editor.brandCodes and each team's TT. brandCodePatches and exeBrandStringPatch turn TT back into
 * bytes for Apply All. A brand is an index into BrandStrings: 0 bridgestone, 1 michelin, 2
 * mclaren.
 */
#include "game/tyre_brands.h"

#include "app/text.h"
#include "game/state_file.h"
#include "model/conversions.h"
#include "model/defaults.h"

#include <algorithm>

namespace pitwright {

// Only the first code gives 0; every other value, an unknown one included, reads as 1.
int BrandFromCode(std::uint32_t code) {
    return code == BrandCodes[0] ? 0 : 1;
}

// Example: "michelin" followed by zero bytes is trimmed to "michelin" and gives 1. "Michelin"
// gives 0, because the match is case-sensitive, as does any other text.
int ExeBrandIndex(const std::string& field) {
    std::size_t begin = 0, end = field.size();
    while (begin < end && static_cast<unsigned char>(field[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(field[end - 1]) <= 32)
        --end;
    std::string brand = field.substr(begin, end - begin);
    if (brand == "michelin")
        return 1;
    if (brand == "mclaren")
        return 2;
    return 0;
}

long brandStringWriteOffset(const ExeLayout& layout) {
    return layout.recognisedBuild() ? static_cast<long>(layout.offsets().brandString) : -1;
}

std::string ReadExeTyreBrand(const fs::path& exe, const ExeLayout& layout) {
    Bytes raw = readFileRange(exe, layout.offsets().brandString, kBrandStringWidth, "tyre brand");
    return std::string(raw.begin(), raw.end());
}

void ReadTyreBrands(Editor& editor) {
    auto state = findStateFile(editor.installation);
    // Without the state file the executable is not read either; every team takes its default
    // brand.
    if (!state) {
        editor.dialogs.showMessage(kMsgBrandsNoStateImport);
        ApplyDefaultBrands(editor.set, editor.dialogs);
        return;
    }
    // Both files are read before any editor field is assigned, so a FileError from either one
    // leaves the editor unchanged.
    Bytes raw =
        readFileRange(*state, state_offsets::BrandCodes, 4 * kTeamCount, "tyre brand codes");
    ByteReader r(raw, displayName(*state), state_offsets::BrandCodes);
    std::array<std::uint32_t, kTeamCount> codes{};
    for (auto& code : codes)
        code = r.u32("tyre brand codes");
    std::string exeBrand = ReadExeTyreBrand(editor.exePath(), editor.layout);

    editor.brandCodes = codes;
    for (int t = 0; t < kTeamCount; ++t)
        if (t != 1)
            editor.set.teams[t].TT = BrandFromCode(codes[t]);
    // Team 1's brand comes from the executable, whatever its state-file code says.
    editor.set.teams[1].TT = ExeBrandIndex(exeBrand);
}

std::vector<Patch> brandCodePatches(const TeamSet& set) {
    std::vector<Patch> patches;
    for (int t = 0; t < kTeamCount; ++t) {
        int brand = set.teams[t].TT;
        // The state file knows two codes; team 1's McLaren brand lives only
        // in the executable, so its code is left as the game wrote it.
        if (brand < 0 || brand > 1)
            continue;
        // Team t's code sits at BrandCodes + 4t, little-endian; team 3's code, for example, is at
        // 96944.
        Patch p{state_offsets::BrandCodes + 4u * t, {}};
        putU32(p.bytes, BrandCodes[brand]);
        patches.push_back(std::move(p));
    }
    return patches;
}

std::optional<Patch> exeBrandStringPatch(const TeamSet& set, const ExeLayout& layout) {
    long offset = brandStringWriteOffset(layout);
    if (offset < 0)
        return std::nullopt;
    int brand = set.teams[1].TT;
    Patch p{static_cast<std::uint64_t>(offset), {}};
    // A brand outside team 1's range is written as "bridgestone". The text is cut or zero-filled
    // to kBrandStringWidth.
    WriteFixedString(p.bytes, BrandStrings[brandInRange(1, brand) ? brand : 0], kBrandStringWidth);
    return p;
}

void ApplyDefaultBrands(TeamSet& set, UserDialogs& dialogs) {
    for (int t = 0; t < kTeamCount; ++t)
        set.teams[t].TT = Defaults::Brands[t];
    dialogs.setStatus(kStatusDefaultBrands);
}

std::vector<int> ApplyTyreSet(TeamSet& set, const std::array<std::int16_t, kTeamCount>& brands,
                              UserDialogs& dialogs, const std::string& fileName) {
    std::vector<int> refused;
    for (int t = 0; t < kTeamCount; ++t) {
        // Teams whose brands are accepted change even when others are refused. reportRefusedBrands
        // then receives the list, which may be empty.
        if (brandInRange(t, brands[t]))
            set.teams[t].TT = brands[t];
        else
            refused.push_back(t);
    }
    reportRefusedBrands(refused, fileName, dialogs);
    dialogs.setStatus(kStatusTyreSetLoaded);
    return refused;
}

} // namespace pitwright
