// How a model's texture and material names are read: the picture or archive
// file that stands for a texture, and the wheel parts told by their names.
#pragma once

#include <string>
#include <string_view>

namespace pitwright {

// The texture name with its last three characters (its extension) replaced:
// "body.tex" with "tga" gives "body.tga". A name shorter than three
// characters loses all of them.
std::string textureFileName(std::string_view textureName, std::string_view extension);

// A wheel group drawn with the team's tyre sidewall: characters 11 to 14
// (counting from 1) of its material name are "Tyre".
bool isTyreMaterial(std::string_view materialName);
// A wheel group drawn in the team's rim colour: its material name ends in
// "Rim" or "kes" (brakes), letter case counting.
bool isRimMaterial(std::string_view materialName);
// A wheel group drawn with the tread picture.
bool isTreadTexture(std::string_view textureName);

} // namespace pitwright
