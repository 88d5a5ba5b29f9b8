// pitwright-cli: the editor's core without a window. It imports an installed
// game, prints or changes its set-up, exports exchange files, works on the
// car archive, and makes synthetic games for tests.
#include "change_list.h"
#include "find_game.h"
#include "form_json.h"
#include "overlays.h"
#include "set_json.h"

#include "app/program_folder.h"
#include "app/settings_store.h"
#include "app/stderr_dialogs.h"
#include "app/text.h"
#include "app/text_encoding.h"
#include "demo/demo_game.h"
#include "editor/form_preview.h"
#include "game/import_apply.h"
#include "game/originals.h"
#include "io/platform.h"
#include "perf/perf_files.h"
#include "preview/camtextures.h"
#include "preview/picture_writer.h"
#include "preview/recording_gl.h"
#include "preview/scene.h"
#include "teamfiles/team_file.h"
#include "wad/wad_directory.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

namespace pw = pitwright;
using pw::cli::Json;

namespace {

// Each subcommand binds its own copy, because CLI11 writes into these members while parsing. Empty
// exe and wad mean the defaults in the game folder.
struct GameOptions {
    std::string game;
    std::string exe;
    std::string wad;
    pw::cli::OverlayOptions overlays;
};

// --game is required. Commands that never import pass withOverlays false, so they reject overlay
// options.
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
    // Writes into in-memory settings only: the install folder always, and GP4Path and CarsWadPath
    // only when given, so empty options leave the default lookup alone.
    explicit Session(const GameOptions& opts) {
        settings.writeInstallDir(opts.game);
        if (!opts.exe.empty())
            settings.writeString(pw::SettingsPlace::Key, "GP4Path", opts.exe);
        if (!opts.wad.empty())
            settings.writeString(pw::SettingsPlace::Key, "CarsWadPath", opts.wad);
    }
    // Declaration order is the order of construction: settings and dialogs come before the editor
    // that is built from them, and the editor before the form.
    pw::MemorySettingsStore settings;
    pw::StderrDialogs dialogs;
    pw::Editor editor{settings, dialogs};
    pw::Form form{editor};
};

// The fields' texts into the editor's data, as Apply All and the file saves
// take them; a text that does not convert is reported.
bool collectFields(Session& s) {
    try {
        // A ConversionError is turned into one message and a false result, so callers just return
        // 1.
        s.form.collect();
        return true;
    } catch (const pw::ConversionError& e) {
        s.dialogs.showMessage(e.what(), "");
        return false;
    }
}

// 0 when the import completed; 1 when a file stopped it; 2 when no game was
// found or chosen.
int importExitCode(pw::ImportResult result) {
    switch (result) {
    case pw::ImportResult::Done:
        return 0;
    case pw::ImportResult::Failed:
        return 1;
    case pw::ImportResult::Abandoned:
        return 2;
    }
    // Reached only for a value outside the three listed results; it counts as a failure.
    return 1;
}

// Imports, then runs the overlays in command-line order. Returns an exit
// status: 0 when everything went through.
int importWithOverlays(Session& s, const CLI::App* cmd) {
    // A failed or abandoned import returns its status at once, and no overlay runs.
    if (int rc = importExitCode(s.form.importAll()))
        return rc;
    // The first overlay that does not apply stops the rest and ends the run with status 4. Exit
    // statuses overall: 0 success, 1 failure, 2 no game, 3 changes refused, 4 overlay not applied.
    for (const auto& overlay : pw::cli::overlaysInOrder(cmd))
        if (!pw::cli::runOverlay(overlay, s.form)) {
            s.dialogs.showMessage(overlay.option + " " + overlay.value + " was not applied", "");
            return 4;
        }
    return 0;
}

// The file is opened in binary mode through pathFromUtf8. A missing file or bad JSON is thrown as
// ChangesError, which main reports as "changes refused" with status 3.
Json readChanges(const std::string& path) {
    std::ifstream in(pw::pathFromUtf8(path), std::ios::binary);
    if (!in)
        throw pw::cli::ChangesError(path + ": cannot be opened");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw pw::cli::ChangesError(path + ": not valid JSON (" + e.what() + ")");
    }
}

int dump(Session& s, const CLI::App* cmd, bool withForm) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    // A text that does not convert was reported at --field; the data keep
    // what the field held before it.
    s.form.collect(true);
    // Called after collect, so the JSON reflects field texts set by overlays.
    Json out = pw::cli::toJson(s.editor);
    if (withForm)
        out["form"] = pw::cli::formToJson(s.form);
    // Bytes that are not valid UTF-8 are replaced, so dump never throws while printing.
    std::cout << out.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return 0;
}

