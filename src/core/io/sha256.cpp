/*
 * Computes SHA-256. add keeps a partial 64-byte block in m_buffer and passes whole blocks to
 * blocks(). blocks() runs either the processor's SHA instructions or the portable compression,
 * chosen once in the constructor. hex appends the standard padding and length through add, then
 * prints the eight state words. Any number of add calls may come before one hex; after that the
 * object is spent. digestOfFile streams a file through the same path in 1 MiB blocks and counts
 * its size alongside.
 */
#include "io/sha256.h"

#include "io/file_io.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
// Only x86-64 builds with GCC-style compilers get the processor path; on other targets only the
// portable compression is compiled.
#define PITWRIGHT_SHA_NI 1
#endif

namespace pitwright {

namespace {

// One constant is added in each of the 64 rounds, in order; the processor path loads them four at
// a time.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t rotr(std::uint32_t x, int n) {
    // Every call here passes n between 1 and 31, so neither shift reaches 32, which would be
    // undefined for a 32-bit value.
    return (x >> n) | (x << (32 - n));
}

void portableBlock(std::array<std::uint32_t, 8>& m_h, const std::uint8_t* p) {
    std::array<std::uint32_t, 64> w{};
    // Each word is read big-endian, with p[4i] as its most significant byte, whatever the host's
    // byte order.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t{p[4 * i]} << 24 | std::uint32_t{p[4 * i + 1]} << 16 |
               std::uint32_t{p[4 * i + 2]} << 8 | std::uint32_t{p[4 * i + 3]};
    // The 16 message words are extended to 64, each built from four earlier words.
    for (int i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4], f = m_h[5],
                  g = m_h[6], h = m_h[7];
    // Each round shifts the eight working variables down by one, so that only a and e take new
    // values.
    for (int i = 0; i < 64; ++i) {
        const std::uint32_t t1 =
            h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        const std::uint32_t t2 =
            (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added onto the state that went in, and the sum is the state for the
    // next block.
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
    m_h[4] += e;
    m_h[5] += f;
    m_h[6] += g;
    m_h[7] += h;
}

#ifdef PITWRIGHT_SHA_NI
// The processor's SHA-256 rounds: about ten times the portable speed, which
// matters for digests of a car archive of a few hundred MB.
__attribute__((target("sha,sse4.1"))) void cpuBlocks(std::array<std::uint32_t, 8>& h,
                                                     const std::uint8_t* p, std::size_t count) {
    // The mask reverses the bytes inside each 32-bit lane, turning little-endian loads into the
    // big-endian words the standard reads.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // sha256rnds2 wants the state split as ABEF and CDGH rather than ABCD and EFGH, so the words
    // are shuffled into that layout once before all the blocks.
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0])), 0xB1);
    __m128i state1 =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4])), 0x1B);
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8); // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);      // CDGH
    for (; count > 0; --count, p += 64) {
        const __m128i abef = state0, cdgh = state1;
        __m128i w[4];
        // Each of the 16 groups does four rounds. w is a ring of the last four message groups,
        // indexed g % 4, and groups 4 to 15 are derived from it with msg1 and msg2.
        for (int g = 0; g < 16; ++g) {
            __m128i word;
            if (g < 4)
                word = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * g)), byteSwap);
            else
                word = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w[g % 4], w[(g + 1) % 4]),
                                  _mm_alignr_epi8(w[(g + 3) % 4], w[(g + 2) % 4], 4)),
                    w[(g + 3) % 4]);
            w[g % 4] = word;
            const __m128i msg = _mm_add_epi32(
                word, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[4 * g])));
            // Each rnds2 does two rounds; the second call takes the upper two words of msg, moved
            // down by the 0x0E shuffle.
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            state0 = _mm_sha256rnds2_epu32(state0, state1, _mm_shuffle_epi32(msg, 0x0E));
        }
        // The state from before the block is added back in, as in the portable path.
        state0 = _mm_add_epi32(state0, abef);
        state1 = _mm_add_epi32(state1, cdgh);
    }
    // The ABEF and CDGH layout is undone, so that h ends up in the same order the portable path
    // keeps.
    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), state1);
}

// Asked of the processor itself: older compilers know no "sha" feature name.
bool cpuHasSha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Both SSE4.1 (leaf 1, ECX) and SHA (leaf 7, EBX) are needed, because cpuBlocks is compiled
    // for both.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}
#endif

} // namespace

Sha256::Sha256(bool portableOnly)
    : m_h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {
#ifdef PITWRIGHT_SHA_NI
    // Being static, the processor is asked only once per process, and the first construction
    // initialises it safely even across threads.
    static const bool cpu = cpuHasSha();
    // portableOnly forces the portable rounds even on a processor that has the SHA instructions.
    m_cpu = cpu && !portableOnly;
#else
    (void)portableOnly;
#endif
}

void Sha256::blocks(const std::uint8_t* p, std::size_t count) {
#ifdef PITWRIGHT_SHA_NI
    if (m_cpu) {
        cpuBlocks(m_h, p, count);
        return;
    }
#endif
    for (; count > 0; --count, p += 64)
        portableBlock(m_h, p);
}

void Sha256::add(std::span<const std::uint8_t> bytes) {
    m_length += bytes.size();
    std::size_t i = 0;
    // A partial block left by an earlier call is filled first. If the new bytes cannot fill it,
    // they all stay buffered. For example, with 60 bytes buffered and 100 added, 4 complete that
    // block, 1 whole block of 64 follows, and 32 are buffered.
    if (m_used > 0) {
        while (i < bytes.size() && m_used < 64)
            m_buffer[m_used++] = bytes[i++];
        if (m_used < 64)
            return;
        blocks(m_buffer.data(), 1);
        m_used = 0;
    }
    // Whole blocks are hashed straight from the caller's memory without being copied.
    const std::size_t whole = (bytes.size() - i) / 64;
    blocks(bytes.data() + i, whole);
    i += whole * 64;
    // Fewer than 64 bytes remain here, and they wait in m_buffer for the next add or for hex.
    while (i < bytes.size())
        m_buffer[m_used++] = bytes[i++];
}

std::string Sha256::hex() {
    // The bit length is taken before the padding goes through add, which would count the padding
    // in m_length too.
    const std::uint64_t bits = m_length * 8;
    std::array<std::uint8_t, 72> tail{};
    tail[0] = 0x80;
    // The padding brings the total to a multiple of 64: 0x80, zeros, then the 64-bit big-endian
    // bit length. With 10 bytes used, pad is 46 and 54 bytes are added (64 in all). With 60 used,
    // pad is 60 and 68 bytes are added (128). With 56 used, the 72 bytes fill tail exactly.
    const std::size_t pad = (m_used < 56 ? 56 : 120) - m_used;
    for (int i = 0; i < 8; ++i)
        tail[pad + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    add(std::span<const std::uint8_t>(tail.data(), pad + 8));
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Each state word gives 8 hex digits, most significant first, so the result has 64 digits.
    for (std::uint32_t v : m_h)
        for (int shift = 28; shift >= 0; shift -= 4)
            out += digits[(v >> shift) & 0xF];
    return out;
}

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    Sha256 sha;
    sha.add(bytes);
    return sha.hex();
}

FileDigest digestOfFile(const std::filesystem::path& path) {
    FileDigest digest;
    Sha256 sha;
    // The size is counted from the bytes actually hashed, so size and digest always describe the
    // same read.
    readInBlocks(path, std::size_t{1} << 20, [&](std::span<const std::uint8_t> block) {
        sha.add(block);
        digest.size += block.size();
    });
    digest.sha256 = sha.hex();
    return digest;
}

} // namespace pitwright
