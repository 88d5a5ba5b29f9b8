/*
 * Keeps, records and puts back copies of game files as they were before they were first changed.
 * keepOriginals first checks that nothing other than a file sits where each NAME.orig would go,
 * then copies each existing file that has no original yet, and records the original's size and
 * SHA-256 in a manifest in the game folder. restoreOriginals finds the files that have an
 * original, asks the user, checks every original against its row and every existing target for
 * writing, and only then copies all originals back in one FileTransaction. manifestKey gives both
 * functions the same row for a file, and writeManifest always rewrites the whole manifest.
 */
#include "game/originals.h"

#include "game/team_images.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace pitwright {

// Any stored value other than 0 counts as on, for example 2 or -1.
bool keepOriginalsOn(const SettingsStore& settings) {
    return settings.integer(SettingsPlace::Program, "KeepOriginals",
                            settings_defaults::KeepOriginals) != 0;
}

// The suffix is appended to the full name, so "GP4.EXE" becomes "GP4.EXE.orig" and the extension
// is kept.
fs::path originalOf(const fs::path& file) {
    fs::path out = file;
    out += kOriginalSuffix;
    return out;
}

namespace {

// The manifest's first line must match this exactly; a file whose first line differs is read as
// having no rows.
constexpr const char* kManifestHeader = "Pitwright originals 1";

// The manifest's rows by the original's path, relative to the game folder
// when it lies inside it (so the record survives moving the game).
using Manifest = std::map<std::string, FileDigest>;

// Forward slashes and UTF-8 on every system (generic_string() would go
// through Windows' ANSI code page).
std::string genericUtf8(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

// Both paths are made absolute and normalised first, so relative inputs and ".." steps compare
// correctly. For example, a game folder C:\Game and an original C:\Game\Images\a.gpi.orig give
// "Images/a.gpi.orig". An original outside the folder gives a path starting with "..", or an empty
// one when the roots differ, and then the absolute path is used.
std::string manifestKey(const fs::path& gameFolder, const fs::path& original) {
    const fs::path folder = fs::absolute(gameFolder).lexically_normal();
    const fs::path file = fs::absolute(original).lexically_normal();
    const fs::path relative = file.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != "..")
        return genericUtf8(relative);
    return genericUtf8(file);
}

// Our own file, but read as carefully as any: a row that does not parse is
// ignored, and an original without a row is never put back.
Manifest readManifest(const fs::path& gameFolder) {
    Manifest rows;
    const fs::path path = gameFolder / kOriginalsManifestName;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return rows;
    // A cap of 1 << 20 bytes is passed to readWholeFile.
    const Bytes bytes = readWholeFile(path, 1 << 20, "a record of kept originals");
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(in, line) || line != kManifestHeader)
        return rows;
    while (std::getline(in, line)) {
        // "<size> <sha256> <path>"
        const std::size_t a = line.find(' ');
        // When the line has no first space, b stays npos and the row is skipped.
        const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        // A row is kept only if its size field is 1 to 19 characters, all digits, and exactly 64
        // characters lie between the two spaces. Nineteen digits always fit in an unsigned long
        // long, so stoull cannot overflow. The path is everything after the second space and may
        // contain spaces.
        if (b == std::string::npos || b - a - 1 != 64 || a == 0 || a > 19 ||
            !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(a),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // When two rows name the same path, the later one wins.
        rows[line.substr(b + 1)] = {std::stoull(line.substr(0, a)), line.substr(a + 1, 64)};
    }
    return rows;
}

// Rows come out sorted by key, because they are stored in a std::map.
void writeManifest(const fs::path& gameFolder, const Manifest& rows) {
    std::string text = std::string(kManifestHeader) + "\n";
    for (const auto& [key, digest] : rows)
        text += std::to_string(digest.size) + " " + digest.sha256 + " " + key + "\n";
    saveFileAtomically(gameFolder / kOriginalsManifestName, Bytes(text.begin(), text.end()));
}

} // namespace