struct ApplyOptions {
    std::string changes;
    bool dryRun = false;
    bool json = false;
};

int applyCommand(Session& s, const CLI::App* cmd, const ApplyOptions& opts) {
    std::optional<Json> changes;
    // Read first, so a bad file is refused before the game is even opened.
    if (!opts.changes.empty())
        changes = readChanges(opts.changes);
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    // The changes go through form.bulk. A false result ends the run with 1 before anything is
    // reviewed or written.
    if (changes && !s.form.bulk("--set", [&] { pw::cli::applyChanges(*changes, s.editor); }))
        return 1;
    if (opts.dryRun) {
        // What Apply All would write, and nothing written.
        pw::ChangeList list;
        try {
            // Review converts the field texts too, so a bad text is reported as in collectFields.
            list = pw::reviewChanges(s.form);
        } catch (const pw::ConversionError& e) {
            s.dialogs.showMessage(e.what(), "");
            return 1;
        }
        pw::cli::printChanges(std::cout, list, opts.json);
        // An empty review still exits 0; the "nothing to apply" status line is only information.
        if (list.nothingToApply())
            std::cerr << "status: " << pw::kStatusNothingToApply << '\n';
        return 0;
    }
    // applyAll reports its own failures; on success the status it set is repeated on stderr.
    if (!s.form.applyAll())
        return 1;
    std::cerr << "status: " << pw::terminalText(s.dialogs.lastStatus) << '\n';
    return 0;
}

// The save selection's boxes ticked by name ("CBCam1,CBA31,CBDash"), through
// the dialog's own rules, from nothing ticked; "none" ticks nothing. Without
// the option everything is ticked, as at the dialog's first showing.
pw::SaveMasks selectionMasks(const std::optional<std::string>& boxes) {
    // A missing option ticks everything through show(), "none" ticks nothing, and anything else is
    // a comma-separated list of box names.
    pw::SaveSelection selection;
    if (!boxes) {
        selection.show();
        return selection.masks();
    }
    if (*boxes == "none")
        return selection.masks();
    std::size_t start = 0;
    // The loop runs while start <= size, so the part after the last comma is read too. For
    // "CBCam1,CBDash": end 6 gives "CBCam1" and start 7; find fails, so end becomes 13, giving
    // "CBDash" and start 14, which ends the loop. A trailing comma yields an empty name, which is
    // checked like any other.
    while (start <= boxes->size()) {
        std::size_t end = std::min(boxes->find(',', start), boxes->size());
        std::string box = boxes->substr(start, end - start);
        if (!pw::findSaveBox(box))
            throw pw::cli::ChangesError("--select: no box named \"" + box + "\"");
        selection.click(box, true);
        start = end + 1;
    }
    return selection.masks();
}

int exportCommand(Session& s, const CLI::App* cmd, const std::string& out,
                  const std::optional<std::string>& select) {
    const pw::fs::path outPath = pw::pathFromUtf8(out);
    // The extension is lowercased, so "TEAM.CAR" is saved as a team file.
    std::string ext = pw::toLowerAscii(pw::pathToUtf8(outPath.extension()));
    if (select && ext != ".car")
        throw pw::cli::ChangesError("--select: only a team file (.car) carries a selection");
    // Worked out before the import, so a bad box name or a misplaced --select is refused without
    // opening the game.
    const pw::SaveMasks masks = selectionMasks(select);
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    if (!collectFields(s))
        return 1;
    // Saved from a copy that carries the slot texts; editor.set itself is left as it is.
    const pw::TeamSet set = pw::withSlotTexts(s.editor.set, s.editor.slots);
    bool ok = false;
    if (ext == ".car")
        ok = pw::saveTeamFile(outPath, set, masks, s.dialogs);
    else if (ext == ".cam")
        ok = pw::saveCameraSetFile(outPath, set, s.dialogs);
    else if (ext == ".txt" || ext == ".g4p")
        ok = pw::savePerformanceFile(
            outPath, ext == ".txt" ? pw::PerfFormat::Text : pw::PerfFormat::G4p, set, s.dialogs);
    else
        throw pw::cli::ChangesError(out + ": the extension must be .car, .cam, .txt or .g4p");
    return ok ? 0 : 1;
}

