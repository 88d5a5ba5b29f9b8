// Feeds arbitrary text to the performance file loader in both formats. A
// refused file must say why; a loaded one, saved in its format and loaded
// again, must settle into a file that saves the same text every time.
#include "perf/perf_files.h"

#include "quiet_dialogs.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;
using pitwright::fuzz::QuietDialogs;

namespace {
std::string save(const TeamSet& set, PerfFormat format) {
    return format == PerfFormat::G4p ? perfG4pFile(set) : perfTextFile(set);
}

bool load(const std::string& text, PerfFormat format, TeamSet& set, QuietDialogs& dialogs) {
    DriverEditState state;
    PerfList list;
    return loadPerformanceFile(text, "fuzz", format, set, state, list, dialogs);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (PerfFormat format : {PerfFormat::Text, PerfFormat::G4p}) {
        QuietDialogs dialogs;
        TeamSet set;
        if (!load(text, format, set, dialogs)) {
            if (dialogs.messages == 0)
                std::abort();
            continue;
        }
        TeamSet again, third;
        if (!load(save(set, format), format, again, dialogs))
            std::abort();
        std::string second = save(again, format);
        if (!load(second, format, third, dialogs) || save(third, format) != second)
            std::abort();
    }
    return 0;
}
