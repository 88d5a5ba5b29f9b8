// The tyre brands every team may carry: their names, the indices each team
// takes, and the one message for brand indices a file gives out of range.
#pragma once

#include "app/user_dialogs.h"

#include <array>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr std::array<const char*, 3> BrandNames = {"Bridgestone", "Michelin", "McLaren"};

// Team 1 may also carry the third brand.
int maxBrandIndex(int team);
bool brandInRange(int team, int index);
// One message naming the teams of fileName whose brand index was out of
// range (nothing when there are none).
void reportRefusedBrands(std::vector<int> teams, const std::string& fileName, UserDialogs& dialogs);

} // namespace pitwright
