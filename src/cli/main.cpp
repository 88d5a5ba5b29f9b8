// pitwright-cli: the editor's core without a window. It imports an installed
// game, prints or changes its set-up, exports exchange files, works on the
// car archive, and makes synthetic games for tests.
#include "cli_dialogs.h"
#include "overlays.h"
#include "set_json.h"

#include "app/program_folder.h"
#include "app/settings_store.h"
#include "app/text.h"
#include "demo/demo_game.h"
#include "editor/form_preview.h"
#include "game/import_apply.h"
#include "perf/perf_files.h"
#include "preview/archive_models.h"
#include "preview/camtextures.h"
#include "preview/recording_gl.h"
#include "preview/scene.h"
#include "teamfiles/team_file.h"
#include "wad/wad_directory.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>

namespace pw = pitwright;
using pw::cli::Json;

namespace {

struct GameOptions {
    std::string game;
    std::string exe;
    std::string wad;
    pw::cli::OverlayOptions overlays;
};

void addGameOptions(CLI::App* cmd, GameOptions& opts, bool withOverlays = true) {
    cmd->add_option("--game", opts.game, "Folder of the installed game")->required();
    cmd->add_option("--exe", opts.exe,
                    "Game executable (default: GP4.exe in the game folder); as with the GP4Path "
                    "setting, the game folder must hold a file of the same name");
    cmd->add_option("--wad", opts.wad, "Car archive (default: cars.wad in the game folder)");
    if (withOverlays)
        pw::cli::addOverlayOptions(cmd, opts.overlays);
}

// One run of the editor on a game: in-memory settings as a first start would
// have them, pointed at the given files.
struct Session {
    explicit Session(const GameOptions& opts) {
        settings.writeInstallDir(opts.game);
        if (!opts.exe.empty())
            settings.writeString(pw::SettingsPlace::Key, "GP4Path", opts.exe);
        if (!opts.wad.empty())
            settings.writeString(pw::SettingsPlace::Key, "CarsWadPath", opts.wad);
    }
    pw::MemorySettingsStore settings;
    pw::cli::CliDialogs dialogs;
    pw::Editor editor{settings, dialogs};
};

// Imports, then runs the overlays in command-line order. Returns an exit
// status: 0 when everything went through.
int importWithOverlays(Session& s, const CLI::App* cmd) {
    switch (pw::Import(s.editor)) {
    case pw::ImportResult::Done:
        break;
    case pw::ImportResult::Failed:
        return 1;
    case pw::ImportResult::Abandoned:
        return 2;
    }
    for (const auto& overlay : pw::cli::overlaysInOrder(cmd))
        if (!pw::cli::runOverlay(overlay, s.editor)) {
            s.dialogs.showMessage(overlay.option + " " + overlay.value + " was not applied", "");
            return 4;
        }
    return 0;
}

Json readChanges(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw pw::cli::ChangesError(path + ": cannot be opened");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw pw::cli::ChangesError(path + ": not valid JSON (" + e.what() + ")");
    }
}

int dump(Session& s, const CLI::App* cmd) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    std::cout << pw::cli::toJson(s.editor).dump(2) << '\n';
    return 0;
}

int applyCommand(Session& s, const CLI::App* cmd, const std::string& changesPath) {
    std::optional<Json> changes;
    // Read first, so a bad file is refused before the game is even opened.
    if (!changesPath.empty())
        changes = readChanges(changesPath);
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    if (changes)
        pw::cli::applyChanges(*changes, s.editor);
    if (!pw::ExportClick(s.editor))
        return 1;
    std::cerr << "status: " << s.dialogs.lastStatus << '\n';
    return 0;
}

