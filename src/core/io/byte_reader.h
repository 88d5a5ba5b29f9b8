// A bounds-checked little-endian cursor over bytes. Every read checks its end
// and throws FileError naming the source, the offset and what was expected.
#pragma once

#include "io/file_error.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pitwright {

class ByteReader {
public:
    // base: the file offset of data[0], so errors report real file offsets.
    ByteReader(std::span<const std::uint8_t> data, std::string source, std::uint64_t base = 0);

    std::size_t size() const { return m_data.size(); }
    std::size_t pos() const { return m_pos; }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    const std::string& source() const { return m_source; }

    void seek(std::size_t pos, const char* what = "position");
    void skip(std::size_t n, const char* what = "data");
    // Throws unless n more bytes are available.
    void require(std::size_t n, const char* what) const;

    std::uint8_t u8(const char* what = "byte");
    std::int8_t i8(const char* what = "byte");
    std::uint16_t u16(const char* what = "16-bit value");
    std::int16_t i16(const char* what = "16-bit value");
    std::uint32_t u32(const char* what = "32-bit value");
    std::int32_t i32(const char* what = "32-bit value");
    float f32(const char* what = "32-bit float");
    std::span<const std::uint8_t> bytes(std::size_t n, const char* what = "data");
    // A fixed-width text field taken as it stands (zero bytes included).
    std::string fixedString(std::size_t width, const char* what = "name");

    [[noreturn]] void fail(const std::string& what) const;

private:
    std::span<const std::uint8_t> m_data;
    std::string m_source;
    std::uint64_t m_base;
    std::size_t m_pos = 0;
};

// Little-endian encoders for writers.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v);
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v);
void putF32(std::vector<std::uint8_t>& out, float v);
std::uint16_t loadU16(const std::uint8_t* p);
std::uint32_t loadU32(const std::uint8_t* p);
void storeU16(std::uint8_t* p, std::uint16_t v);
void storeU32(std::uint8_t* p, std::uint32_t v);

} // namespace pitwright
