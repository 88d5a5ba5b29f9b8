/*
 * Builds a whole archive in memory: the 32-bit entry count, each entry's name field, offset and
 * size, then all entries' data back to back in the same order, the first starting at
 * directoryEnd(count). writeArchive saves the result through saveFileAtomically.
 */
#include "wad/archive_writer.h"

#include "io/byte_reader.h"
#include "wad/wad_directory.h"

#include <limits>

namespace pitwright {

Bytes buildArchive(const std::vector<ArchiveEntryData>& entries) {
    std::uint64_t offset = WadDirectory::directoryEnd(entries.size());
    Bytes out;
    putU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const ArchiveEntryData& e : entries) {
        WadName field = wadNameField(e.name);
        // Checked for each entry before it is appended: the end of its data must stay within the
        // signed 32-bit range.
        if (offset + e.bytes.size() > std::numeric_limits<std::int32_t>::max())
            throw FileError("", "the archive would be larger than a 32-bit offset reaches");
        out.insert(out.end(), field.begin(), field.end());
        putU32(out, static_cast<std::uint32_t>(offset));
        putU32(out, static_cast<std::uint32_t>(e.bytes.size()));
        offset += e.bytes.size();
    }
    for (const ArchiveEntryData& e : entries)
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
}

void writeArchive(const fs::path& path, const std::vector<ArchiveEntryData>& entries) {
    saveFileAtomically(path, buildArchive(entries));
}

} // namespace pitwright