int perfCommand(Session& s, const CLI::App* cmd, const std::string& sort,
                const std::string& ratio) {
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    if (!collectFields(s))
        return 1;
    // With no --ratio, the imported PerfRatio text is used. Either text must parse as a number, or
    // the run is refused with status 3.
    std::string ratioText = ratio.empty() ? s.editor.set.PerfRatio : ratio;
    auto value = pw::perfRatio(ratioText);
    if (!value)
        throw pw::cli::ChangesError("--ratio: \"" + ratioText + "\" is not a number");
    // Any sort other than "race" is qualifying; CLI11's check already limits the option to the two
    // names.
    int mode = sort == "race" ? pw::kSortByRace : pw::kSortByQualify;
    for (const auto& row : pw::perfRows(s.editor.set, mode, *value))
        std::cout << pw::terminalText(row.text()) << '\n';
    return 0;
}

// The Images page's three pictures of a team, as BMP files, read from the
// display folder through the name table the overlays left.
int picturesCommand(Session& s, const CLI::App* cmd, int team, const std::string& gpiPath,
                    const std::string& outDir) {
    if (!gpiPath.empty()) {
        std::string folder = gpiPath;
        // back() is only read inside the non-empty check. The separator is added so that "pics"
        // and "pics/" give the same folder.
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        // Written into the session's settings before ImportGPIs reads them, overriding the game's
        // own display folder for this run only.
        s.settings.writeString(pw::SettingsPlace::Key, "GpiPath", folder);
    }
    if (int rc = importWithOverlays(s, cmd))
        return rc;
    auto pictures =
        pw::ImportGPIs(s.settings, s.editor.installation, s.editor.images, team, s.dialogs);
    if (!pictures)
        return 1;
    pw::fs::create_directories(pw::pathFromUtf8(outDir));
    // A missing picture is counted and skipped while the others are still written. Exit status 1
    // if even one of the three is missing.
    int missing = 0;
    auto write = [&](const std::optional<pw::Picture>& picture, const char* name) {
        if (!picture) {
            ++missing;
            return;
        }
        // BMP rows run bottom first; the pictures are held top first.
        pw::saveFileAtomically(pw::pathFromUtf8(outDir) / name,
                               pw::encodeBmp(pw::flippedRows(*picture)));
    };
    write(pictures->firstDriver, "first_driver.bmp");
    write(pictures->secondDriver, "second_driver.bmp");
    write(pictures->gridCar, "grid_car.bmp");
    return missing == 0 ? 0 : 1;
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
    // Names are given in UTF-8 but the archive holds Windows-1252; a character with no
    // Windows-1252 form is refused with status 3.
    auto carshape = pw::utf8ToCp1252(name);
    if (!carshape)
        throw pw::cli::ChangesError(name + ": holds a character the game's Windows-1252 text "
                                           "cannot hold");
    s.dialogs.answerYes = true; // naming the carshape on the command line is the confirmation
    // Runs before the deletion, with questions already answered yes.
    pw::removeGameLeftovers(s.editor, s.dialogs);
    auto outcome = pw::deleteCarshapeFromArchive(
        s.editor.archive, s.editor.wadPath(), *carshape, s.editor.set, s.editor.slots,
        pw::gp4TextureNameReader(), s.editor.settledCount, s.dialogs);
    // Any status is printed, even when the deletion then did not happen.
    if (!s.dialogs.lastStatus.empty())
        std::cerr << "status: " << pw::terminalText(s.dialogs.lastStatus) << '\n';
    if (!outcome.deleted) {
        s.dialogs.showMessage("carshape \"" + name + "\" was not deleted", "");
        return 1;
    }
    return 0;
}

// Commands that work on the game's files without importing them.
void requireGame(Session& s) {
    // Only the installation lookup runs, without importing any file. No game found is thrown as a
    // FileError naming the expected executable.
    pw::FindGameInstallation(s.settings, s.editor.installation);
    if (!s.editor.installation.gameFound)
        throw pw::FileError(pw::pathToUtf8(s.editor.exePath()), "no game was found there");
}

// The game's files against their kept originals; nothing when none was kept.
int changesCommand(Session& s, bool json) {
    requireGame(s);
    pw::cli::printChanges(std::cout, pw::changesSinceOriginals(s.settings, s.editor.installation),
                          json);
    return 0;
}

int restoreCommand(Session& s) {
    requireGame(s);
    s.dialogs.answerYes = true; // running the command is the confirmation
    // The status line is printed only when something was put back; both cases exit 0.
    int restored = pw::restoreOriginals(s.settings, s.editor.installation, s.dialogs);
    if (restored > 0)
        std::cerr << "status: " << pw::terminalText(s.dialogs.lastStatus) << '\n';
    return 0;
}

