/*
 * Parses .gp4 bytes in one forward pass. It reads the header digit, the model name, the counts,
 * the material records, the version-dependent blocks and the texture names, then the post-texture
 * records and finally the objects. Gp4Reader joins a ByteReader with the Gp4Layout taken from the
 * header digit. Every count is checked against the bytes that remain before anything is allocated
 * for it, and each failure seeks back to the offending offset before failing. readGp4TextureNames
 * runs only the first stage, so it never depends on the geometry.
 */
#include "preview/gp4_model.h"

#include "io/byte_reader.h"

#include <bit>

namespace pitwright {

namespace {

// The header is 13 bytes of text followed by the version digit at index 13.
constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kVersionByte = 13;
constexpr std::size_t kBlockHeaderBytes = 16;
constexpr std::size_t kVertexBytes = 32;
constexpr std::size_t kFaceBytes = 16;
constexpr char kQuote = '"';

// An empty string that lives for the whole program, so the name lookups can return it by
// reference.
const std::string kNoName;

class Gp4Reader {
public:
    Gp4Reader(std::span<const std::uint8_t> entry, const std::string& source)
        : m_in(entry, source), m_layout{0} {}

    ByteReader& in() { return m_in; }
    const Gp4Layout& layout() const { return m_layout; }

    void readHeader() {
        auto header = m_in.bytes(kHeaderBytes, "model header");
        const auto digit = header[kVersionByte];
        if (digit < '0' || digit > '9')
            failAt(kVersionByte, "model header byte 13 is not a version digit (it is " +
                                     std::to_string(digit) + ")");
        m_layout.version = digit - '0';
    }

    // An opening byte, the characters, a closing quote.
    std::string string(const char* what) {
        const auto start = m_in.pos();
        m_in.skip(1, what);
        std::string text;
        for (;;) {
            const char c = static_cast<char>(m_in.u8(what));
            if (c == kQuote)
                return text;
            // A string ends at its first quote and has no escape. A 100th character fails, so
            // names hold at most 99 characters.
            if (text.size() == kGp4MaxStringLength)
                failAt(start, std::string(what) + " is longer than " +
                                  std::to_string(kGp4MaxStringLength) + " characters");
            text.push_back(c);
        }
    }

    // A count that must be non-negative and whose records, each at least
    // minBytesEach long, must fit in what is left of the entry. Checked
    // before anything is allocated for them.
    std::size_t count(const char* what, std::uint64_t minBytesEach) {
        const auto start = m_in.pos();
        return checkCount(start, m_in.i32(what), what, minBytesEach);
    }

    // A 16-byte block header whose fourth int32 counts the records that follow.
    std::size_t blockCount(const char* what, std::uint64_t minBytesEach) {
        // The count is the fourth int32, 12 bytes into the block header; errors point there.
        const auto countAt = m_in.pos() + kBlockHeaderBytes - 4;
        m_in.skip(kBlockHeaderBytes - 4, what);
        const auto n = m_in.i32(what);
        return checkCount(countAt, n, what, minBytesEach);
    }

