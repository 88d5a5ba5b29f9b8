/*
 * Reads and checks the car archive's directory in two steps, so that no more than the directory
 * itself is loaded. readWadDirectory first fetches only the four-byte entry count and lets
 * checkedDirectoryEnd test it against the file size. Only then does it read exactly the bytes up
 * to the directory's end and pass them to parseWadDirectory, which runs the count check again on
 * those bytes and then tests every entry. The name helpers turn the 128-byte name fields into
 * strings and back.
 */
#include "wad/wad_directory.h"

#include "app/text.h"
#include "io/byte_reader.h"

#include <algorithm>
#include <limits>

namespace pitwright {

namespace {

std::string entryLabel(std::size_t index, const WadName& raw) {
    return "entry " + std::to_string(index) + " (\"" + wadFullName(raw) + "\")";
}

// Returns the offset of the directory's end, computed from the count and checked against the file.
// For example, a count of 3 gives 4 + 136 * 3 = 412, so a 400-byte file throws.
std::uint64_t checkedDirectoryEnd(ByteReader& r, std::uint64_t fileSize) {
    // A file shorter than the count itself is reported here, before any read of the count is
    // attempted.
    if (fileSize < kWadHeaderSize)
        r.fail("not a car archive: the file holds " + std::to_string(fileSize) +
               " bytes, too few for the entry count");
    std::int32_t count = r.i32("entry count");
    if (count < 0)
        throw FileError(r.source(), 0, "the entry count " + std::to_string(count) + " is negative");
    // The count is widened to 64 bits first, so 136 times even the largest int32 count cannot
    // wrap.
    std::uint64_t dirEnd = WadDirectory::directoryEnd(static_cast<std::uint64_t>(count));
    if (dirEnd > fileSize)
        throw FileError(r.source(), 0,
                        "the directory of " + std::to_string(count) + " entries needs " +
                            std::to_string(dirEnd) + " bytes but the file holds only " +
                            std::to_string(fileSize));
    return dirEnd;
}

} // namespace

WadDirectory parseWadDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                               const std::string& file) {
    ByteReader r(head, file);
    const std::uint64_t dirEnd = checkedDirectoryEnd(r, fileSize);
    // This recovers the count from dirEnd, so it equals the count just read.
    const std::size_t count = static_cast<std::size_t>((dirEnd - kWadHeaderSize) / kWadEntrySize);
    // The head must hold the whole directory past the count before any entry is read from it.
    r.require(static_cast<std::size_t>(dirEnd - kWadHeaderSize), "directory");
    WadDirectory dir;
    dir.fileSize = fileSize;
    dir.entries.resize(count);
    dir.rawNames.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        auto name = r.bytes(kWadNameSize, "entry name");
        std::copy(name.begin(), name.end(), dir.rawNames[i].begin());
        std::int32_t offset = r.i32("entry data offset");
        std::int32_t size = r.i32("entry data size");
        // This is the file position of this entry's offset field, used in errors; for entry 2 it
        // is 4 + 272 + 128 = 404.
        std::uint64_t at = kWadHeaderSize + kWadEntrySize * i + kWadNameSize;
        if (offset < 0 || size < 0)
            throw FileError(file, at,
                            entryLabel(i, dir.rawNames[i]) + " has a negative data offset or size");
        // Both values are non-negative int32 here, so their 64-bit sum stays below 2^32 and cannot
        // wrap.
        std::uint64_t begin = static_cast<std::uint64_t>(offset);
        std::uint64_t end = begin + static_cast<std::uint64_t>(size);
        // Data may not overlap the directory or run past the file. An empty entry with begin equal
        // to fileSize passes.
        if (begin < dirEnd || end > fileSize)
            throw FileError(file, at,
                            entryLabel(i, dir.rawNames[i]) + " places its data at " +
                                std::to_string(begin) + ".." + std::to_string(end) +
                                ", outside the data area " + std::to_string(dirEnd) + ".." +
                                std::to_string(fileSize));
        // The casts keep the values unchanged, because both were checked to be non-negative.
        dir.entries[i] = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    }
    return dir;
}

WadDirectory readWadDirectory(const fs::path& path) {
    const std::string file = displayName(path);
    const std::uint64_t fileSize = fileSizeOf(path);
    // The count first, so that a hostile count is refused before the
    // directory it claims is read into memory.
    Bytes head = readFileRange(
        path, 0, static_cast<std::size_t>(std::min(fileSize, kWadHeaderSize)), "entry count");
    ByteReader r(head, file);
    const std::uint64_t dirEnd = checkedDirectoryEnd(r, fileSize);
    // The read starts again at offset 0 because parseWadDirectory expects the head to begin with
    // the count.
    head = readFileRange(path, 0, static_cast<std::size_t>(dirEnd), "directory");
    return parseWadDirectory(head, fileSize, file);
}

// Zero bytes are removed wherever they occur in the field, not only at its end.
std::string wadFullName(const WadName& raw) {
    return removeNul(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

// Only a backslash separates the folder part: `cars\Car_A.ct` becomes `car_a.ct`.
std::string wadShortName(const WadName& raw) {
    std::string full = wadFullName(raw);
    std::size_t slash = full.find_last_of('\\');
    if (slash != std::string::npos)
        full.erase(0, slash + 1);
    return toLowerAscii(full);
}

// A name of exactly 128 bytes fits and then has no terminating zero.
WadName wadNameField(const std::string& name) {
    if (name.size() > kWadNameSize)
        throw FileError("", "the entry name \"" + name + "\" is longer than " +
                                std::to_string(kWadNameSize) + " bytes");
    WadName field{};
    std::copy(name.begin(), name.end(), field.begin());
    return field;
}

} // namespace pitwright
