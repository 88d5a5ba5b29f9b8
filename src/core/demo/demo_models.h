// The car models and textures of the demo game's car archive: a body model
// per carshape, the shared helmet, cockpit, dashboard and wheel models, and
// placeholder texture entries the texture check looks for.
#pragma once

#include "io/file_io.h"

#include <string>
#include <utility>
#include <vector>

namespace pitwright::demo {

// The carshapes of the demo archive as their entry names spell them
// (lower case): the eleven of the game's default teams, then two of ours.
std::vector<std::string> demoCarshapeNames();

// The carshape whose cockpit texture "cp_<name>.tex" the demo archive lacks.
std::string demoCarshapeWithoutCockpitTexture();

// Archive entries ("cars\\..." names and their bytes) of every demo model and
// texture, in the order they go into the archive.
std::vector<std::pair<std::string, Bytes>> demoModelEntries();

// The texture names used by one demo model, as stored in it, e.g. for
// "car_ferrari_car1_lod_0.gp4"; empty for a name that is not a demo model.
std::vector<std::string> demoModelTextureNames(const std::string& modelFileName);

// The picture file names (".tga") of every texture of the demo models, each
// once, for the CamTextures folder.
std::vector<std::string> demoTextureNames();

} // namespace pitwright::demo
