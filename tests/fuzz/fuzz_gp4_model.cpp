// Feeds arbitrary bytes to the car model parser. A model it accepts must keep
// every promise later code relies on, and must survive a write and re-parse.
#include "preview/gp4_model.h"
#include "preview/gp4_model_writer.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace pitwright;

namespace {

// Aborts rather than throwing, so libFuzzer records the input as a crash. The surrounding catch
// blocks only swallow FileError, so a failed promise is never mistaken for a refused file.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// A model the parser accepts must keep all names within kGp4MaxStringLength and at most
// kGp4MaxFacesPerObject faces per object. Every face corner must index an existing vertex.
void checkModel(const Gp4Model& m) {
    check(m.name.size() <= kGp4MaxStringLength);
    for (const auto& name : m.materialNames)
        check(name.size() <= kGp4MaxStringLength);
    for (const auto& name : m.textureNames)
        check(name.size() <= kGp4MaxStringLength);
    for (const auto& object : m.objects) {
        check(object.faces.size() <= static_cast<std::size_t>(kGp4MaxFacesPerObject));
        for (const auto& face : object.faces)
            for (auto v : face)
                check(v >= 0 && static_cast<std::size_t>(v) < object.vertices.size());
        // Both ends are widened to size_t before adding, so huge counts cannot overflow. For
        // example, firstFace 3 with faceCount 2 needs at least 5 faces.
        for (const auto& g : object.groups)
            check(g.firstFace >= 0 && g.faceCount >= 0 &&
                  static_cast<std::size_t>(g.firstFace) + static_cast<std::size_t>(g.faceCount) <=
                      object.faces.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::optional<std::vector<std::string>> names;
    try {
        // If the name reader throws, names stays empty, and any model that parses afterwards fails
        // the check below.
        names = readGp4TextureNames(bytes, "fuzz.gp4");
    } catch (const FileError&) {
    }
    try {
        const Gp4Model model = parseGp4Model(bytes, "fuzz.gp4");
        checkModel(model);
        check(names && *names == model.textureNames);
        const Bytes written = writeGp4Model(model);
        // Two writes are compared, not the input, so only the written form has to be stable.
        check(writeGp4Model(parseGp4Model(written, "rewritten.gp4")) == written);
    } catch (const FileError&) {
    }
    return 0;
}
