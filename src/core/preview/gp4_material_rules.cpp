/*
 * Reads meaning from texture, material and carshape names by fixed positions and suffixes.
 */
#include "preview/gp4_material_rules.h"

namespace pitwright {

std::string textureFileName(std::string_view textureName, std::string_view extension) {
    // A name shorter than three characters keeps none of them: "ab" with "tga" gives "tga".
    const auto keep = textureName.size() >= 3 ? textureName.size() - 3 : 0;
    return std::string(textureName.substr(0, keep)) + std::string(extension);
}

bool isTyreMaterial(std::string_view materialName) {
    // The length test keeps substr(10, 4) inside the name, so it never throws; it compares
    // characters 10 to 13 counting from zero.
    return materialName.size() >= 14 && materialName.substr(10, 4) == "Tyre";
}

bool isRimMaterial(std::string_view materialName) {
    return materialName.ends_with("Rim") || materialName.ends_with("kes");
}

std::string mainModelName(std::string_view carshape) {
    return std::string(kMainModelHead).append(carshape).append(kMainModelTail);
}

bool isTreadTexture(std::string_view textureName) {
    return textureName.find("michelin_tread_0_right_0") != std::string_view::npos;
}

} // namespace pitwright
