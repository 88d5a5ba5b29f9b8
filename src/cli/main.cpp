// pitwright-cli: the editor's core without a window. It imports an installed
// game, prints or changes its set-up, and makes synthetic games for tests.
#include "cli_dialogs.h"
#include "set_json.h"

#include "app/settings_store.h"
#include "demo/demo_game.h"
#include "game/import_apply.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

namespace pw = pitwright;
using pw::cli::Json;

namespace {

struct GameOptions {
    std::string game;
    std::string exe;
};

void addGameOptions(CLI::App* cmd, GameOptions& opts) {
    cmd->add_option("--game", opts.game, "Folder of the installed game")->required();
    cmd->add_option("--exe", opts.exe, "Game executable (default: GP4.exe in the game folder); as with the GP4Path setting, the game folder must hold a file of the same name");
}

// Settings as a first start would have them, pointed at the given game.
void prepareSettings(pw::MemorySettingsStore& settings, const GameOptions& opts) {
    settings.writeInstallDir(opts.game);
    if (!opts.exe.empty())
        settings.writeString(pw::SettingsPlace::Key, "GP4Path", opts.exe);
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

int runImport(pw::Editor& editor) {
    switch (pw::Import(editor)) {
    case pw::ImportResult::Done:
        return 0;
    case pw::ImportResult::Failed:
        return 1;
    case pw::ImportResult::Abandoned:
        return 2;
    }
    return 1;
}

int dump(const GameOptions& opts) {
    pw::MemorySettingsStore settings;
    pw::cli::CliDialogs dialogs;
    prepareSettings(settings, opts);
    pw::Editor editor(settings, dialogs);
    if (int rc = runImport(editor))
        return rc;
    std::cout << pw::cli::toJson(editor).dump(2) << '\n';
    return 0;
}

int applyCommand(const GameOptions& opts, const std::string& changesPath) {
    pw::MemorySettingsStore settings;
    pw::cli::CliDialogs dialogs;
    prepareSettings(settings, opts);
    pw::Editor editor(settings, dialogs);
    try {
        // Checked before the import, so a bad file never reaches the game.
        Json changes = readChanges(changesPath);
        if (int rc = runImport(editor))
            return rc;
        pw::cli::applyChanges(changes, editor);
    } catch (const pw::cli::ChangesError& e) {
        dialogs.showMessage(std::string("changes refused: ") + e.what(), "");
        return 3;
    }
    if (!pw::ExportClick(editor))
        return 1;
    std::cerr << "status: " << dialogs.lastStatus << '\n';
    return 0;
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
    auto* applyCmd = app.add_subcommand("apply", "Import a game, overlay changes and write them back");
    addGameOptions(applyCmd, applyOpts);
    applyCmd->add_option("--set", changes, "JSON file of changes, shaped like dump's output")->required();

    std::string demoDir;
    int build = 102;
    auto* demoCmd = app.add_subcommand("make-demo-game", "Write a synthetic game installation");
    demoCmd->add_option("dir", demoDir, "Folder to write")->required();
    demoCmd->add_option("--build", build, "Build of the executable")->check(CLI::IsMember({102, 0}));

    CLI11_PARSE(app, argc, argv);

    try {
        if (*dumpCmd)
            return dump(dumpOpts);
        if (*applyCmd)
            return applyCommand(applyOpts, changes);
        if (*demoCmd) {
            pw::demo::makeDemoGame(demoDir, build);
            return 0;
        }
    } catch (const pw::FileError& e) {
        std::cerr << "message: " << e.what() << '\n';
        return 1;
    }
    return 1;
}
