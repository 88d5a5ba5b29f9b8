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

} // namespace

WadDirectory readWadDirectory(const fs::path& path) {
    const std::string file = displayName(path);
    WadDirectory dir;
    dir.fileSize = fileSizeOf(path);
    if (dir.fileSize < kWadHeaderSize)
        throw FileError(file, 0,
                        "not a car archive: the file holds " + std::to_string(dir.fileSize) +
                            " bytes, too few for the entry count");
    Bytes head = readFileRange(path, 0, kWadHeaderSize, "entry count");
    ByteReader countReader(head, file);
    std::int32_t count = countReader.i32("entry count");
    if (count < 0)
        throw FileError(file, 0, "the entry count " + std::to_string(count) + " is negative");
    std::uint64_t dirEnd = WadDirectory::directoryEnd(static_cast<std::uint64_t>(count));
    if (dirEnd > dir.fileSize)
        throw FileError(file, 0,
                        "the directory of " + std::to_string(count) + " entries needs " +
                            std::to_string(dirEnd) + " bytes but the file holds only " +
                            std::to_string(dir.fileSize));

    Bytes raw = readFileRange(path, kWadHeaderSize,
                              static_cast<std::size_t>(dirEnd - kWadHeaderSize), "directory");
    ByteReader r(raw, file, kWadHeaderSize);
    dir.entries.resize(static_cast<std::size_t>(count));
    dir.rawNames.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        auto name = r.bytes(kWadNameSize, "entry name");
        std::copy(name.begin(), name.end(), dir.rawNames[i].begin());
        std::int32_t offset = r.i32("entry data offset");
        std::int32_t size = r.i32("entry data size");
        std::uint64_t at = kWadHeaderSize + kWadEntrySize * i + kWadNameSize;
        if (offset < 0 || size < 0)
            throw FileError(file, at,
                            entryLabel(i, dir.rawNames[i]) + " has a negative data offset or size");
        std::uint64_t begin = static_cast<std::uint64_t>(offset);
        std::uint64_t end = begin + static_cast<std::uint64_t>(size);
        if (begin < dirEnd || end > dir.fileSize)
            throw FileError(file, at,
                            entryLabel(i, dir.rawNames[i]) + " places its data at " +
                                std::to_string(begin) + ".." + std::to_string(end) +
                                ", outside the data area " + std::to_string(dirEnd) + ".." +
                                std::to_string(dir.fileSize));
        dir.entries[i] = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(size)};
    }
    return dir;
}

std::string wadFullName(const WadName& raw) {
    return removeNul(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

std::string wadShortName(const WadName& raw) {
    std::string full = wadFullName(raw);
    std::size_t slash = full.find_last_of('\\');
    if (slash != std::string::npos)
        full.erase(0, slash + 1);
    return toLowerAscii(full);
}

WadName wadNameField(const std::string& name) {
    if (name.size() > kWadNameSize)
        throw FileError("", "the entry name \"" + name + "\" is longer than " +
                                std::to_string(kWadNameSize) + " bytes");
    WadName field{};
    std::copy(name.begin(), name.end(), field.begin());
    return field;
}

void clearReadOnly(const fs::path& path) {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace pitwright
