// Car models compiled into display lists: the list places of the scene, the
// look a model takes (team colours, tyre brand, cockpit view), and the
// compile of a parsed model with its CamTextures pictures.
#pragma once

#include "io/file_io.h"
#include "preview/gl.h"
#include "preview/gp4_model.h"
#include "preview/textures.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pitwright {

// Offsets from the list base of the lists the scene uses.
namespace place {
inline constexpr int kLandscape = 3;
inline constexpr int kExternalWheelPlate = 4;
inline constexpr int kHelmet = 5;
inline constexpr int kCockpitWheelPlate = 7;
inline constexpr int kDashboard = 8;
inline constexpr int kBody = 10;
inline constexpr int kShadow = 12;
inline constexpr int kRearWheel = 14;
inline constexpr int kFrontWheel = 15;
inline constexpr int kListCount = 20;
} // namespace place

inline constexpr const char* kHelmetModel = "car_helmet_00.gp4";
inline constexpr const char* kDashboardModel = "cockpit_dash.gp4";
inline constexpr const char* kCockpitModel = "car_cockpit_00.gp4";
inline constexpr const char* kRearWheelModel = "car_wheel_rear_lod_0.gp4";
inline constexpr const char* kFrontWheelModel = "car_wheel_front_lod_0.gp4";

// What a compile takes from the previewed team and the view; it is baked
// into the list, so a change shows once the model is compiled again.
struct ModelLook {
    std::array<float, 4> rimColour{0, 0, 0, 1};
    std::array<float, 4> armColour{0, 0, 0, 1};
    int tyreBrand = 0;
    bool cockpitView = false;
};

// A model texture as the compile uses it.
struct ModelTexture {
    std::uint32_t texture = 0; // 0: drawn untextured
    bool flip = false;         // v is drawn as 1 - v
    bool plainExists = false;  // CamTextures holds the plain name: drawn white
};

// Finds each texture's picture in the CamTextures folder (hi_ first) and
// uploads it through the cache.
std::vector<ModelTexture> loadModelTextures(const Gp4Model& model, const fs::path& camTexturesDir,
                                            TextureCache& cache);

// Compiles the model into list `list` for the given place.
void compileModel(Gl& gl, std::uint32_t list, int modelPlace, const Gp4Model& model,
                  const std::vector<ModelTexture>& textures, const TextureSet& set,
                  const ModelLook& look);

// A model's bytes from the car archive, or why there are none.
struct ModelEntry {
    enum class Status { Found, NoArchive, NoEntry };
    Status status = Status::NoEntry;
    Bytes bytes;
    std::string message; // NoArchive: what the user is told right after an import
};
// Looks a model file name up (letter case ignored). May throw FileError.
using ModelReader = std::function<ModelEntry(const std::string& fileName)>;

} // namespace pitwright
