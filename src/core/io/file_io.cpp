/*
 * Provides the file helpers that game readers and writers share. Reads open a file, measure it by
 * seeking to its end, and refuse a range past that end before reading. Writes either patch bytes
 * in place after checking that every patch fits, or write a temporary file beside the target,
 * flush it to disk and rename it over the target. Temporary names carry the process id, so
 * removeLeftoverTemps can delete those left by processes no longer running. findNoCase resolves a
 * name one part at a time, preferring an exact match. Failures are thrown as FileError naming the
 * file.
 */
#include "io/file_io.h"

#include "io/ascii_case.h"
#include "io/platform.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string_view>

namespace pitwright {

std::string displayName(const fs::path& path) {
    return pathToUtf8(path);
}

std::string systemReason() {
    return platform::lastFileError();
}

namespace {

// Opens an existing regular file. A folder or device under a game file's name
// is refused here, before its "size" is believed.
std::FILE* openExisting(const fs::path& path, const char* mode, const char* purpose) {
    // A missing path passes this test, so the open below fails and reports the system's reason.
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        throw FileError(displayName(path), "is not a file; nothing was read or written");
    std::FILE* f = platform::openFile(path, mode);
    if (!f)
        throw FileError(displayName(path),
                        std::string("cannot be opened") + purpose + ": " + systemReason());
    return f;
}

std::uint64_t sizeOfOpen(std::FILE* f, const fs::path& path) {
    // The stream is left at its end; callers that read the whole file rewind first.
    const bool atEnd = std::fseek(f, 0, SEEK_END) == 0;
    const long long end = atEnd ? platform::tellPosition(f) : -1;
    if (end < 0)
        throw FileError(displayName(path), "cannot tell the size: " + systemReason());
    return static_cast<std::uint64_t>(end);
}

} // namespace

bool seekTo(std::FILE* f, std::uint64_t pos) {
    return platform::seekTo(f, pos);
}

bool syncToDisk(std::FILE* f) {
    return platform::flushToDisk(f);
}

namespace {

// The process id inside ".NAME.pw<pid>-<n>.tmp", or nothing when the name is
// not one of ours.
std::optional<long long> tempFileOwner(const std::string& name) {
    constexpr std::string_view kTail = ".tmp";
    // Example: ".a.sav.pw1234-77.tmp" has the stem ".a.sav.pw1234-77". The last ".pw" and the last
    // '-' enclose "1234", which is returned.
    if (name.size() < 2 || name[0] != '.' || name.size() <= kTail.size() ||
        name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
        return std::nullopt;
    const std::string_view stem(name.data(), name.size() - kTail.size());
    const std::size_t mark = stem.rfind(".pw");
    const std::size_t dash = stem.rfind('-');
    // dash < mark + 4 would leave no digit for the process id, and a dash at the end would leave
    // no number after it.
    if (mark == std::string_view::npos || dash == std::string_view::npos || dash < mark + 4 ||
        dash + 1 == stem.size())
        return std::nullopt;
    auto digits = [](std::string_view t) {
        // Fewer than 19 digits keeps the value within the range of long long, so stoll cannot
        // throw.
        return !t.empty() && t.size() < 19 &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = stem.substr(mark + 3, dash - mark - 3);
    if (!digits(pid) || !digits(stem.substr(dash + 1)))
        return std::nullopt;
    return std::stoll(std::string(pid));
}

} // namespace

bool isTempNameFor(const std::string& name, const std::string& targetName) {
    // The prefix ties the temporary file to its target: for target "a.sav" the name must start
    // with ".a.sav.pw".
    const std::string head = "." + targetName + ".pw";
    return name.size() > head.size() && name.compare(0, head.size(), head) == 0 &&
           tempFileOwner(name).has_value();
}

std::string pathToUtf8(const fs::path& path) {
    try {
        // u8string can throw for a name that cannot be converted; the catch then falls back to the
        // narrow form.
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception&) {
        return path.string(); // a name no Unicode text can hold, shown as best it can be
    }
}

fs::path pathFromUtf8(const std::string& text) {
    try {
        return fs::path(std::u8string(text.begin(), text.end()));
    } catch (const std::exception&) {
        return fs::path(text); // not UTF-8: the system's own 8-bit text, as it was given
    }
}

LeftoverTemps removeLeftoverTemps(const fs::path& folder) {
    LeftoverTemps removed;
    std::error_code ec;
    const long long self = platform::currentProcessId();
    // A listing error ends the loop quietly, and the counts removed so far are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto owner = tempFileOwner(pathToUtf8(it->path().filename()));
        std::error_code fileEc;
        // Files of this process, of a process still running, and entries that are not regular
        // files are left alone.
        if (!owner || *owner == self || platform::processRunning(*owner) ||
            !it->is_regular_file(fileEc))
            continue;
        const std::uint64_t size = it->file_size(fileEc);
        if (fs::remove(it->path(), fileEc)) {
            ++removed.count;
            // The bytes are counted only when the size could be read; the file still counts as
            // removed either way.
            removed.bytes += fileEc ? 0 : size;
        }
    }
    return removed;
}

std::FILE* createTempBeside(const fs::path& target, fs::path& temp) {
    // A target with no folder part gets its temporary file in the current folder.
    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Built by appending: GCC 12 at -O2 warns falsely on "." + string.
        // The process id lets a later run tell a leftover from a live file.
        fs::path name(".");
        name += target.filename();
        // A new random number on each of the 8 attempts makes a clash with an existing name
        // unlikely to repeat.
        name += ".pw" + std::to_string(platform::currentProcessId()) + "-" + std::to_string(rd()) +
                ".tmp";
        temp = dir / name;
        // Fail rather than reuse a file that is already there.
        if (std::FILE* f = platform::createNewFile(temp))
            return f;
    }
    // The reason given is that of the last failed attempt.
    throw FileError(displayName(target), "cannot create a temporary file beside it: " +
                                             systemReason() + "; nothing was written");
}

void clearReadOnly(const fs::path& path) {
    std::error_code ec;
    // Only owner write is added. Other bits stay, a missing file is skipped, and errors are
    // ignored.
    if (fs::exists(path, ec))
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

std::uint64_t fileSizeOf(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        throw FileError(displayName(path), "cannot be read: " + ec.message());
    return size;
}

Bytes readFileRange(const fs::path& path, std::uint64_t offset, std::size_t size,
                    const char* what) {
    FileCloser file{openExisting(path, "rb", "")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    // Written as size > total - offset, the test cannot overflow. With total 100, offset 96 and
    // size 8, the range is refused.
    if (offset > total || size > total - offset)
        throw FileError(displayName(path), offset,
                        std::string("file is too short for the ") + what + " (it holds " +
                            std::to_string(total) + " bytes, " + std::to_string(offset + size) +
                            " needed)");
    Bytes out(size);
    // A size of 0 skips fread and returns an empty buffer.
    if (!seekTo(file.f, offset) || (size && std::fread(out.data(), 1, size, file.f) != size))
        throw FileError(displayName(path), offset, "read failed: " + systemReason());
    return out;
}

Bytes readWholeFile(const fs::path& path) {
    // The largest 64-bit value as the limit means no size is refused.
    return readWholeFile(path, ~std::uint64_t{0}, "");
}

namespace {

void refuseLarger(const fs::path& path, std::uint64_t total, std::uint64_t maxSize,
                  const std::string& kind) {
    if (total > maxSize)
        throw FileError(displayName(path), "is larger than " + kind + " can be (" +
                                               std::to_string(total) + " bytes, at most " +
                                               std::to_string(maxSize) + "); nothing was read");
}

} // namespace

void checkNotLarger(const fs::path& path, std::uint64_t maxSize, const std::string& kind) {
    FileCloser file{openExisting(path, "rb", "")};
    refuseLarger(path, sizeOfOpen(file.f, path), maxSize, kind);
}

Bytes readWholeFile(const fs::path& path, std::uint64_t maxSize, const std::string& kind) {
    FileCloser file{openExisting(path, "rb", "")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    refuseLarger(path, total, maxSize, kind);
    Bytes out(static_cast<std::size_t>(total));
    // sizeOfOpen left the stream at the end, so it is moved back to the start before reading.
    std::rewind(file.f);
    if (total && std::fread(out.data(), 1, out.size(), file.f) != out.size())
        throw FileError(displayName(path), "read failed: " + systemReason());
    return out;
}

void checkWritable(const fs::path& path, std::uint64_t minSize) {
    // Opening with r+b proves that the file can be written without changing it.
    FileCloser file{openExisting(path, "r+b", " for writing")};
    std::uint64_t total = sizeOfOpen(file.f, path);
    if (total < minSize)
        throw FileError(displayName(path), "file is too short: it holds " + std::to_string(total) +
                                               " bytes, " + std::to_string(minSize) +
                                               " are needed; nothing was written");
}

namespace {

void checkPatchesInside(const std::vector<Patch>& patches, std::uint64_t total,
                        const fs::path& file) {
    for (const Patch& p : patches)
        if (p.offset > total || p.bytes.size() > total - p.offset)
            throw FileError(displayName(file), p.offset,
                            "write would pass the end of the file (" + std::to_string(total) +
                                " bytes); nothing was written");
}

} // namespace

void applyPatches(Bytes& data, const std::vector<Patch>& patches, const fs::path& file) {
    // Every patch is checked before any is copied, so one that does not fit leaves data untouched.
    // Overlapping patches are applied in order, so the later one wins.
    checkPatchesInside(patches, data.size(), file);
    for (const Patch& p : patches)
        std::copy(p.bytes.begin(), p.bytes.end(),
                  data.begin() + static_cast<std::ptrdiff_t>(p.offset));
}

void readInBlocks(const fs::path& path, std::size_t block,
                  const std::function<void(std::span<const std::uint8_t>)>& take) {
    FileCloser file{openExisting(path, "rb", "")};
    std::uint64_t left = sizeOfOpen(file.f, path);
    std::rewind(file.f);
    // A block of 0 is raised to 1; with 0 the loop would read nothing and never end.
    Bytes buffer(std::max<std::size_t>(block, 1));
    while (left > 0) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        // A file that shrinks during the read gives a short fread and an error here.
        if (std::fread(buffer.data(), 1, n, file.f) != n)
            throw FileError(displayName(path), "read failed: " + systemReason());
        take(std::span<const std::uint8_t>(buffer.data(), n));
        left -= n;
    }
}

void patchFile(const fs::path& path, const std::vector<Patch>& patches) {
    FileCloser file{openExisting(path, "r+b", " for writing")};
    // Every patch is checked against the current size before the first write.
    checkPatchesInside(patches, sizeOfOpen(file.f, path), path);
    for (const Patch& p : patches) {
        if (p.bytes.empty())
            continue;
        if (!seekTo(file.f, p.offset) ||
            std::fwrite(p.bytes.data(), 1, p.bytes.size(), file.f) != p.bytes.size())
            throw FileError(displayName(path), p.offset, "write failed: " + systemReason());
    }
    // fflush hands the data to the system but does not force it to disk; syncFile does that.
    if (std::fflush(file.f) != 0)
        throw FileError(displayName(path), "write failed: " + systemReason());
}

void discardTemp(FileCloser& temp, const fs::path& tempPath) {
    // The stream may already be closed, as after finishTemp, so this can follow it.
    if (temp.f) {
        std::fclose(temp.f);
        temp.f = nullptr;
    }
    std::error_code ignored;
    fs::remove(tempPath, ignored);
}

void finishTemp(FileCloser& temp, const fs::path& tempPath, const fs::path& target,
                const fs::path& permsFrom) {
    bool ok = platform::flushToDisk(temp.f);
    // The close is attempted even when the flush failed, and either failure counts. temp.f is
    // cleared because the stream is closed whatever the outcome.
    ok = std::fclose(temp.f) == 0 && ok;
    temp.f = nullptr;
    if (!ok) {
        // The reason is captured before discardTemp, whose file calls could change the system's
        // last error.
        std::string reason = systemReason();
        discardTemp(temp, tempPath);
        throw FileError(displayName(target), "cannot be written: " + reason);
    }
    std::error_code ec;
    const fs::perms perms = fs::status(permsFrom, ec).permissions();
    // The new file takes the permissions of permsFrom plus owner write, so the replaced file keeps
    // its mode and stays writable. Failures here are ignored.
    if (!ec && perms != fs::perms::unknown)
        fs::permissions(tempPath, perms | fs::perms::owner_write, ec);
}

void renameOver(const fs::path& tempPath, const fs::path& target) {
    std::string reason;
    if (!platform::replaceByRename(tempPath, target, reason))
        throw FileError(displayName(target), "cannot be replaced: " + reason);
}

void syncFile(const fs::path& path) {
    FileCloser file{openExisting(path, "r+b", " for writing")};
    if (!platform::flushToDisk(file.f))
        throw FileError(displayName(path), "cannot be written: " + systemReason());
}

void syncFolder(const fs::path& folder) {
    platform::syncFolder(folder);
}

void renameOverDurably(const fs::path& tempPath, const fs::path& target) {
    renameOver(tempPath, target);
    // The folder is synced after the rename so that the rename itself reaches the disk.
    syncFolder(target.parent_path());
}

fs::path writeTempBeside(const fs::path& target, const Bytes& data, const fs::path& permsFrom) {
    fs::path tempPath;
    FileCloser temp{createTempBeside(target, tempPath)};
    // Empty data writes nothing and gives an empty file.
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), temp.f) != data.size()) {
        std::string reason = systemReason();
        discardTemp(temp, tempPath);
        throw FileError(displayName(target),
                        "cannot be written: " + reason + "; nothing was written");
    }
    finishTemp(temp, tempPath, target, permsFrom);
    return tempPath;
}

