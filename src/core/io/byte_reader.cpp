/*
 * ByteReader moves a position through a span it does not own, so the bytes must outlive the
 * reader. Each read calls require, which on shortage throws through fail at file offset m_base +
 * m_pos, and advances only on success. The put, store and load helpers all use the same
 * little-endian byte order.
 */
#include "io/byte_reader.h"

#include <bit>
#include <cstring>

namespace pitwright {

ByteReader::ByteReader(std::span<const std::uint8_t> data, std::string source, std::uint64_t base)
    : m_data(data), m_source(std::move(source)), m_base(base) {}

// The offset is where the failed field starts. With base 96932 and position 40, the error names
// offset 96972.
void ByteReader::fail(const std::string& what) const {
    throw FileError(m_source, m_base + m_pos, what);
}

void ByteReader::require(std::size_t n, const char* what) const {
    // Comparing with remaining() avoids computing m_pos + n, which could overflow.
    if (n > remaining())
        fail(std::string("file ends before the ") + what + " (" + std::to_string(n) +
             " bytes needed, " + std::to_string(remaining()) + " left)");
}

void ByteReader::seek(std::size_t pos, const char* what) {
    // Seeking to exactly size() is allowed and leaves nothing to read. The error names the
    // requested offset.
    if (pos > m_data.size())
        throw FileError(m_source, m_base + pos,
                        std::string("file is too short for the ") + what + " (it holds " +
                            std::to_string(m_base + m_data.size()) + " bytes)");
    m_pos = pos;
}

void ByteReader::skip(std::size_t n, const char* what) {
    require(n, what);
    m_pos += n;
}

std::uint8_t ByteReader::u8(const char* what) {
    require(1, what);
    // The check comes before the increment, so a failed read leaves the position unchanged.
    return m_data[m_pos++];
}

std::int8_t ByteReader::i8(const char* what) {
    return static_cast<std::int8_t>(u8(what));
}

std::uint16_t ByteReader::u16(const char* what) {
    require(2, what);
    std::uint16_t v = loadU16(m_data.data() + m_pos);
    m_pos += 2;
    return v;
}

std::int16_t ByteReader::i16(const char* what) {
    return static_cast<std::int16_t>(u16(what));
}

std::uint32_t ByteReader::u32(const char* what) {
    require(4, what);
    std::uint32_t v = loadU32(m_data.data() + m_pos);
    m_pos += 4;
    return v;
}

std::int32_t ByteReader::i32(const char* what) {
    return static_cast<std::int32_t>(u32(what));
}

float ByteReader::f32(const char* what) {
    // The bits are taken as they are, as an IEEE float; no numeric conversion happens.
    return std::bit_cast<float>(u32(what));
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t n, const char* what) {
    require(n, what);
    // The result points into the reader's data and is valid only while that data lives.
    auto out = m_data.subspan(m_pos, n);
    m_pos += n;
    return out;
}

std::string ByteReader::fixedString(std::size_t width, const char* what) {
    auto raw = bytes(width, what);
    return std::string(raw.begin(), raw.end());
}

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void putF32(std::vector<std::uint8_t>& out, float v) {
    putU32(out, std::bit_cast<std::uint32_t>(v));
}

std::uint16_t loadU16(const std::uint8_t* p) {
    // The bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t loadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void storeU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void storeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

} // namespace pitwright
