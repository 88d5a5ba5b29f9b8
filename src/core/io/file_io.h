// File access shared by every reader and writer: whole-file reads, in-place
// patches that never grow a file, atomic whole-file saves, and game file
// names found without regard to letter case.
#pragma once

#include "io/file_error.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pitwright {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// The C library's reason for the last failed call.
std::string systemReason();

// Closes a C file when it goes out of scope.
struct FileCloser {
    std::FILE* f = nullptr;
    FileCloser() = default;
    explicit FileCloser(std::FILE* file) : f(file) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

// 64-bit positioning and flushing to the disk, for every platform.
bool seekTo(std::FILE* f, std::uint64_t pos);
bool syncToDisk(std::FILE* f);

// Creates a new, empty temporary file in target's folder (never an existing
// one) and returns it open for writing; temp receives its path. Throws
// FileError naming target.
std::FILE* createTempBeside(const fs::path& target, fs::path& temp);

// Closes and removes a temporary file that will not be used.
void discardTemp(FileCloser& temp, const fs::path& tempPath);
// Flushes, syncs and closes a temporary file and gives it the permissions of
// permsFrom (with the owner's write); on failure removes it and throws
// FileError naming target.
void finishTemp(FileCloser& temp, const fs::path& tempPath, const fs::path& target,
                const fs::path& permsFrom);
// Renames a finished temporary file over target in one step; FileError
// naming target when that fails (the temporary file is then left).
void renameOver(const fs::path& tempPath, const fs::path& target);
// Makes a file's contents reach the disk; FileError naming it otherwise.
void syncFile(const fs::path& path);
// Makes the names in folder (a rename, a removal) reach the disk.
void syncFolder(const fs::path& folder);
// renameOver, then the rename reaches the disk with the target's folder.
void renameOverDurably(const fs::path& tempPath, const fs::path& target);
// A new synced temporary file beside target holding data, or a copy of from,
// with the permissions of permsFrom; returns its path. Nothing else changes.
fs::path writeTempBeside(const fs::path& target, const Bytes& data, const fs::path& permsFrom);
fs::path copyToTempBeside(const fs::path& from, const fs::path& target);
// Whether name is one of our temporary files made for target (".NAME.pw<pid>-<n>.tmp").
bool isTempNameFor(const std::string& name, const std::string& targetName);
// Paths as UTF-8 text, as our own files record them.
std::string pathToUtf8(const fs::path& path);
fs::path pathFromUtf8(const std::string& text);
// Removes the temporary files of our own naming in folder whose process has
// ended (a rewrite killed or cut off by a power loss); files a running
// process may still write are left alone.
struct LeftoverTemps {
    int count = 0;
    std::uint64_t bytes = 0;
};
LeftoverTemps removeLeftoverTemps(const fs::path& folder);

// One range to overwrite inside an existing file.
struct Patch {
    std::uint64_t offset = 0;
    Bytes bytes;
};

std::string displayName(const fs::path& path);

// Gives an existing file the owner's write permission before it is written,
// as clearing its read-only mark does on the game's own platform. A missing
// file is left missing.
void clearReadOnly(const fs::path& path);

// Reads the whole file; FileError when it is missing or unreadable.
Bytes readWholeFile(const fs::path& path);
// The same for a file no larger than maxSize, the most a file of its kind
// can hold: a larger one is refused before anything is read, with a
// FileError saying it is larger than kind ("a team file") can be.
Bytes readWholeFile(const fs::path& path, std::uint64_t maxSize, const std::string& kind);
// The same refusal without reading: FileError when the file is larger than
// maxSize (or cannot be looked at).
void checkNotLarger(const fs::path& path, std::uint64_t maxSize, const std::string& kind);
// Reads size bytes at offset; FileError when the file is shorter.
Bytes readFileRange(const fs::path& path, std::uint64_t offset, std::size_t size, const char* what);
std::uint64_t fileSizeOf(const fs::path& path);

// Throws FileError unless the file exists, can be opened for writing and
// holds at least minSize bytes. Used before a run writes its first byte.
void checkWritable(const fs::path& path, std::uint64_t minSize);

// Overwrites each range of an in-memory copy of a file, checking first that
// every range lies inside it; FileError naming file otherwise.
void applyPatches(Bytes& data, const std::vector<Patch>& patches, const fs::path& file);

// Reads the file in blocks of at most block bytes, handing each to take.
void readInBlocks(const fs::path& path, std::size_t block,
                  const std::function<void(std::span<const std::uint8_t>)>& take);

// Overwrites each range in place. Every range is checked against the file's
// size before the first byte is written; the file never changes size.
void patchFile(const fs::path& path, const std::vector<Patch>& patches);

// Writes a whole file through a temporary file in the same folder, synced and
// renamed over the target, so an interrupted save leaves the old file whole.
void saveFileAtomically(const fs::path& path, const Bytes& data);

// Copies from over to through a temporary file beside to, synced and renamed,
// so to is either untouched or the whole copy. Where the file system allows,
// the copy shares from's blocks (a reflink) or is made by the kernel.
void copyFileAtomically(const fs::path& from, const fs::path& to);

// The entry of dir whose name equals name ignoring ASCII case; an exact match
// wins. name may hold several components ("MenuData/PC/x.gpi").
std::optional<fs::path> findNoCase(const fs::path& dir, const std::string& name);

// Like findNoCase, but returns dir/name when nothing matches, so a caller can
// report the missing file by the name it expected.
fs::path resolveNoCase(const fs::path& dir, const std::string& name);

} // namespace pitwright