void saveFileAtomically(const fs::path& path, const Bytes& data) {
    // The temporary file copies the permissions of the file it replaces.
    const fs::path tempPath = writeTempBeside(path, data, path);
    try {
        renameOverDurably(tempPath, path);
    } catch (const FileError&) {
        std::error_code ignored;
        // When the rename fails, the temporary file is removed and the target is left as it was.
        fs::remove(tempPath, ignored);
        throw;
    }
}

fs::path copyToTempBeside(const fs::path& from, const fs::path& to) {
    FileCloser in{openExisting(from, "rb", "")};
    fs::path tempPath;
    FileCloser temp{createTempBeside(to, tempPath)};
    try {
        if (!platform::copyContents(in.f, temp.f))
            throw FileError(displayName(to), "cannot be written: " + systemReason());
        finishTemp(temp, tempPath, to, from);
    } catch (const FileError& e) {
        discardTemp(temp, tempPath);
        // The message is rebuilt to name the copied source and to say that the target was not
        // changed.
        throw FileError(e.file(), e.problem() + " (a copy of " + displayName(from) +
                                      "); it was left as it was");
    } catch (...) {
        discardTemp(temp, tempPath);
        throw;
    }
    return tempPath;
}

void copyFileAtomically(const fs::path& from, const fs::path& to) {
    const fs::path tempPath = copyToTempBeside(from, to);
    try {
        renameOverDurably(tempPath, to);
    } catch (const FileError& e) {
        std::error_code ignored;
        fs::remove(tempPath, ignored);
        throw FileError(e.file(), e.problem() + " (a copy of " + displayName(from) +
                                      "); it was left as it was");
    }
}

