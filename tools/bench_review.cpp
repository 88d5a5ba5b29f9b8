// Benchmark of the list of changes: on a game folder with a full-size car
// archive, times an Import All, and the list of what Apply All would write
// after a few edits (a position, a wheel, a name, a carshape without its
// cockpit texture, a picture swap). Prints figures; asserts nothing.
// Usage: bench_review prepare|import|list GAME_DIR
#include "editor/change_review.h"
#include "game/import_apply.h"
#include "model/image_table.h"
#include "wad/tyre_positions.h"
#include "wad/wad_directory.h"

#include <chrono>
#include <iostream>
#include <string>

#include <sys/resource.h>

using namespace pitwright;

namespace {

class SilentDialogs : public UserDialogs {
public:
    void showMessage(const std::string&, const std::string&) override {}
    bool askYesCancel(const std::string&, const std::string&) override { return true; }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> chooseColour(std::uint32_t, std::uint32_t) override { return {}; }
    void setStatus(const std::string&) override {}
};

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
        MemorySettingsStore settings;
        settings.writeInstallDir(game.string());
        SilentDialogs dialogs;
        Editor editor(settings, dialogs);
        auto start = std::chrono::steady_clock::now();
        if (Import(editor) != ImportResult::Done)
            throw FileError(game.string(), "Import All did not complete");
        double seconds = since(start);
        if (command == "list") {
            const long afterImport = peakKib();
            editor.set.teams[4].HP.z += 3;
            editor.set.TP[0] += 2;
            editor.set.teams[2].TN = "Bench";
            editor.slots.text[3] = "Bench03"; // no cockpit texture of its own
            LMDButton12Click(editor.images, 0, 5);
            stampGameFiles(editor);
            start = std::chrono::steady_clock::now();
            const ChangeList list = plannedChanges(editor);
            seconds = since(start);
            std::cout << "rows " << list.rows.size() << "\npeak_rss_after_import_kib "
                      << afterImport << "\n";
        } else if (command != "import") {
            std::cerr << "unknown command\n";
            return 2;
        }
        std::cout << "wall_seconds " << seconds << "\npeak_rss_kib " << peakKib() << "\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
