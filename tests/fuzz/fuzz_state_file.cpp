// Feeds the state file's readers: names and numbers, the checksum and the
// performance table. Names read and written back must read the same.
#include "game/state_file.h"

#include <cstdint>
#include <cstdlib>

using namespace pitwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs stateChecksum on every input, including empty or short ones, purely to exercise it; its
    // value is discarded.
    std::span<const std::uint8_t> bytes(data, size);
    (void)stateChecksum(bytes);
    TeamSet set;
    try {
        ByteReader perf(bytes, "fuzz.exe");
        readPerfTable(perf, set);
        // Whatever the performance table holds once read, writing it back must give exactly
        // kPerfTableSize bytes.
        if (perfTableBytes(set).size() != kPerfTableSize)
            std::abort();
    } catch (const FileError&) {
    }
    try {
        ByteReader r(bytes, "fuzz.sav");
        readStateNames(r, set);
    } catch (const FileError&) {
        // A refused state file ends the run, since the round trip below needs names that were
        // read.
        return 0;
    }
    Bytes written(bytes.begin(), bytes.end());
    // Inputs shorter than state_offsets::DataEnd are zero-padded up to it before the name patches
    // are copied in; longer inputs keep their tail.
    written.resize(std::max<std::size_t>(written.size(), state_offsets::DataEnd));
    for (const Patch& p : stateNamePatches(set))
        std::copy(p.bytes.begin(), p.bytes.end(),
                  written.begin() + static_cast<std::ptrdiff_t>(p.offset));
    TeamSet again;
    ByteReader r(written, "again.sav");
    // Read without a try, because names that came from a successful read must read back.
    readStateNames(r, again);
    for (int d = 0; d < kDriverCount; ++d)
        if (again.drivers[d].DN != set.drivers[d].DN || again.drivers[d].NB != set.drivers[d].NB)
            std::abort();
    for (int t = 0; t < kTeamCount; ++t)
        if (again.teams[t].TN != set.teams[t].TN || again.teams[t].EN != set.teams[t].EN)
            std::abort();
    return 0;
}
