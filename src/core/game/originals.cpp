#include "game/originals.h"

#include "game/team_images.h"

namespace pitwright {

bool keepOriginalsOn(const SettingsStore& settings) {
    return settings.integer(SettingsPlace::Program, "KeepOriginals",
                            settings_defaults::KeepOriginals) != 0;
}

fs::path originalOf(const fs::path& file) {
    fs::path out = file;
    out += kOriginalSuffix;
    return out;
}

void keepOriginal(const SettingsStore& settings, const fs::path& file) {
    std::error_code ec;
    if (!keepOriginalsOn(settings) || !fs::is_regular_file(file, ec))
        return;
    const fs::path original = originalOf(file);
    if (fs::exists(fs::symlink_status(original, ec)))
        return;
    copyFileAtomically(file, original);
}

std::vector<fs::path> filesWithOriginals(const SettingsStore& settings,
                                         const GameInstallation& installation) {
    std::vector<fs::path> files = {gp4ExePath(settings, installation), stateFilePath(installation),
                                   carsWadPath(settings, installation)};
    const fs::path images = gameImagesFolder(installation);
    for (int name : kFixedImageNames)
        files.push_back(resolveNoCase(images, gpiFileName(name)));
    std::vector<fs::path> kept;
    for (const fs::path& file : files) {
        std::error_code ec;
        if (fs::is_regular_file(originalOf(file), ec))
            kept.push_back(file);
    }
    return kept;
}

int restoreOriginals(const SettingsStore& settings, const GameInstallation& installation,
                     UserDialogs& dialogs) {
    const std::vector<fs::path> files = filesWithOriginals(settings, installation);
    if (files.empty()) {
        dialogs.showMessage(kMsgNoOriginals);
        return 0;
    }
    std::string list;
    for (const fs::path& file : files)
        list += "\r\n" + displayName(file);
    if (!dialogs.askYesCancel("Put back the original of these " + std::to_string(files.size()) +
                                  " game files? Every change made to them since is lost." + list,
                              "Restore Original Files"))
        return 0;
    // Every original is opened before the first file is replaced, so an
    // unreadable one stops the run before anything changed.
    for (const fs::path& file : files)
        readFileRange(originalOf(file), 0, 0, "original");
    for (const fs::path& file : files)
        copyFileAtomically(originalOf(file), file);
    dialogs.setStatus(kStatusOriginalsRestored);
    return static_cast<int>(files.size());
}

} // namespace pitwright
