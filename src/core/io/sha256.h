// SHA-256, to tell a file prepared for a replacement, or a kept original,
// from a damaged or different one. No library of the platforms we build for
// offers it alike, so it is here, small and checked against the standard's
// test vectors.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace pitwright {

class Sha256 {
public:
    // The processor's SHA instructions are used where it has them, unless
    // portableOnly (tests compare both ways).
    explicit Sha256(bool portableOnly = false);
    void add(std::span<const std::uint8_t> bytes);
    // The digest as 64 lower-case hexadecimal digits; the object is spent.
    std::string hex();

private:
    void blocks(const std::uint8_t* p, std::size_t count);
    std::array<std::uint32_t, 8> m_h;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
    bool m_cpu = false;
};

std::string sha256Hex(std::span<const std::uint8_t> bytes);

// The digest and size of a file, read in blocks; FileError when unreadable.
struct FileDigest {
    std::uint64_t size = 0;
    std::string sha256;
    bool operator==(const FileDigest&) const = default;
};
FileDigest digestOfFile(const std::filesystem::path& path);

} // namespace pitwright
