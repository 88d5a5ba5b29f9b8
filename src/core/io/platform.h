// The file layer's calls whose form differs between platforms: opening a file
// by a name beyond ASCII, exclusive creation, syncing to the disk, replacing
// by rename, process ids, and the program's arguments as UTF-8. The rest of
// the program speaks UTF-8 text and std::filesystem paths.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Paths meet UTF-8 text through pathFromUtf8 and pathToUtf8 there.
#include "io/file_io.h"

namespace pitwright {

namespace fs = std::filesystem;

namespace platform {

// Opens path with a C library mode ("rb", "r+b", "wb").
std::FILE* openFile(const fs::path& path, const char* mode);
// Creates path and opens it for writing, failing when any file of that name
// already exists.
std::FILE* createNewFile(const fs::path& path);

bool seekTo(std::FILE* f, std::uint64_t pos);
// The current position, -1 on failure.
long long tellPosition(std::FILE* f);
// Flushes the C library's buffer and the system's to the disk.
bool flushToDisk(std::FILE* f);
// Asks the system to start writing bytes [offset, offset + length) of f to
// the disk now, without waiting, so that a long write and its final sync
// overlap; a hint only, where the system has no such call nothing happens.
void startWriteBack(std::FILE* f, std::uint64_t offset, std::uint64_t length);
// Fills out from in, starting at both files' beginnings: by the file
// system's own means where it has them, else in blocks.
bool copyContents(std::FILE* in, std::FILE* out);

// Makes the names in folder (a rename into it) reach the disk.
void syncFolder(const fs::path& folder);

// Renames from over to in one step, the old to replaced whole or not at all.
// On failure reason says why.
bool replaceByRename(const fs::path& from, const fs::path& to, std::string& reason);

// Why the last file call failed, in words; a file held open by another
// program says so.
std::string lastFileError();

long long currentProcessId();
// Whether the process may still be running (and writing its files).
bool processRunning(long long pid);

// The running program's own file; empty when the system does not say.
fs::path executablePath();

// The program's arguments as UTF-8, whatever the system hands main.
std::vector<std::string> utf8Arguments(int argc, char** argv);

} // namespace platform

} // namespace pitwright
