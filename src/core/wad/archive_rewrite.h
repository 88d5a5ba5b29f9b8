// Rewriting the car archive with a new directory: the new layout is checked
// first, then streamed into a temporary file beside the archive in bounded
// chunks, synced, and renamed over the original in one step.
#pragma once

#include "wad/wad_directory.h"

#include <functional>

namespace pitwright {

// One entry of the rewritten archive, in the new directory's order: its name
// field, where its data goes and where that data lies in the old archive.
struct PlannedEntry {
    WadName name{};
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint64_t source = 0;
};

// Test seam: the copy buffer's size and a call made before every chunk is
// written (a test throws from it to stand for a failing disk).
struct RewriteSeam {
    std::size_t chunkSize = std::size_t{1} << 20;
    std::function<void(std::uint64_t written)> beforeChunk;
    // On: each chunk is first offered to the kernel's copy (copy_file_range),
    // the buffer serving where it is refused. Off by default: on ext4 the
    // kernel's copy of cached data measured slower than the buffer (see
    // scripts/bench), and entries rarely sit on the block boundaries a
    // file system needs to share blocks instead of copying them.
    bool kernelCopy = false;
};

// Throws FileError, writing nothing, unless every planned entry lies after the
// new directory, fits a 32-bit offset and overlaps another entry only where
// both carry the same bytes of the old archive.
void checkPlannedLayout(const fs::path& path, const std::vector<PlannedEntry>& plan);

// Writes the count, the directory and each entry's data at its offset (bytes
// no entry covers are zero) into a new temporary file beside path, synced and
// closed, and returns its path; path itself is not changed. On failure the
// temporary file is removed. Memory use is one chunk.
fs::path writeRewrittenArchive(const fs::path& path, const std::vector<PlannedEntry>& plan,
                               const RewriteSeam& seam = {});

// The same, then replaces path with it.
// On any failure the original is left as it was and the temporary file is
// removed. Memory use is one chunk, whatever the archive's size.
void rewriteArchive(const fs::path& path, const std::vector<PlannedEntry>& plan,
                    const RewriteSeam& seam = {});

} // namespace pitwright