void keepOriginals(const SettingsStore& settings, const fs::path& gameFolder,
                   const std::vector<fs::path>& files) {
    if (!keepOriginalsOn(settings))
        return;
    // This first pass only checks and throws before any copy or manifest write. A directory or a
    // symlink at NAME.orig blocks the run, because symlink_status does not follow links.
    std::vector<fs::path> toKeep;
    for (const fs::path& file : files) {
        std::error_code ec;
        // A missing file has nothing to keep and is skipped.
        if (!fs::is_regular_file(file, ec))
            continue;
        const fs::path original = originalOf(file);
        const fs::file_status status = fs::symlink_status(original, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            throw FileError(displayName(file),
                            "its original cannot be kept: " + pathToUtf8(original.filename()) +
                                " is in the way and is not a file; nothing was written");
        toKeep.push_back(file);
    }
    // The manifest is read once, changed in memory and written at most once, at the end.
    Manifest rows = readManifest(gameFolder);
    bool changed = false;
    for (const fs::path& file : toKeep) {
        const fs::path original = originalOf(file);
        const std::string key = manifestKey(gameFolder, original);
        std::error_code ec;
        // An original that already exists is never copied over: if it has a row it is skipped, and
        // if not it is only recorded as found.
        if (!fs::exists(original, ec)) {
            try {
                copyFileAtomically(file, original);
            } catch (const FileError& e) {
                // Named for the game's file: the copy is ours, not the player's.
                throw FileError(displayName(file), "its original cannot be kept as " +
                                                       pathToUtf8(original.filename()) + ": " +
                                                       e.problem() + "; nothing was written");
            }
        } else if (rows.count(key)) {
            continue; // kept and recorded before: never replaced
        }
        // A new original, or one kept before the record existed.
        rows[key] = digestOfFile(original);
        changed = true;
    }
    // The manifest is rewritten only when a row was added.
    if (changed)
        writeManifest(gameFolder, rows);
}

std::vector<fs::path> filesWithOriginals(const SettingsStore& settings,
                                         const GameInstallation& installation) {
    // The candidates form a fixed list: the executable, the state file, the car archive and each
    // name in kFixedImageNames under the images folder.
    std::vector<fs::path> files = {gp4ExePath(settings, installation), stateFilePath(installation),
                                   carsWadPath(settings, installation)};
    const fs::path images = gameImagesFolder(installation);
    for (int name : kFixedImageNames)
        files.push_back(resolveNoCase(images, gpiFileName(name)));
    std::vector<fs::path> kept;
    for (const fs::path& file : files) {
        std::error_code ec;
        // Only a regular .orig file counts; the game file itself need not exist.
        if (fs::is_regular_file(originalOf(file), ec))
            kept.push_back(file);
    }
    return kept;
}

int restoreOriginals(const SettingsStore& settings, const GameInstallation& installation,
                     UserDialogs& dialogs, const TransactionSeam& seam) {
    const std::vector<fs::path> files = filesWithOriginals(settings, installation);
    if (files.empty()) {
        dialogs.showMessage(kMsgNoOriginals);
        return 0;
    }
    std::string list;
    for (const fs::path& file : files)
        list += "\r\n" + displayName(file);
    // The file names are joined with CRLF under the question. Cancelling changes nothing and
    // returns 0.
    if (!dialogs.askYesCancel("Put back the original of these " + std::to_string(files.size()) +
                                  " game files? Every change made to them since is lost." + list,
                              "Restore Original Files"))
        return 0;
    // Every original is checked against its record, and every file for a
    // replacement, before the first one is put back.
    const fs::path gameFolder = pathFromUtf8(installation.gameFolder);
    const Manifest rows = readManifest(gameFolder);
    std::vector<std::string> problems;
    std::vector<fs::path> unrecorded; // kept by a release that made no record
    // Problems are collected rather than stopped at, so a single FileError lists every one.
    for (const fs::path& file : files) {
        const fs::path original = originalOf(file);
        auto row = rows.find(manifestKey(gameFolder, original));
        try {
            if (row == rows.end()) {
                unrecorded.push_back(original);
            } else {
                const FileDigest found = digestOfFile(original);
                // Sizes are compared first; the SHA-256 is compared only when the sizes match.
                if (found.size != row->second.size)
                    problems.push_back(displayName(original) + ": it holds " +
                                       std::to_string(found.size) + " bytes, " +
                                       std::to_string(row->second.size) + " were kept");
                else if (found.sha256 != row->second.sha256)
                    problems.push_back(displayName(original) +
                                       ": its contents differ from what was kept");
            }
            std::error_code ec;
            // Only existing targets must be writable; a missing game file is not checked.
            if (fs::exists(file, ec)) {
                clearReadOnly(file);
                checkWritable(file, 0);
            }
        } catch (const FileError& e) {
            // A FileError from hashing or the writability check becomes one line of the list.
            problems.push_back(e.what());
        }
    }
    // Any problem throws here, before the manifest or any game file has been touched.
    if (!problems.empty()) {
        std::string text;
        for (const std::string& p : problems)
            text += "\r\n" + p;
        throw FileError(displayName(gameFolder / kOriginalsManifestName),
                        "the originals cannot be put back, nothing was changed:" + text);
    }
    // Apply All takes such originals into the record as they are; here the
    // person decides, as nothing can check them.
    if (!unrecorded.empty()) {
        std::string names;
        for (const fs::path& original : unrecorded)
            names += "\r\n" + displayName(original);
        // Cancelling here also leaves everything as it was, because nothing has been written yet.
        if (!dialogs.askYesCancel("These originals were kept before Pitwright recorded what it "
                                  "keeps, so their contents cannot be checked:" +
                                      names + "\r\nPut them back as they are?",
                                  "Restore Original Files"))
            return 0;
        // Vouched for by the person: recorded, as Apply All would.
        Manifest recorded = rows;
        for (const fs::path& original : unrecorded)
            recorded[manifestKey(gameFolder, original)] = digestOfFile(original);
        // The manifest is written before the transaction, so these rows stay even if the commit
        // then fails.
        writeManifest(gameFolder, recorded);
    }
    // All copies are staged first and then committed together; the originals are only sources and
    // remain in place.
    FileTransaction tx(gameFolder, seam);
    for (const fs::path& file : files)
        tx.stageCopy(originalOf(file), file);
    tx.commit();
    dialogs.setStatus(kStatusOriginalsRestored);
    // Every listed file was put back, so this count equals the number of files that have an
    // original.
    return static_cast<int>(files.size());
}

} // namespace pitwright
