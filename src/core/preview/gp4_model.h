// The game's .gp4 car model as the preview needs it: materials, texture
// names and per object the vertices, faces and textured groups, parsed from
// an archive entry's bytes with every count and index checked.
#pragma once

#include "io/file_error.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pitwright {

// Names and faces beyond these limits mark a damaged or hostile model.
inline constexpr std::size_t kGp4MaxStringLength = 99;
inline constexpr std::int32_t kGp4MaxFacesPerObject = 60000;

struct Gp4Vertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    std::array<float, 2> texCoord{}; // u, v

    bool operator==(const Gp4Vertex&) const = default;
};

// Three indices into the owning object's vertices, each checked on parsing.
using Gp4Face = std::array<std::int32_t, 3>;

// A run of faces drawn with one material and one texture.
struct Gp4Group {
    std::int32_t firstFace = 0;
    std::int32_t faceCount = 0;
    // Indices into the model's material and texture names. They are kept as
    // stored: an index outside its list means "none" (see the lookups below).
    std::int32_t material = 0;
    std::int32_t texture = 0;

    bool operator==(const Gp4Group&) const = default;
};

struct Gp4Object {
    // How the groups are stored (23: 20-byte groups, 39: 24 bytes, else 28).
    std::int32_t groupFormat = 0;
    // Extra 8-byte units after each vertex; they are read past.
    std::int32_t extraUnits = 0;
    std::vector<Gp4Vertex> vertices;
    std::vector<Gp4Face> faces;
    std::vector<Gp4Group> groups;

    bool operator==(const Gp4Object&) const = default;
};

struct Gp4Model {
    int version = 6; // the digit at byte 13 of the header
    std::string name;
    std::vector<std::string> materialNames;
    std::vector<std::string> textureNames;
    std::vector<Gp4Object> objects;

    // The group's material or texture name, or an empty text when its index
    // lies outside the list.
    const std::string& materialName(const Gp4Group& group) const;
    const std::string& textureName(const Gp4Group& group) const;

    bool operator==(const Gp4Model&) const = default;
};

// Byte sizes of the parts of a model that are read past; they depend only
// on the version digit.
struct Gp4Layout {
    int version;
    bool hasVersion7Blocks() const { return version == 7; }
    bool hasNamedRecords() const { return version > 4; }
    std::size_t materialRecordBytes() const; // fixed bytes after the name
    std::size_t postTextureRecordBytes() const { return version == 4 ? 76 : 80; }
    static std::size_t groupBytes(std::int32_t groupFormat);
};

// Parses a whole model from the start of entry. source names the entry in
// errors. Throws FileError for anything short, inconsistent or over a limit;
// nothing is returned from a bad model.
Gp4Model parseGp4Model(std::span<const std::uint8_t> entry, const std::string& source);

// Reads from the start of entry up to and including the texture-name list
// and returns the names in file order; the geometry is not looked at.
std::vector<std::string> readGp4TextureNames(std::span<const std::uint8_t> entry,
                                             const std::string& source);

} // namespace pitwright
