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

// A carshape's main model in the car archive, by short name:
// "car_" + carshape + "_car1_lod_0.gp4", the carshape spelled as given.
inline constexpr std::string_view kMainModelHead = "car_";
inline constexpr std::string_view kMainModelTail = "_car1_lod_0.gp4";
std::string mainModelName(std::string_view carshape);

} // namespace pitwright
