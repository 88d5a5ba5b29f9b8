/*
 * Sets how many tyre brand indices each team may take: 0 to 2 for team 1 and 0 to 1 for every
 * other team. Also builds the single message listing the teams whose brand index was refused.
 */
#include "model/brand_rules.h"

#include "app/text.h"

#include <algorithm>

namespace pitwright {

int maxBrandIndex(int team) {
    return team == 1 ? 2 : 1;
}
bool brandInRange(int team, int index) {
    return index >= 0 && index <= maxBrandIndex(team);
}

void reportRefusedBrands(std::vector<int> teams, const std::string& fileName,
                         UserDialogs& dialogs) {
    if (teams.empty())
        return;
    // Sorting puts the listed teams in ascending order.
    std::sort(teams.begin(), teams.end()); // team files list teams highest first
    dialogs.showMessage(fileName + ": the tyre brand of team(s) " + indexList(teams) +
                        " is out of range; they keep their brand.");
}

} // namespace pitwright