int exportCommand(Session& s, const CLI::App* cmd, const std::string& out) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    pw::TeamSet set = s.editor.set;
    pw::storeSlotTexts(s.editor.slots, set); // team files carry what the slots show
    std::string ext = pw::toLowerAscii(pw::fs::path(out).extension().string());
    bool ok = false;
    if (ext == ".car")
        ok = pw::saveTeamFile(out, set, pw::SaveMasks::all(), s.dialogs);
    else if (ext == ".cam")
        ok = pw::saveCameraSetFile(out, set, s.dialogs);
    else if (ext == ".txt" || ext == ".g4p")
        ok = pw::savePerformanceFile(
            out, ext == ".txt" ? pw::PerfFormat::Text : pw::PerfFormat::G4p, set, s.dialogs);
    else
        throw pw::cli::ChangesError(out + ": the extension must be .car, .cam, .txt or .g4p");
    return ok ? 0 : 1;
}

int perfCommand(Session& s, const CLI::App* cmd, const std::string& sort,
                const std::string& ratio) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    std::string ratioText = ratio.empty() ? s.editor.set.PerfRatio : ratio;
    auto value = pw::perfRatio(ratioText);
    if (!value)
        throw pw::cli::ChangesError("--ratio: \"" + ratioText + "\" is not a number");
    int mode = sort == "race" ? pw::kSortByRace : pw::kSortByQualify;
    for (const auto& row : pw::perfRows(s.editor.set, mode, *value))
        std::cout << row.text() << '\n';
    return 0;
}

int wadList(Session& s, const GameOptions& opts) {
    // No import needed: only the archive's place.
    s.editor.installation.gameFolder = opts.game;
    pw::fs::path path = s.editor.wadPath();
    pw::WadDirectory dir = pw::readWadDirectory(path);
    for (std::size_t i = 0; i < dir.count(); ++i)
        std::cout << pw::wadFullName(dir.rawNames[i]) << '\t' << dir.entries[i].offset << '\t'
                  << dir.entries[i].size << '\n';
    return 0;
}

int deleteCarshape(Session& s, const CLI::App* cmd, const std::string& name) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    s.dialogs.answerYes = true; // naming the carshape on the command line is the confirmation
    auto outcome =
        pw::Update1Wad(s.editor.archive, s.editor.wadPath(), name, s.editor.set, s.editor.slots,
                       pw::gp4TextureNameReader(), s.editor.settledCount, s.dialogs);
    if (!s.dialogs.lastStatus.empty())
        std::cerr << "status: " << s.dialogs.lastStatus << '\n';
    return outcome.deleted ? 0 : 1;
}