// The view's set-up and one picture of team `team` from camera `camera`, as
// the recording Gl sees them, one call a line.
int pictureCalls(Session& s, int team, int camera, const char* argv0) {
    pw::Form& form = s.form;
    // Imports without running overlays; these commands accept no overlay options.
    if (int rc = importExitCode(form.importAll()))
        return rc;
    pw::RecordingGl gl;
    pw::PreviewScene scene(gl, s.dialogs, pw::camTexturesFolder(pw::programFolder(argv0)),
                           pw::archiveModelReader(s.editor));
    std::size_t printed = 0;
    // printed remembers how many calls are already out, so each print shows only the new ones and
    // the set-up and picture sections stay apart.
    auto print = [&] {
        for (; printed < gl.calls.size(); ++printed)
            std::cout << gl.calls[printed] << '\n';
    };
    std::cout << "# set-up\n";
    // The view size here matches the window's default picture size of 426x319.
    pw::viewCreated(gl, 426, 319);
    pw::setupPreview(scene, form);
    print();
    // The team is refreshed before the camera is set on the picture's preview state, and drawing
    // reads both.
    form.carRefresh(team);
    form.previewForPicture().cameraCode = camera;
    std::cout << "# picture\n";
    pw::beginPicture(gl);
    pw::drawPreview(scene, form);
    print();
    for (const auto& e : gl.errors)
        std::cerr << "gl error: " << e << '\n';
    // Status 1 when the recording Gl collected any error, after they are all printed.
    return gl.errors.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Pitwright command line: the editor's core without a window"};
    // Exactly one subcommand must be given; run() relies on that and tests them in turn.
    app.require_subcommand(1);
    // A path such as /tmp/game is an argument, never an option, on Windows too.
    app.allow_windows_style_options(false);

    GameOptions dumpOpts;
    auto* dumpCmd = app.add_subcommand("dump", "Import a game and print its set-up as JSON");
    addGameOptions(dumpCmd, dumpOpts);
    bool dumpForm = false;
    dumpCmd->add_flag("--form", dumpForm,
                      "Add the window's fields, its camera and team selection, the status line "
                      "and what the preview is handed");

    GameOptions applyOpts;
    ApplyOptions apply;
    auto* applyCmd =
        app.add_subcommand("apply", "Import a game, overlay changes and write them back");
    addGameOptions(applyCmd, applyOpts);
    applyCmd->add_option("--set", apply.changes, "JSON file of changes, shaped like dump's output");
    auto* dryRun =
        applyCmd->add_flag("--dry-run", apply.dryRun,
                           "List what Apply All would change, field by field, and write nothing");
    // needs() makes CLI11 refuse --json without --dry-run.
    applyCmd->add_flag("--json", apply.json, "With --dry-run: the list as JSON objects")
        ->needs(dryRun);

    GameOptions changesOpts;
    bool changesJson = false;
    auto* changesCmd = app.add_subcommand(
        "changes", "List what the game's files hold now against their kept originals");
    addGameOptions(changesCmd, changesOpts, false);
    changesCmd->add_flag("--json", changesJson, "The list as JSON objects");

    GameOptions exportOpts;
    std::string exportOut;
    auto* exportCmd =
        app.add_subcommand("export", "Write a team (.car), camera set (.cam) or performance "
                                     "(.txt, .g4p) file of the imported set-up");
    addGameOptions(exportCmd, exportOpts);
    exportCmd->add_option("out", exportOut, "File to write")->required();
    std::optional<std::string> exportSelect;
    exportCmd->add_option("--select", exportSelect,
                          "Team file only: the save selection's boxes to tick, by name "
                          "(CBCam1..CBCam14, CB11..CB107, CBA1..CBA101, CBSTWheel, CBDash, "
                          "CBTyres), comma-separated, or none; default: all");

    GameOptions picturesOpts;
    int picturesTeam = 0;
    std::string gpiPath, picturesOut;
    auto* picturesCmd = app.add_subcommand(
        "pictures", "Write a team's two portraits and grid car as the Images page shows them");
    addGameOptions(picturesCmd, picturesOpts);
    picturesCmd->add_option("--team", picturesTeam, "Team 0..10")->check(CLI::Range(0, 10));
    picturesCmd->add_option("--gpi-path", gpiPath,
                            "Folder to show the pictures from (default: the game's)");
    picturesCmd->add_option("out", picturesOut, "Folder to write the BMP files to")->required();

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

    GameOptions restoreOpts;
    auto* restoreCmd = app.add_subcommand(
        "restore", "Put back the game files as they were before Pitwright first changed them");
    addGameOptions(restoreCmd, restoreOpts, false);

    std::string demoDir;
    // Only 102 or 0 are accepted as builds; 102 is the default.
    int build = 102;
    auto* demoCmd = app.add_subcommand("make-demo-game", "Write a synthetic game installation");
    demoCmd->add_option("dir", demoDir, "Folder to write")->required();
    demoCmd->add_option("--build", build, "Build of the executable")
        ->check(CLI::IsMember({102, 0}));

    std::string camDir;
    auto* camCmd = app.add_subcommand("make-camtextures", "Write the preview's own pictures");
    camCmd->add_option("dir", camDir, "The CamTextures folder to write")->required();

    std::string findExe = "GP4.exe";
    bool findJson = false;
    auto* findCmd = app.add_subcommand(
        "find-game", "List the game's installations in the Wine prefixes, in the order the "
                     "window's discovery searches them");
    findCmd->add_option("--exe", findExe,
                        "The game executable whose file name is looked for (default GP4.exe)");
    findCmd->add_flag("--json", findJson, "Print a JSON array");

    GameOptions callsOpts;
    int callsTeam = 0, callsCamera = 105;
    auto* callsCmd = app.add_subcommand(
        "picture-calls", "Print the OpenGL calls of the preview's set-up and of one picture");
    addGameOptions(callsCmd, callsOpts, false);
    // The ranges come from the team and camera-field counts, so the limits follow those constants.
    callsCmd->add_option("--team", callsTeam, "Previewed team, 0..10")
        ->check(CLI::Range(0, pw::kTeamCount - 1));
    callsCmd
        ->add_option("--camera", callsCamera,
                     "Camera: a camera field number (LMDEdit n), 105 Cockpit by default")
        ->check(CLI::Range(0, pw::kCameraFieldCount - 1));

    // Every text, paths included, is UTF-8 from here on.
    const std::vector<std::string> args = pw::platform::utf8Arguments(argc, argv);
    std::vector<const char*> argPointers;
    for (const std::string& a : args)
        argPointers.push_back(a.c_str());
    // On a parse error, --help or similar, the macro returns from main with CLI11's status, before
    // any session exists.
    CLI11_PARSE(app, static_cast<int>(argPointers.size()), argPointers.data());

    std::unique_ptr<Session> session;
    // A Session is made only for the command that runs, and it is kept in session so the failure
    // check below can read its messages.
    auto open = [&](const GameOptions& opts) -> Session& {
        session = std::make_unique<Session>(opts);
        return *session;
    };
    auto run = [&]() -> int {
        if (*dumpCmd)
            return dump(open(dumpOpts), dumpCmd, dumpForm);
        if (*applyCmd)
            return applyCommand(open(applyOpts), applyCmd, apply);
        if (*changesCmd)
            return changesCommand(open(changesOpts), changesJson);
        if (*exportCmd)
            return exportCommand(open(exportOpts), exportCmd, exportOut, exportSelect);
        if (*picturesCmd)
            return picturesCommand(open(picturesOpts), picturesCmd, picturesTeam, gpiPath,
                                   picturesOut);
        if (*perfCmd)
            return perfCommand(open(perfOpts), perfCmd, sort, ratio);
        if (*listCmd)
            return wadList(open(listOpts), listOpts);
        if (*deleteCmd)
            return deleteCarshape(open(deleteOpts), deleteCmd, carshape);
        if (*callsCmd)
            return pictureCalls(open(callsOpts), callsTeam, callsCamera, argv[0]);
        if (*restoreCmd)
            return restoreCommand(open(restoreOpts));
        if (*demoCmd) {
            pw::demo::makeDemoGame(pw::pathFromUtf8(demoDir), build);
            return 0;
        }
        if (*findCmd)
            return pw::cli::findGameCommand(pw::fileNamePart(findExe), findJson);
        if (*camCmd) {
            pw::demo::writeDemoCamTextures(pw::pathFromUtf8(camDir));
            return 0;
        }
        return 1;
    };
    // Every failure ends with a message and a non-zero exit, whatever stopped it.
    try {
        int rc = run();
        // A non-zero status that printed no message through the session still gets one line naming
        // the command. Commands without a session, such as find-game, always add it.
        if (rc != 0 && (!session || session->dialogs.messages.empty()))
            std::cerr << "message: " << app.get_subcommands().front()->get_name() << " failed\n";
        return rc;
    } catch (const pw::cli::ChangesError& e) {
        pw::printMessageLines(std::string("changes refused: ") + e.what());
        return 3;
    } catch (const std::exception& e) {
        pw::printMessageLines(e.what());
        return 1;
    } catch (...) {
        // Anything that is not a std::exception has no text, so the command name is the only
        // detail printed.
        std::cerr << "message: " << app.get_subcommands().front()->get_name()
                  << " stopped on an unknown error\n";
        return 1;
    }
}