std::optional<fs::path> findNoCase(const fs::path& dir, const std::string& name) {
    fs::path current = dir;
    for (const auto& part : pathFromUtf8(name)) {
        std::string want = pathToUtf8(part);
        // Empty parts and a root "/" are skipped, so only named parts are searched.
        if (want.empty() || want == "/")
            continue;
        // The entry's own name, also where the file system ignores case
        // itself: a file is then replaced and reported under the name it has.
        std::error_code ec;
        std::optional<fs::path> found;
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string have = pathToUtf8(it->path().filename());
            // An exact match ends the search at once. Otherwise the first match that differs only
            // in case is kept while the listing continues. Looking for "F1GState.sav" in a folder
            // holding only "f1gstate.sav" returns the latter.
            if (have == want) {
                found = it->path();
                break;
            }
            if (!found && equalsNoCase(have, want))
                found = it->path();
        }
        // A folder that cannot be listed is searched by the name exactly as given.
        if (!found && fs::exists(current / part, ec))
            found = current / part; // in a folder that cannot be listed
        if (!found)
            return std::nullopt;
        current = *found;
    }
    return current;
}

fs::path resolveNoCase(const fs::path& dir, const std::string& name) {
    auto found = findNoCase(dir, name);
    // When nothing matches, dir joined with the name as given is returned, so later errors name
    // the path that was expected.
    return found ? *found : dir / pathFromUtf8(name);
}

} // namespace pitwright