// The view's set-up and one picture of team `team` from camera `camera`, as
// the recording Gl sees them, one call a line.
int pictureCalls(Session& s, int team, int camera, const char* argv0) {
    pw::Form form(s.editor);
    switch (form.importAll()) {
    case pw::ImportResult::Done:
        break;
    case pw::ImportResult::Failed:
        return 1;
    case pw::ImportResult::Abandoned:
        return 2;
    }
    pw::RecordingGl gl;
    pw::PreviewScene scene(gl, s.dialogs, pw::camTexturesFolder(pw::programFolder(argv0)),
                           pw::archiveModelReader(s.editor));
    std::size_t printed = 0;
    auto print = [&] {
        for (; printed < gl.calls.size(); ++printed)
            std::cout << gl.calls[printed] << '\n';
    };
    std::cout << "# set-up\n";
    pw::viewCreated(gl, 426, 319);
    pw::setupPreview(scene, form);
    print();
    form.carRefresh(team);
    form.previewForPicture().cameraCode = camera;
    std::cout << "# picture\n";
    pw::beginPicture(gl);
    pw::drawPreview(scene, form);
    print();
    for (const auto& e : gl.errors)
        std::cerr << "gl error: " << e << '\n';
    return gl.errors.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pitwright command line: the editor's core without a window"};
    app.require_subcommand(1);

    GameOptions dumpOpts;
    auto* dumpCmd = app.add_subcommand("dump", "Import a game and print its set-up as JSON");
    addGameOptions(dumpCmd, dumpOpts);

    GameOptions applyOpts;
    std::string changes;
    auto* applyCmd =
        app.add_subcommand("apply", "Import a game, overlay changes and write them back");
    addGameOptions(applyCmd, applyOpts);
    applyCmd->add_option("--set", changes, "JSON file of changes, shaped like dump's output");

    GameOptions exportOpts;
    std::string exportOut;
    auto* exportCmd =
        app.add_subcommand("export", "Write a team (.car), camera set (.cam) or performance "
                                     "(.txt, .g4p) file of the imported set-up");
    addGameOptions(exportCmd, exportOpts);
    exportCmd->add_option("out", exportOut, "File to write")->required();

    GameOptions perfOpts;
    std::string sort = "qualify", ratio;
    auto* perfCmd = app.add_subcommand("perf", "Print the performance calculator's rows");
    addGameOptions(perfCmd, perfOpts);
    perfCmd->add_option("--sort", sort, "qualify or race")
        ->check(CLI::IsMember({"qualify", "race"}));
    perfCmd->add_option("--ratio", ratio, "BHP/ability ratio (default: the imported one)");

    GameOptions listOpts;
    auto* listCmd =
        app.add_subcommand("wad-list", "List the car archive's entries: name, data offset, size");
    addGameOptions(listCmd, listOpts, false);

    GameOptions deleteOpts;
    std::string carshape;
    auto* deleteCmd =
        app.add_subcommand("delete-carshape", "Delete a carshape's files from the car archive");
    addGameOptions(deleteCmd, deleteOpts);
    deleteCmd->add_option("name", carshape, "Carshape name")->required();

    std::string demoDir;
    int build = 102;
    auto* demoCmd = app.add_subcommand("make-demo-game", "Write a synthetic game installation");
    demoCmd->add_option("dir", demoDir, "Folder to write")->required();
    demoCmd->add_option("--build", build, "Build of the executable")
        ->check(CLI::IsMember({102, 0}));

    std::string camDir;
    auto* camCmd = app.add_subcommand("make-camtextures", "Write the preview's own pictures");
    camCmd->add_option("dir", camDir, "The CamTextures folder to write")->required();

    GameOptions callsOpts;
    int callsTeam = 0, callsCamera = 105;
    auto* callsCmd = app.add_subcommand(
        "picture-calls", "Print the OpenGL calls of the preview's set-up and of one picture");
    addGameOptions(callsCmd, callsOpts, false);
    callsCmd->add_option("--team", callsTeam, "Previewed team, 0..10")
        ->check(CLI::Range(0, pw::kTeamCount - 1));
    callsCmd
        ->add_option("--camera", callsCamera,
                     "Camera: a camera field number (LMDEdit n), 105 Cockpit by default")
        ->check(CLI::Range(0, pw::kCameraFieldCount - 1));

    CLI11_PARSE(app, argc, argv);

    std::unique_ptr<Session> session;
    auto open = [&](const GameOptions& opts) -> Session& {
        session = std::make_unique<Session>(opts);
        return *session;
    };
    try {
        if (*dumpCmd)
            return dump(open(dumpOpts), dumpCmd);
        if (*applyCmd)
            return applyCommand(open(applyOpts), applyCmd, changes);
        if (*exportCmd)
            return exportCommand(open(exportOpts), exportCmd, exportOut);
        if (*perfCmd)
            return perfCommand(open(perfOpts), perfCmd, sort, ratio);
        if (*listCmd)
            return wadList(open(listOpts), listOpts);
        if (*deleteCmd)
            return deleteCarshape(open(deleteOpts), deleteCmd, carshape);
        if (*callsCmd)
            return pictureCalls(open(callsOpts), callsTeam, callsCamera, argv[0]);
        if (*demoCmd) {
            pw::demo::makeDemoGame(demoDir, build);
            return 0;
        }
        if (*camCmd) {
            pw::writeCamTextures(camDir);
            return 0;
        }
    } catch (const pw::cli::ChangesError& e) {
        std::cerr << "message: changes refused: " << e.what() << '\n';
        return 3;
    } catch (const pw::FileError& e) {
        std::cerr << "message: " << e.what() << '\n';
        return 1;
    }
    return 1;
}