    std::size_t checkCount(std::size_t at, std::int32_t n, const char* what,
                           std::uint64_t minBytesEach) {
        // A negative count fails first. Then, with 1000 bytes left and 80 bytes each, 12 records
        // pass (1000/80 = 12) and 13 fail. A minBytesEach of 0 skips the size check.
        if (n < 0)
            failAt(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
        // Divide rather than multiply: the per-item size comes from the file
        // too, and a product could wrap past the check.
        if (minBytesEach != 0 && static_cast<std::uint64_t>(n) > m_in.remaining() / minBytesEach)
            failAt(at, std::string(what) + " " + std::to_string(n) +
                           " is too large for the rest of the model (" +
                           std::to_string(m_in.remaining()) + " bytes left)");
        return static_cast<std::size_t>(n);
    }

    // Seeks back so that the error reports the offending offset. This relies on ByteReader::fail
    // not returning, as [[noreturn]] requires.
    [[noreturn]] void failAt(std::size_t pos, const std::string& what) {
        m_in.seek(pos);
        m_in.fail(what);
    }

    // A material takes its 4-byte slot, at least 2 bytes for an empty quoted name, and the fixed
    // record.
    std::size_t minMaterialBytes() const { return 4 + 2 + m_layout.materialRecordBytes(); }

private:
    ByteReader m_in;
    Gp4Layout m_layout;
};

// The offset and raw value of the object count, kept for the check made after the textures.
struct ObjectCount {
    std::size_t at;
    std::int32_t count;
};

// Items up to and including the texture list. The object count is checked
// later, against the bytes left for the objects, so that the texture names
// never depend on what follows them.
ObjectCount readUpToTextures(Gp4Reader& r, Gp4Model& model) {
    auto& in = r.in();
    const auto& layout = r.layout();
    r.readHeader();
    model.version = layout.version;
    model.name = r.string("model name");
    if (layout.hasVersion7Blocks())
        in.skip(4, "data after the model name");

    // Remembered so that a bad object count is reported at its own offset.
    const auto countsAt = in.pos();
    const auto objectCount = in.i32("object count");
    in.skip(12, "model counts");
    const auto materialCount = r.count("material count", r.minMaterialBytes());

    for (std::size_t i = 0; i < materialCount; ++i) {
        // The 4 bytes before each material name are skipped unread.
        in.skip(4, "material");
        model.materialNames.push_back(r.string("material name"));
        in.skip(layout.materialRecordBytes(), "material");
    }

    if (layout.hasVersion7Blocks()) {
        const auto n = r.blockCount("record count", 80);
        // n was checked against 80 bytes each, so n * 80 fits in what is left.
        in.skip(n * 80, "records");
    }
    if (layout.hasNamedRecords()) {
        // A named record is 4 bytes, a quoted name of at least 2 bytes, and 72 more.
        const auto n = r.blockCount("named record count", 4 + 2 + 72);
        for (std::size_t i = 0; i < n; ++i) {
            in.skip(4, "named record");
            r.string("record name");
            in.skip(72, "named record");
        }
    }

    // Each texture name needs at least its two delimiters, which also bounds the reserve below.
    const auto textureCount = r.blockCount("texture count", 2);
    model.textureNames.reserve(textureCount);
    for (std::size_t i = 0; i < textureCount; ++i)
        model.textureNames.push_back(r.string("texture name"));
    return {countsAt, objectCount};
}

void readPostTextureRecords(Gp4Reader& r) {
    auto& in = r.in();
    const auto recordBytes = r.layout().postTextureRecordBytes();
    // The post-texture records are 64 bytes plus 76 in version 4, or 80 in other versions, after
    // each name.
    const auto n = r.blockCount("record count", 2 + 64 + recordBytes);
    for (std::size_t i = 0; i < n; ++i) {
        r.string("record name");
        in.skip(64 + recordBytes, "record");
    }
}

std::string objectText(std::size_t index) {
    return "object " + std::to_string(index);
}

Gp4Object readObject(Gp4Reader& r, std::size_t index) {
    auto& in = r.in();
    Gp4Object object;
    // The first object's preamble is 8 bytes and every later one is 12.
    in.skip(index == 0 ? 8 : 12, "object preamble");

    // The face count, vertex count, group format and extra unit count lie at offsets 0, 4, 8 and
    // 12 from here.
    const auto headerAt = in.pos();
    const auto faceCount = in.i32("face count");
    const auto vertexCount = in.i32("vertex count");
    object.groupFormat = in.i32("group format");
    object.extraUnits = in.i32("extra unit count");
    in.skip(8, "object header");

    // Only the upper limit is checked here; a negative face count passes and is caught by
    // checkCount further down.
    if (faceCount > kGp4MaxFacesPerObject)
        r.failAt(headerAt, objectText(index) + " has " + std::to_string(faceCount) +
                               " faces; at most " + std::to_string(kGp4MaxFacesPerObject) +
                               " are allowed");
    if (object.extraUnits < 0)
        r.failAt(headerAt + 12, objectText(index) + " has a negative extra unit count");
    // Computed in 64 bits from the file's value: 2 extra units give 16 bytes, so each vertex is 48
    // bytes.
    const std::uint64_t extraBytes = 8 * static_cast<std::uint64_t>(object.extraUnits);
    const auto vertices =
        r.checkCount(headerAt + 4, vertexCount, "vertex count", kVertexBytes + extraBytes);

    // The whole array was checked against the entry above; it is read as one
    // block, a full-size body's tens of thousands of vertices at a time.
    const auto stride = static_cast<std::size_t>(kVertexBytes + extraBytes);
    const auto block = in.bytes(vertices * stride, "vertex data");
    object.vertices.resize(vertices);
    const std::uint8_t* at = block.data();
    auto next = [&at] {
        // Assembles the float from the bytes in little-endian order, whatever the host's byte
        // order.
        const float v = std::bit_cast<float>(
            static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
            static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
        at += 4;
        return v;
    };
    for (auto& vertex : object.vertices) {
        for (auto& x : vertex.position)
            x = next();
        for (auto& x : vertex.normal)
            x = next();
        for (auto& x : vertex.texCoord)
            x = next();
        // After 3 position, 3 normal and 2 texture floats (32 bytes), skips the extra units.
        at += stride - kVertexBytes;
    }
    in.skip(8, "data after the vertices");

    // The face count is checked only now, against the bytes left after the vertices. Each face is
    // three indices and 4 skipped bytes.
    const auto faces = r.checkCount(headerAt, faceCount, "face count", kFaceBytes);
    object.faces.resize(faces);
    for (std::size_t f = 0; f < faces; ++f) {
        const auto faceAt = in.pos();
        for (auto& v : object.faces[f]) {
            v = in.i32("vertex index");
            // Every index must name an existing vertex, so later drawing can index without checks.
            if (v < 0 || static_cast<std::size_t>(v) >= vertices)
                r.failAt(faceAt, "face " + std::to_string(f) + " of " + objectText(index) +
                                     " uses vertex " + std::to_string(v) + ", but the object has " +
                                     std::to_string(vertices) + " vertices");
        }
        in.skip(4, "face");
    }
    in.skip(12, "data after the faces");

    // The first 20 bytes of a group are read (first face, count, material, a skipped int,
    // texture); format 23 has nothing more, 39 has 4 more, and any other format has 8.
    const auto groupBytes = Gp4Layout::groupBytes(object.groupFormat);
    const auto groups = r.count("group count", groupBytes);
    object.groups.resize(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        const auto groupAt = in.pos();
        auto& group = object.groups[g];
        group.firstFace = in.i32("group");
        group.faceCount = in.i32("group");
        group.material = in.i32("group");
        in.skip(4, "group");
        group.texture = in.i32("group");
        in.skip(groupBytes - 20, "group");
        // The sum is taken in 64 bits so that two large int32s cannot wrap. First face 10 with 5
        // faces in a 12-face object gives end 15, which fails. Material and texture indices are
        // not checked here; the name lookups handle them.
        const auto end = std::int64_t{group.firstFace} + group.faceCount;
        if (group.firstFace < 0 || group.faceCount < 0 || end > static_cast<std::int64_t>(faces))
            r.failAt(groupAt, "group " + std::to_string(g) + " of " + objectText(index) +
                                  " covers faces " + std::to_string(group.firstFace) + " to " +
                                  std::to_string(end - 1) + ", but the object has " +
                                  std::to_string(faces) + " faces");
    }
    in.skip(12, "data after the groups");

    // Each object record is 4 bytes and a length n, followed by n 4-byte values, so 8 bytes at
    // least.
    const auto records = r.count("object record count", 8);
    for (std::size_t k = 0; k < records; ++k) {
        in.skip(4, "object record");
        const auto n = r.count("object record length", 4);
        in.skip(n * 4, "object record");
    }
    return object;
}

} // namespace

// The fixed part is 156 bytes. Versions above 4 add 16, and the last field is 16 bytes in version
// 7 and 8 otherwise. Version 4 gives 164, version 6 gives 180 and version 7 gives 188.
std::size_t Gp4Layout::materialRecordBytes() const {
    std::size_t bytes = 24 + 64 + 16 + 8 + 28 + 16;
    if (version > 4)
        bytes += 16;
    bytes += version == 7 ? 16 : 8;
    return bytes;
}

std::size_t Gp4Layout::groupBytes(std::int32_t groupFormat) {
    if (groupFormat == 23)
        return 20;
    if (groupFormat == 39)
        return 24;
    return 28;
}

// A negative or too-large index returns the shared empty name and never throws.
const std::string& Gp4Model::materialName(const Gp4Group& group) const {
    if (group.material < 0 || static_cast<std::size_t>(group.material) >= materialNames.size())
        return kNoName;
    return materialNames[static_cast<std::size_t>(group.material)];
}

const std::string& Gp4Model::textureName(const Gp4Group& group) const {
    if (group.texture < 0 || static_cast<std::size_t>(group.texture) >= textureNames.size())
        return kNoName;
    return textureNames[static_cast<std::size_t>(group.texture)];
}

Gp4Model parseGp4Model(std::span<const std::uint8_t> entry, const std::string& source) {
    Gp4Reader r(entry, source);
    Gp4Model model;
    const auto objectCount = readUpToTextures(r, model);
    readPostTextureRecords(r);
    // An object needs at least its preamble, header and the fixed gaps.
    const auto objects = r.checkCount(objectCount.at, objectCount.count, "object count",
                                      8 + 24 + 8 + 12 + 4 + 12 + 4);
    model.objects.reserve(objects);
    for (std::size_t i = 0; i < objects; ++i)
        model.objects.push_back(readObject(r, i));
    return model;
}

// Reads only up to the texture names, so the object count is never checked and a model cut short
// after its textures still yields its names.
std::vector<std::string> readGp4TextureNames(std::span<const std::uint8_t> entry,
                                             const std::string& source) {
    Gp4Reader r(entry, source);
    Gp4Model model;
    readUpToTextures(r, model);
    return std::move(model.textureNames);
}

} // namespace pitwright
