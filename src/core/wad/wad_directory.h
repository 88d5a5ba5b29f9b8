// The car archive's directory as it lies in the file, read and checked:
// entry count, raw 128-byte name fields, data offsets and sizes. Nothing in
// it is trusted until every entry has been checked against the file.
#pragma once

#include "io/file_io.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pitwright {

inline constexpr std::size_t kWadNameSize = 128;
inline constexpr std::size_t kWadEntrySize = 136;  // name, data offset, data size
inline constexpr std::uint64_t kWadHeaderSize = 4; // the entry count

using WadName = std::array<std::uint8_t, kWadNameSize>;

struct WadEntry {
    std::uint32_t offset = 0; // from the start of the file
    std::uint32_t size = 0;
    friend bool operator==(const WadEntry&, const WadEntry&) = default;
};

struct WadDirectory {
    std::uint64_t fileSize = 0;
    std::vector<WadEntry> entries;
    std::vector<WadName> rawNames;

    std::size_t count() const { return entries.size(); }
    // First byte after the directory, where the data area begins.
    std::uint64_t end() const { return directoryEnd(entries.size()); }
    static std::uint64_t directoryEnd(std::uint64_t count) {
        return kWadHeaderSize + kWadEntrySize * count;
    }
};

// Reads the directory and checks it: a negative or oversized count, a
// directory longer than the file, or an entry whose data does not lie between
// the directory's end and the file's end throws FileError naming the file and
// the entry.
WadDirectory readWadDirectory(const fs::path& path);

// The same checks on bytes: head holds the file's first bytes (at least the
// whole directory), fileSize the length of the whole file, file its name.
WadDirectory parseWadDirectory(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                               const std::string& file);

// Every non-zero byte of the field, in order.
std::string wadFullName(const WadName& raw);
// The full name without its folder part, lower-cased: the key of every lookup.
std::string wadShortName(const WadName& raw);
// name's bytes followed by zero bytes; FileError when it does not fit.
WadName wadNameField(const std::string& name);

} // namespace pitwright
