/*
 * Builds the demo game's full-size car: a body lofted from a fixed outline in sixteen slices, two
 * wheels, a helmet and a cockpit, each written out as GP4 model bytes, plus one 512-pixel TGA
 * picture per body slice. outlineAt interpolates the outline and feeds both the body and the
 * cockpit. The body's per-slice texture names and the picture names are built from the same
 * carshape and slice numbers, so the pictures line up with the model's texture list.
 */
#include "demo/demo_full_car.h"

#include "demo/demo_mesh.h"
#include "preview/camtextures.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model_writer.h"
#include "preview/picture_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pitwright::demo {

namespace {

// Each slice has one material, one texture and one picture; bodyModel and fullSizeCar both loop
// over this count.
constexpr int kBodyGroups = 16;
// bodyPicture centres its label at 256, half of this.
constexpr int kTextureSize = 512;

// The body's outline from nose to gearbox, as the demo car has it.
constexpr std::array<Station, 11> kOutline = {{{2.25f, 0.05f, -0.38f, -0.30f},
                                               {1.9f, 0.10f, -0.42f, -0.22f},
                                               {1.4f, 0.16f, -0.45f, -0.12f},
                                               {0.9f, 0.22f, -0.48f, -0.02f},
                                               {0.4f, 0.28f, -0.50f, 0.05f},
                                               {-0.1f, 0.30f, -0.50f, 0.08f},
                                               {-0.5f, 0.30f, -0.50f, 0.12f},
                                               {-0.9f, 0.28f, -0.50f, 0.30f},
                                               {-1.3f, 0.26f, -0.50f, 0.22f},
                                               {-1.7f, 0.20f, -0.50f, 0.08f},
                                               {-2.1f, 0.12f, -0.45f, -0.10f}}};

// Stations run from the nose (largest z) to the gearbox, so a z between two of them is
// interpolated linearly. For example, z = 2.0 lies between 2.25 and 1.9 with t ≈ 0.714, giving w ≈
// 0.086.
Station outlineAt(float z) {
    for (std::size_t i = 1; i < kOutline.size(); ++i) {
        const Station& a = kOutline[i - 1];
        const Station& b = kOutline[i];
        if (z <= a.z && z >= b.z) {
            const float t = (a.z - z) / (a.z - b.z);
            return {z, a.w + (b.w - a.w) * t, a.bottom + (b.bottom - a.bottom) * t,
                    a.top + (b.top - a.top) * t};
        }
    }
    // Outside the outline the end station is returned whole, its own z included, not the z that
    // was asked for.
    return z > kOutline.front().z ? kOutline.front() : kOutline.back();
}

// Sixteen slices of the body, each lofted through many fine sections: the
// detail of a real car's main model rather than the demo's few hundred faces.
Gp4Model bodyModel(const std::string& shape) {
    Gp4Model m;
    m.version = 6;
    m.name = "car_" + shape;
    for (int g = 0; g < kBodyGroups; ++g) {
        const std::string part = shape + "_part" + std::to_string(g);
        m.materialNames.push_back(part);
        m.textureNames.push_back(part + ".tga");
    }
    const int sectionsPerGroup = 26, points = 24;
    const float front = kOutline.front().z, back = kOutline.back().z;
    MeshBuilder body(0);
    for (int g = 0; g < kBodyGroups; ++g) {
        body.beginGroup(g, g);
        std::vector<std::vector<Vec3>> sections;
        for (int s = 0; s < sectionsPerGroup; ++s) {
            // t runs over the whole body. The last section of slice g (s = 25) and the first
            // section of slice g + 1 both give (g + 1) / 16, so adjacent slices share a section
            // and meet without a gap.
            const float t = (static_cast<float>(g) +
                             static_cast<float>(s) / static_cast<float>(sectionsPerGroup - 1)) /
                            kBodyGroups;
            // z runs from 2.25 at t = 0 to -2.1 at t = 1.
            const Station st = outlineAt(front + (back - front) * t);
            sections.push_back(roundedSection(st.z, st.w, st.bottom, st.top, points));
        }
        // The two flags are true only for the first and the last slice, the body's two ends.
        body.loft(sections, g == 0, g == kBodyGroups - 1);
    }
    m.objects = {body.finish()};
    return m;
}

Gp4Model wheel(bool rear) {
    Gp4Model m;
    m.version = 4;
    m.name = rear ? "car_wheel_rear" : "car_wheel_front";
    const std::string part = rear ? "WheelRear_" : "WheelFront";
    m.materialNames = {part + "Tyre", part + "Tread", part + "Rim", part + "Brakes"};
    m.textureNames = {"wheel_sidewall.tga", "wheel_michelin_tread_0_right_0.tga", "wheel_rim.tga",
                      "wheel_brakes.tga"};
    const float radius = rear ? 0.33f : 0.31f, half = rear ? 0.19f : 0.15f, rim = 0.22f;
    const int segments = 96;
    MeshBuilder w(39);
    w.beginGroup(0, 0);
    // Four steps of (radius - rim) / 4 run from rim toward radius, with a ring on each face at
    // ±half; std::min keeps each ring's outer edge within radius.
    for (float r = rim; r < radius; r += (radius - rim) / 4) {
        w.ring(half, r, std::min(radius, r + (radius - rim) / 4), segments, 0);
        w.ring(-half, r, std::min(radius, r + (radius - rim) / 4), segments, 0);
    }
    w.beginGroup(1, 1);
    // The tread is eight bands across the width; for the front wheel each band is 0.0375 wide,
    // spanning -0.15 to 0.15.
    for (int k = 0; k < 8; ++k)
        w.band(-half + 2 * half * k / 8, -half + 2 * half * (k + 1) / 8, radius, segments);
    w.beginGroup(2, 2);
    // The rim faces reach from 0.08 out to rim, set 0.03 inside each side.
    w.ring(half - 0.03f, 0.08f, rim, segments, 0);
    w.ring(-(half - 0.03f), 0.08f, rim, segments, 0);
    w.beginGroup(3, 3);
    // The brakes fill a disc out to 0.12, set 0.06 inside each side, with half as many segments.
    w.ring(half - 0.06f, 0, 0.12f, segments / 2, 0);
    w.ring(-(half - 0.06f), 0, 0.12f, segments / 2, 0);
    m.objects = {w.finish()};
    return m;
}

Gp4Model helmet() {
    Gp4Model m;
    m.version = 7;
    m.name = "car_helmet";
    m.materialNames = {"HelmetShell", "HelmetVisor"};
    m.textureNames = {"helmet_shell.tga", "helmet_visor.tga"};
    m.objects = {helmetObject(0.13f, 24, 36, 12, 15, 4)};
    return m;
}

Gp4Model cockpit() {
    Gp4Model m;
    m.version = 5;
    m.name = "car_cockpit";
    m.materialNames = {"CockpitTub", "CockpitMirror"};
    m.textureNames = {"cockpit_tub.tga", "cockpit_mirror.tga"};
    // The demo cockpit's shape, through the body's own outline in fine steps.
    std::vector<Station> stations;
    // 25 stations run from z = -0.6 to 1.8 in steps of 0.1, all within the outline, so none is
    // clamped.
    for (int i = 0; i <= 24; ++i)
        stations.push_back(outlineAt(-0.6f + 2.4f * static_cast<float>(i) / 24));
    m.objects = {cockpitObject(stations, 32)};
    return m;
}

// A 512 x 512 picture at 32 bits: checks in a colour of the part's own, its
// number written large.
Bytes bodyPicture(int part) {
    // Each part's colour steps with its number; for parts 0 to 15 every channel stays within a
    // byte. For example, part 15 gives (235, 65, 195).
    const Colour main{static_cast<std::uint8_t>(40 + 13 * part),
                      static_cast<std::uint8_t>(200 - 9 * part),
                      static_cast<std::uint8_t>(90 + 7 * part), 255};
    const Colour dim{static_cast<std::uint8_t>(main.r / 2), static_cast<std::uint8_t>(main.g / 2),
                     static_cast<std::uint8_t>(main.b / 2), 255};
    Picture p = makePicture(kTextureSize, kTextureSize, PixelFormat::Rgba, main);
    drawChecks(p, 32, main, dim);
    const std::string label = std::to_string(part);
    drawBlockText(p, 256 - blockTextWidth(label, 24) / 2, 196, label, 24, {245, 245, 245, 255});
    return encodeTga(flippedRows(p), {true, true});
}

} // namespace

FullSizeCar fullSizeCar(const std::string& carshape) {
    FullSizeCar car;
    const Gp4Model body = bodyModel(carshape);
    for (const Gp4Object& o : body.objects)
        car.bodyTriangles += o.faces.size();
    car.models = {{mainModelName(carshape), writeGp4Model(body)},
                  {"car_helmet_00.gp4", writeGp4Model(helmet())},
                  {"car_cockpit_00.gp4", writeGp4Model(cockpit())},
                  {"car_wheel_rear_lod_0.gp4", writeGp4Model(wheel(true))},
                  {"car_wheel_front_lod_0.gp4", writeGp4Model(wheel(false))}};
    // Picture names come from the same carshape + "_partN.tga" names that the body model lists as
    // textures, passed through camTextureBaseName.
    for (int g = 0; g < kBodyGroups; ++g)
        car.pictures.emplace_back(
            camTextureBaseName(carshape + "_part" + std::to_string(g) + ".tga"), bodyPicture(g));
    return car;
}

} // namespace pitwright::demo
