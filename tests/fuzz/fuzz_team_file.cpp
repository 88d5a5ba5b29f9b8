// Feeds arbitrary bytes to the team file, camera set and tyre set loaders.
// A refused file must say why; a loaded one, saved and loaded again, must
// settle into a file that saves the same bytes every time.
#include "teamfiles/team_file.h"

#include "quiet_dialogs.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;
using pitwright::fuzz::QuietDialogs;

namespace {
void expectStableTeamFile(const TeamSet& loaded) {
    QuietDialogs dialogs;
    TeamSet again = loaded;
    Bytes first = teamFileBytes(loaded, SaveMasks::all());
    if (!loadTeamFile(first, "again.car", again, dialogs).loaded)
        std::abort();
    Bytes second = teamFileBytes(again, SaveMasks::all());
    TeamSet third = again;
    if (!loadTeamFile(second, "third.car", third, dialogs).loaded)
        std::abort();
    if (teamFileBytes(third, SaveMasks::all()) != second)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    {
        QuietDialogs dialogs;
        TeamSet set;
        TeamFileLoad result = loadTeamFile(bytes, "fuzz.car", set, dialogs);
        if (!result.loaded && dialogs.messages == 0)
            std::abort();
        if (result.loaded)
            expectStableTeamFile(set);
    }
    {
        QuietDialogs dialogs;
        TeamSet set;
        if (!loadCameraSetFile(bytes, "fuzz.cam", set, dialogs) && dialogs.messages == 0)
            std::abort();
    }
    {
        QuietDialogs dialogs;
        TeamSet set;
        if (loadTyreSetFile(bytes, "fuzz.tyr", set, dialogs))
            for (int t = 0; t < kTeamCount; ++t)
                if (set.teams[t].TT < 0 || set.teams[t].TT > (t == 1 ? 2 : 1))
                    std::abort();
    }
    return 0;
}
