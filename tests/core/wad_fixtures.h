// Small car archives for the archive, tyre and slot tests: entries with a
// recognisable byte pattern, hand-made directories, and a texture-name reader
// for models that are plain lists of names.
#pragma once

#include "io/byte_reader.h"
#include "wad/archive_writer.h"
#include "wad/car_archive.h"

#include <numeric>
#include <span>
#include <string>
#include <vector>

namespace pitwright::test {

// n bytes starting at seed and counting up, so a misplaced copy shows.
inline Bytes pattern(std::size_t n, std::uint8_t seed) {
    Bytes b(n);
    std::iota(b.begin(), b.end(), seed);
    return b;
}

inline Bytes textBytes(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Test models are their texture names, one per line.
inline std::vector<std::string> namesPerLine(std::span<const std::uint8_t> data) {
    std::vector<std::string> names;
    std::string current;
    for (std::uint8_t c : data) {
        if (c == '\n') {
            names.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(c);
        }
    }
    if (!current.empty())
        names.push_back(current);
    return names;
}

// A directory written by hand: any count, offsets and sizes, any name bytes;
// data is appended right after the directory the entries describe.
struct RawEntry {
    WadName name{};
    std::int32_t offset = 0;
    std::int32_t size = 0;
};

inline Bytes rawArchive(std::int32_t count, const std::vector<RawEntry>& entries,
                        const Bytes& data) {
    Bytes out;
    putU32(out, static_cast<std::uint32_t>(count));
    for (const RawEntry& e : entries) {
        out.insert(out.end(), e.name.begin(), e.name.end());
        putU32(out, static_cast<std::uint32_t>(e.offset));
        putU32(out, static_cast<std::uint32_t>(e.size));
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline TeamCarshapes defaultTeamCarshapes() {
    return {"Ferrari", "Mclaren", "Williams", "Benetton", "Bar",  "Jordan",
            "Arrows",  "Sauber",  "Jaguar",   "Minardi",  "Prost"};
}

} // namespace pitwright::test
