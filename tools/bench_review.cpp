// Benchmark of the list of changes: on a game folder with a full-size car
// archive, times an Import All as the window runs it (its fields filled),
// and the list of what Apply All would write after a few edits (a position, a wheel, a name, a
// carshape without its cockpit texture, a picture swap), each the median of 15 runs. Prints
// figures; asserts nothing.
// Usage: bench_review prepare|import|list GAME_DIR
#include "app/stderr_dialogs.h"
#include "editor/change_review.h"
#include "editor/page_commands.h"
#include "game/import_apply.h"
#include "wad/tyre_positions.h"
#include "wad/wad_directory.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace pitwright;

namespace {

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // KiB on Linux
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A synthetic archive's collision mesh holds filler: give it the game's
// default wheel records so the import reads plausible positions.
void prepare(const fs::path& game) {
    const fs::path wad = game / "cars.wad";
    const WadDirectory dir = readWadDirectory(wad);
    const auto mesh = findCollisionMesh(dir);
    if (!mesh)
        throw FileError(displayName(wad), "holds no collision mesh");
    const Bytes records = collisionMeshBytes();
    std::vector<Patch> patches;
    for (std::uint32_t at : kWheelRecordOffsets)
        patches.push_back({dir.entries[*mesh].offset + at,
                           Bytes(records.begin() + at, records.begin() + at + 12)});
    patchFile(wad, patches);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: bench_review prepare|import|list GAME_DIR\n";
        return 2;
    }
    const std::string command = argv[1];
    const fs::path game = argv[2];
    try {
        if (command == "prepare") {
            prepare(game);
            return 0;
        }
        // Each figure is the median of several runs, so one slow disk access
        // or a busy machine does not decide it.
        constexpr int kRuns = 15;
        MemorySettingsStore settings;
        settings.writeInstallDir(game.string());
        StderrDialogs dialogs;
        dialogs.answerYes = true;
        Editor editor(settings, dialogs);
        // Both as a person runs them: Import All fills the window's fields,
        // the list collects them.
        Form form(editor);
        std::vector<double> times;
        for (int run = 0; run < (command == "import" ? kRuns : 1); ++run) {
            const auto start = std::chrono::steady_clock::now();
            if (form.importAll() != ImportResult::Done)
                throw FileError(game.string(), "Import All did not complete");
            times.push_back(since(start));
        }
        if (command == "list") {
            const long afterImport = peakKib();
            form.setText("LMDHP24", "40");
            form.setText("LMDTP1", "72");
            form.setText("LMDTN2", "Bench");
            form.choose("LMDSlot3", 3); // a carshape without a cockpit texture of its own
            form.choose("LMDImgDriver1", 0);
            form.choose("LMDImgDriver2", 5);
            driverImageSwapClick(form);
            times.clear();
            std::size_t rows = 0;
            for (int run = 0; run < kRuns; ++run) {
                const auto start = std::chrono::steady_clock::now();
                rows = reviewChanges(form).rows.size();
                times.push_back(since(start));
            }
            std::cout << "rows " << rows << "\npeak_rss_after_import_kib " << afterImport << "\n";
        } else if (command != "import") {
            std::cerr << "unknown command\n";
            return 2;
        }
        std::sort(times.begin(), times.end());
        std::cout << "wall_seconds " << times[times.size() / 2] << "\npeak_rss_kib " << peakKib()
                  << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
