// A car of the size the game's own cars have, for measuring the preview: a
// body of about 20,000 triangles in 16 textured groups, each texture 512 x 512
// at 32 bits, and wheels, helmet and cockpit of a real car's detail.
#pragma once

#include "io/file_io.h"

#include <string>
#include <utility>
#include <vector>

namespace pitwright::demo {

struct FullSizeCar {
    // Model file names as the preview asks for them ("car_<shape>_car1_lod_0.gp4",
    // "car_helmet_00.gp4" ...) with their bytes.
    std::vector<std::pair<std::string, Bytes>> models;
    // Picture file names for the CamTextures folder with their TGA bytes.
    std::vector<std::pair<std::string, Bytes>> pictures;
    std::size_t bodyTriangles = 0;
};

FullSizeCar fullSizeCar(const std::string& carshape);

} // namespace pitwright::demo
