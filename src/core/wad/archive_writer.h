// Writes a whole car archive from named entries, for generated game folders
// (the demo game, tests and benchmarks): the directory in the given order,
// then each entry's data in the same order, right after the directory.
#pragma once

#include "io/file_io.h"

#include <string>
#include <vector>

namespace pitwright {

struct ArchiveEntryData {
    std::string name; // with its folder part, e.g. "cars\\cp_ferrari.tex"
    Bytes bytes;
};

// The archive's bytes; FileError when a name exceeds 128 bytes.
Bytes buildArchive(const std::vector<ArchiveEntryData>& entries);

// Saves buildArchive(entries) at path through a temporary file.
void writeArchive(const fs::path& path, const std::vector<ArchiveEntryData>& entries);

} // namespace pitwright
