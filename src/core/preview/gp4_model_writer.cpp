/*
 * Builds .gp4 bytes laid out in the order parseGp4Model reads them. Writer appends little pieces
 * to one buffer, and every byte the parser skips is written as the filler pattern. Gp4Filler sets
 * how many records go into the blocks that the model itself does not describe. A version outside 0
 * to 9, a quote inside a name and a negative record count all throw invalid_argument.
 */
#include "preview/gp4_model_writer.h"

#include "io/byte_reader.h"

#include <stdexcept>

namespace pitwright {

namespace {

// Bytes the parser reads past get a fixed non-zero pattern, so a reader that
// skips the wrong amount meets nonsense counts instead of harmless zeros.
constexpr std::uint8_t kFiller = 0xA5;
constexpr char kQuote = '"';
// Only the 13 characters are copied, not the terminating zero.
const char kHeaderText[] = "PITWRIGHT GP4"; // 13 characters, then the version digit

class Writer {
public:
    Bytes out;

    void i32(std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }
    void f32(float v) { putF32(out, v); }
    void fill(std::size_t n) { out.insert(out.end(), n, kFiller); }
    void string(const std::string& text) {
        // The parser ends a string at its first quote, so a quote inside a name would split it.
        if (text.find(kQuote) != std::string::npos)
            throw std::invalid_argument("a model name cannot hold a double quote: " + text);
        out.push_back(kQuote);
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(kQuote);
    }
    // 12 filler bytes and then the count, which the parser reads as the block's fourth int32.
    void blockHeader(int count) {
        fill(12);
        i32(count);
    }
};

// Negative counts are refused because they would write a count with no records behind it.
int checkedCount(int n) {
    if (n < 0)
        throw std::invalid_argument("negative filler record count");
    return n;
}

void writeObject(Writer& w, const Gp4Object& object, bool first, int records) {
    // The 8-byte and 12-byte preambles match the parser's rule for the first object and later
    // ones.
    w.fill(first ? 8 : 12);
    w.i32(static_cast<std::int32_t>(object.faces.size()));
    w.i32(static_cast<std::int32_t>(object.vertices.size()));
    w.i32(object.groupFormat);
    w.i32(object.extraUnits);
    w.fill(8);
    // A negative extraUnits writes no extra bytes but is still written as the count.
    const std::size_t extraBytes = object.extraUnits > 0 ? 8 * std::size_t(object.extraUnits) : 0;
    for (const auto& vertex : object.vertices) {
        for (float x : vertex.position)
            w.f32(x);
        for (float x : vertex.normal)
            w.f32(x);
        for (float x : vertex.texCoord)
            w.f32(x);
        w.fill(extraBytes);
    }
    w.fill(8);
    for (const auto& face : object.faces) {
        for (auto v : face)
            w.i32(v);
        w.fill(4);
    }
    w.fill(12);
    w.i32(static_cast<std::int32_t>(object.groups.size()));
    const auto groupBytes = Gp4Layout::groupBytes(object.groupFormat);
    for (const auto& group : object.groups) {
        w.i32(group.firstFace);
        w.i32(group.faceCount);
        w.i32(group.material);
        w.fill(4);
        w.i32(group.texture);
        w.fill(groupBytes - 20);
    }
    w.fill(12);
    w.i32(records);
    for (int k = 0; k < records; ++k) {
        w.fill(4);
        // The record lengths cycle 0, 1, 2, 0, …, so 4 records take 8, 12, 16 and 8 bytes.
        const int n = k % 3;
        w.i32(n);
        w.fill(4 * std::size_t(n));
    }
}

} // namespace

Bytes writeGp4Model(const Gp4Model& model, const Gp4Filler& filler) {
    if (model.version < 0 || model.version > 9)
        throw std::invalid_argument("a model version is one digit");
    const Gp4Layout layout{model.version};
    Writer w;

    // 13 characters of text put the version digit at byte 13, where the parser looks for it.
    w.out.assign(kHeaderText, kHeaderText + 13);
    w.out.push_back(static_cast<std::uint8_t>('0' + model.version));
    w.string(model.name);
    if (layout.hasVersion7Blocks())
        w.fill(4);

    // The object count comes before the 12 filler bytes and the material count, as the parser
    // expects.
    w.i32(static_cast<std::int32_t>(model.objects.size()));
    w.fill(12);
    w.i32(static_cast<std::int32_t>(model.materialNames.size()));
    for (std::size_t i = 0; i < model.materialNames.size(); ++i) {
        // Writes the index into the 4-byte slot the parser skips.
        w.i32(static_cast<std::int32_t>(i));
        w.string(model.materialNames[i]);
        w.fill(layout.materialRecordBytes());
    }

    if (layout.hasVersion7Blocks()) {
        const int n = checkedCount(filler.version7Records);
        w.blockHeader(n);
        w.fill(80 * std::size_t(n));
    }
    if (layout.hasNamedRecords()) {
        const int n = checkedCount(filler.namedRecords);
        w.blockHeader(n);
        for (int i = 0; i < n; ++i) {
            w.i32(i);
            w.string("record " + std::to_string(i));
            w.fill(72);
        }
    }

    w.blockHeader(static_cast<std::int32_t>(model.textureNames.size()));
    for (const auto& name : model.textureNames)
        w.string(name);

    // This block is written for every version, as the parser always reads it.
    const int post = checkedCount(filler.postTextureRecords);
    w.blockHeader(post);
    for (int i = 0; i < post; ++i) {
        w.string("record " + std::to_string(i));
        w.fill(64 + layout.postTextureRecordBytes());
    }

    const int records = checkedCount(filler.objectRecords);
    for (std::size_t i = 0; i < model.objects.size(); ++i)
        writeObject(w, model.objects[i], i == 0, records);
    return std::move(w.out);
}

} // namespace pitwright
