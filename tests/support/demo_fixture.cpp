/*
 * Builds the demo game a test works on and points the fixture's settings at it. It also snapshots
 * every file of a folder, and finds the byte ranges where two equally sized buffers differ.
 */
#include "support/demo_fixture.h"

#include "demo/demo_game.h"

namespace pitwright::test {

void DemoGame::makeGame(int build) {
    demo::makeDemoGame(dir, build);
    // The folder goes into the in-memory settings that the fixture's editor was built on, and only
    // after the demo files exist.
    settings.writeInstallDir(dir.string());
}

std::map<std::string, Bytes> snapshotFiles(const fs::path& dir) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), dir).string()] = readWholeFile(entry.path());
    return files;
}

std::vector<std::pair<std::size_t, std::size_t>> differingRanges(const Bytes& a, const Bytes& b) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    EXPECT_EQ(a.size(), b.size());
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        std::size_t j = i;
        // Extends the run while bytes differ. For a = {1,2,3,4} and b = {1,9,9,4} it records
        // {1,3}. Setting i to j then skips the equal byte at j.
        while (j < n && a[j] != b[j])
            ++j;
        out.push_back({i, j});
        i = j;
    }
    return out;
}

} // namespace pitwright::test
