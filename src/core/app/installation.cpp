/*
 * Locates the game folder and resolves the files the editor works on. FindGameInstallation tries
 * the stored installation record first, then the store's Wine prefixes, requiring the file-name
 * part of GP4Path to exist there. ChooseGP4Path lets the user pick the executable and writes
 * GP4Path and the record back. The path functions prefer an explicit setting and otherwise resolve
 * a name inside gameFolder without regard to letter case, so gameFolder must have been filled
 * first.
 */
#include "app/installation.h"
#include "io/platform.h"

#include "app/text.h"
#include "app/wine_prefixes.h"

namespace pitwright {

namespace {

// Strips every trailing slash or backslash but keeps a one-character text, so "C:\Games\GP4\\"
// becomes "C:\Games\GP4" while "/" stays "/".
std::string withoutTrailingSeparators(std::string dir) {
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

// The error code keeps a missing or unreadable path from throwing; any such error counts as not a
// file.
bool isExistingFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

void FindGameInstallation(const SettingsStore& settings, GameInstallation& inst) {
    // With the default "\GP4.exe" the name is "GP4.exe"; a GP4Path ending in a separator yields an
    // empty name, which skips both searches below.
    std::string name = fileNamePart(settings.string(SettingsPlace::Key, "GP4Path", "\\GP4.exe"));
    auto directory = settings.readInstallDir();
    if (directory) {
        std::string folder = withoutTrailingSeparators(*directory);
        auto found = name.empty() ? std::nullopt : findNoCase(pathFromUtf8(folder), name);
        if (found && isExistingFile(*found)) {
            inst.gameFound = true;
            inst.gameFolder = folder;
            return;
        }
    }
    // Our record names no game: a game installed under Wine is used as it
    // stands, read from its prefix and stored nowhere, until the user
    // chooses a path.
    if (auto wine = name.empty() ? std::nullopt : findWineGame(settings.winePrefixes(), name)) {
        inst.gameFound = true;
        inst.gameFolder = pathToUtf8(wine->folder);
        return;
    }
    // Only a readable record that failed the check clears gameFound; with no record and no Wine
    // game, inst keeps whatever it held.
    if (directory)
        inst.gameFound = false;
}

bool ChooseGP4Path(SettingsStore& settings, UserDialogs& dialogs, GameInstallation& inst,
                   const std::function<void()>& runImport) {
    FileDialogRequest request;
    request.title = "Choose GP4 Path";
    request.filter = "GP4.exe|*.exe";
    std::error_code ec;
    // If the working folder cannot be read, current_path gives an empty path and the dialog starts
    // with no folder.
    request.startFolder = inst.gameFound ? inst.gameFolder : pathToUtf8(fs::current_path(ec));
    request.proposedName = settings.string(SettingsPlace::Key, "GP4Path", "GP4.exe");
    // The working folder is captured before the dialog and restored after a confirmed choice, so
    // relative paths and defaultTeamPath, which reads it, see the same folder as before.
    fs::path remembered = fs::current_path(ec);

    auto choice = dialogs.chooseOpenFile(request);
    if (choice && !choice->path.empty() && isExistingFile(pathFromUtf8(choice->path))) {
        settings.writeString(SettingsPlace::Key, "GP4Path", choice->path);
        // folderPart keeps the trailing separator and it is removed here, so the record has the
        // same form FindGameInstallation puts in gameFolder.
        settings.writeInstallDir(withoutTrailingSeparators(folderPart(choice->path)));
        if (!remembered.empty())
            fs::current_path(remembered, ec);
        if (runImport)
            runImport();
    }
    // inst is not changed by this function; only gameFolder as it stands after runImport decides
    // whether the program may go on.
    if (inst.gameFolder.empty()) {
        dialogs.showMessage(kMsgTerminate);
        return false;
    }
    return true;
}

// A stored GP4Path wins even when it is empty or the file is gone; only a missing setting falls
// back to GP4.exe inside gameFolder.
fs::path gp4ExePath(const SettingsStore& settings, const GameInstallation& inst) {
    if (auto path = settings.readString(SettingsPlace::Key, "GP4Path"))
        return pathFromUtf8(*path);
    return resolveNoCase(pathFromUtf8(inst.gameFolder), "GP4.exe");
}

fs::path carsWadPath(const SettingsStore& settings, const GameInstallation& inst) {
    if (auto path = settings.readString(SettingsPlace::Key, "CarsWadPath"))
        return pathFromUtf8(*path);
    return resolveNoCase(pathFromUtf8(inst.gameFolder), "cars.wad");
}

fs::path gpiFolder(const SettingsStore& settings, const GameInstallation& inst) {
    if (auto path = settings.readString(SettingsPlace::Key, "GpiPath"))
        return pathFromUtf8(*path);
    return gameImagesFolder(inst);
}

fs::path gameImagesFolder(const GameInstallation& inst) {
    return resolveNoCase(pathFromUtf8(inst.gameFolder), "MenuData/PC/GP2001/images");
}

fs::path stateFilePath(const GameInstallation& inst) {
    return resolveNoCase(pathFromUtf8(inst.gameFolder), kStateFileName);
}

std::optional<fs::path> findStateFile(const GameInstallation& inst) {
    return findNoCase(pathFromUtf8(inst.gameFolder), kStateFileName);
}

} // namespace pitwright
