/*
 * Describes every model of the demo car archive in code and turns the models into archive entries.
 * demoModels builds one body model per carshape plus a helmet, a dashboard, a cockpit and two
 * wheel models, each from MeshBuilder solids with material and texture names added in pairs.
 * demoModelEntries writes each model with writeGp4Model and adds placeholder texture entries for
 * it. demoModels runs again on every call, so each public function rebuilds all the meshes.
 * Repeated entry or picture names are kept once, at their first appearance.
 */
#include "demo/demo_models.h"

#include "demo/demo_mesh.h"
#include "preview/gp4_material_rules.h"
#include "preview/gp4_model_writer.h"
#include "wad/car_archive.h"

#include <cmath>
#include <numbers>
#include <set>

namespace pitwright::demo {

namespace {

// Model coordinates are the game's: x across the car, y up, z forward, in
// the unit of the wheel positions (the wheels sit near z 1.14 and -1.81,
// their centres at y -0.23; the track is at y -0.55).

struct DemoModel {
    std::string fileName;
    Gp4Model model;
};

// Shifts each rounded section sideways by x; the sidepods use this to sit left and right of the
// centre line.
std::vector<std::vector<Vec3>> sections(const std::vector<Station>& stations, float x, int points) {
    std::vector<std::vector<Vec3>> out;
    for (const auto& s : stations) {
        auto section = roundedSection(s.z, s.w, s.bottom, s.top, points);
        for (auto& p : section)
            p.x += x;
        out.push_back(std::move(section));
    }
    return out;
}

// Material i and texture i are pushed together, so one group index names both its material and its
// texture.
void addNames(Gp4Model& m, const std::vector<std::pair<std::string, std::string>>& parts) {
    for (const auto& [material, texture] : parts) {
        m.materialNames.push_back(material);
        m.textureNames.push_back(texture);
    }
}

// A car body of about five hundred triangles in five textured groups; the
// variant changes the nose and sidepods a little so the carshapes differ.
Gp4Model carModel(const std::string& shape, int variant) {
    Gp4Model m;
    m.version = 6;
    m.name = "car_" + shape;
    // Five pairs, indices 0 to 4, one for each group below; for example, "ferrari_body" goes with
    // "ferrari_body.tga".
    for (const char* part : {"body", "sidepods", "engine", "wings", "floor"})
        addNames(m, {{shape + "_" + part, shape + "_" + part + ".tga"}});

    // For example, variant 5 gives drop 0.03 × (5 % 3) = 0.06 and pod 0.19 + 0.015 × (5 % 4) =
    // 0.205.
    const float drop = 0.03f * static_cast<float>(variant % 3);
    const float pod = 0.19f + 0.015f * static_cast<float>(variant % 4);

    MeshBuilder body(0);
    body.beginGroup(0, 0);
    // The nose and cockpit section runs through eight stations of 12 points, capped at the nose
    // only; its open end meets the engine cover, which starts at the same station, z -0.9.
    body.loft(sections({{2.25f, 0.05f, -0.38f - drop, -0.30f - drop},
                        {1.9f, 0.10f, -0.42f - drop, -0.22f - drop / 2},
                        {1.4f, 0.16f, -0.45f, -0.12f},
                        {0.9f, 0.22f, -0.48f, -0.02f},
                        {0.4f, 0.28f, -0.50f, 0.05f},
                        {-0.1f, 0.30f, -0.50f, 0.08f},
                        {-0.5f, 0.30f, -0.50f, 0.12f},
                        {-0.9f, 0.28f, -0.50f, 0.30f}},
                       0, 12),
              true, false);
    body.beginGroup(1, 1);
    // The sidepods sit at x ±0.55 and are capped at both ends.
    for (float side : {-1.0f, 1.0f})
        body.loft(sections({{0.45f, pod * 0.6f, -0.50f, -0.22f},
                            {0.30f, pod, -0.50f, -0.12f},
                            {-0.60f, pod * 0.85f, -0.50f, -0.20f},
                            {-1.30f, 0.08f, -0.50f, -0.40f}},
                           side * 0.55f, 8),
                  true, true);
    body.beginGroup(2, 2);
    // The engine cover continues from z -0.9 back to -2.1 and is capped at the rear only.
    body.loft(sections({{-0.9f, 0.28f, -0.50f, 0.30f},
                        {-1.3f, 0.26f, -0.50f, 0.22f},
                        {-1.7f, 0.20f, -0.50f, 0.08f},
                        {-2.1f, 0.12f, -0.45f, -0.10f}},
                       0, 12),
              false, true);

    // Wings and floor form a second object: the front wing with its two end plates, then the rear
    // wing's two elements and end plates.
    MeshBuilder wings(23);
    wings.beginGroup(3, 3);
    wings.box({-0.80f, -0.52f, 1.90f}, {0.80f, -0.48f, 2.25f});
    wings.box({-0.82f, -0.53f, 1.85f}, {-0.80f, -0.38f, 2.30f});
    wings.box({0.80f, -0.53f, 1.85f}, {0.82f, -0.38f, 2.30f});
    wings.box({-0.45f, 0.22f, -2.45f}, {0.45f, 0.26f, -2.15f});
    wings.box({-0.45f, 0.00f, -2.40f}, {0.45f, 0.03f, -2.25f});
    wings.box({-0.47f, -0.20f, -2.50f}, {-0.45f, 0.30f, -2.10f});
    wings.box({0.45f, -0.20f, -2.50f}, {0.47f, 0.30f, -2.10f});
    wings.beginGroup(4, 4);
    // The floor is one thin slab under the car from z -2.0 to 1.0.
    wings.box({-0.50f, -0.53f, -2.00f}, {0.50f, -0.51f, 1.00f});

    m.objects = {body.finish(), wings.finish()};
    return m;
}

// Names the wheel drawing recognises: "<part>_Tyre" and "<part>Tyre" have
// "Tyre" at characters 11 to 14, rims end in "Rim", brakes in "kes", and the
// tread texture carries the tread name.
Gp4Model wheelModel(bool rear) {
    Gp4Model m;
    m.version = 4;
    m.name = rear ? "car_wheel_rear" : "car_wheel_front";
    const std::string part = rear ? "WheelRear_" : "WheelFront";
    addNames(m, {{part + "Tyre", "wheel_sidewall.tga"},
                 {part + "Tread", "wheel_michelin_tread_0_right_0.tga"},
                 {part + "Rim", "wheel_rim.tga"},
                 {part + "Brakes", "wheel_brakes.tga"}});
    // The rear tyre is 0.38 wide with radius 0.33, the front one 0.30 wide with radius 0.31; both
    // rims have radius 0.22.
    const float radius = rear ? 0.33f : 0.31f;
    const float half = rear ? 0.19f : 0.15f;
    const float rim = 0.22f;

    MeshBuilder w(39);
    w.beginGroup(0, 0);
    // Sidewalls run from the rim to the tyre radius at x = ±half; with insideX 0, each faces
    // outwards.
    w.ring(half, rim, radius, 16, 0);
    w.ring(-half, rim, radius, 16, 0);
    w.beginGroup(1, 1);
    w.band(-half, half, radius, 16);
    w.beginGroup(2, 2);
    // The rim faces sit 0.03 inside the sidewalls, from radius 0.08 to 0.22.
    w.ring(half - 0.03f, 0.08f, rim, 16, 0);
    w.ring(-(half - 0.03f), 0.08f, rim, 16, 0);
    w.beginGroup(3, 3);
    // The brake discs have radius 0.12 and sit 0.06 inside the sidewalls.
    w.ring(half - 0.06f, 0, 0.12f, 12, 0);
    w.ring(-(half - 0.06f), 0, 0.12f, 12, 0);
    m.objects = {w.finish()};
    return m;
}

Gp4Model helmetModel() {
    Gp4Model m;
    m.version = 7;
    m.name = "car_helmet";
    addNames(m, {{"HelmetShell", "helmet_shell.tga"}, {"HelmetVisor", "helmet_visor.tga"}});
    // The visor: the two bands just above the middle, facing forward.
    m.objects = {helmetObject(0.13f, 8, 12, 4, 5, 1)};
    return m;
}

// The tub around the driver, open at the top, with two mirrors.
Gp4Model cockpitModel() {
    Gp4Model m;
    m.version = 5;
    m.name = "car_cockpit";
    addNames(m, {{"CockpitTub", "cockpit_tub.tga"}, {"CockpitMirror", "cockpit_mirror.tga"}});
    // Five stations from z -0.6 to 1.8, each section with 9 points.
    m.objects = {cockpitObject({{-0.6f, 0.30f, -0.50f, 0.10f},
                                {0.0f, 0.29f, -0.50f, 0.08f},
                                {0.6f, 0.26f, -0.49f, 0.04f},
                                {1.2f, 0.20f, -0.46f, -0.06f},
                                {1.8f, 0.12f, -0.42f, -0.18f}},
                               8)};
    return m;
}

// A curved panel facing the driver.
Gp4Model dashboardModel() {
    Gp4Model m;
    m.version = 6;
    m.name = "cockpit_dash";
    addNames(m, {{"Dashboard", "cockpit_dash.tga"}});
    MeshBuilder d(0);
    d.beginGroup(0, 0);
    const int steps = 6;
    auto at = [&](int i, float y) {
        // Angles run from -π/3 at i = 0 to π/3 at i = 6, on a circle of radius 0.25 centred at z
        // -0.25, so the middle step passes through the origin; every quad is turned away from (0,
        // 0, 1).
        const double a = std::numbers::pi / 3 * (2.0 * i / steps - 1);
        return Vec3{0.25f * static_cast<float>(std::sin(a)), y,
                    0.25f * static_cast<float>(std::cos(a)) - 0.25f};
    };
    for (int i = 0; i < steps; ++i)
        d.quad(at(i, -0.04f), at(i + 1, -0.04f), at(i + 1, 0.04f), at(i, 0.04f), {0, 0, 1});
    m.objects = {d.finish()};
    return m;
}

std::vector<DemoModel> demoModels() {
    std::vector<DemoModel> models;
    // A shape's index in the list is its variant.
    const auto shapes = demoCarshapeNames();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        models.push_back({mainModelName(shapes[i]), carModel(shapes[i], static_cast<int>(i))});
    models.push_back({"car_helmet_00.gp4", helmetModel()});
    models.push_back({"cockpit_dash.gp4", dashboardModel()});
    models.push_back({"car_cockpit_00.gp4", cockpitModel()});
    models.push_back({"car_wheel_rear_lod_0.gp4", wheelModel(true)});
    models.push_back({"car_wheel_front_lod_0.gp4", wheelModel(false)});
    return models;
}

// The editor never decodes archive textures, so a few recognisable bytes do.
Bytes placeholderTexture(const std::string& name) {
    // The bytes are plain text naming the entry.
    const std::string text = "Pitwright placeholder texture " + name;
    return Bytes(text.begin(), text.end());
}

} // namespace

std::vector<std::string> demoCarshapeNames() {
    return {"ferrari", "mclaren", "williams", "benetton", "bar",    "jordan", "arrows",
            "sauber",  "jaguar",  "minardi",  "prost",    "falcon", "tempest"};
}

std::string demoCarshapeWithoutCockpitTexture() {
    return "prost";
}

std::vector<std::pair<std::string, Bytes>> demoModelEntries() {
    std::vector<std::pair<std::string, Bytes>> entries;
    std::set<std::string> added;
    // Insert fails on a repeated name, so a texture shared by several models, such as the wheel
    // sidewall, goes in only once; the set holds names without the "cars\\" prefix.
    auto add = [&](const std::string& name, Bytes bytes) {
        if (added.insert(name).second)
            entries.emplace_back("cars\\" + name, std::move(bytes));
    };
    const auto shapes = demoCarshapeNames();
    for (const auto& [fileName, model] : demoModels()) {
        add(fileName, writeGp4Model(model));
        for (const auto& texture : model.textureNames) {
            const auto tex = textureFileName(texture, "tex");
            add(tex, placeholderTexture(tex));
            add("hi_" + tex, placeholderTexture("hi_" + tex));
        }
        // Only body models match mainModelName(shape), and the one carshape
        // demoCarshapeWithoutCockpitTexture names gets no cockpit texture.
        for (const auto& shape : shapes)
            if (fileName == mainModelName(shape) && shape != demoCarshapeWithoutCockpitTexture())
                add(cockpitTextureName(shape), placeholderTexture(cockpitTextureName(shape)));
    }
    return entries;
}

std::vector<std::string> demoModelTextureNames(const std::string& modelFileName) {
    // A linear search that rebuilds every model each time it is called.
    for (const auto& [fileName, model] : demoModels())
        if (fileName == modelFileName)
            return model.textureNames;
    return {};
}

std::vector<std::string> demoTextureNames() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& [fileName, model] : demoModels())
        for (const auto& texture : model.textureNames) {
            // Picture names follow model order, each kept only where it first appears.
            auto tga = textureFileName(texture, "tga");
            if (seen.insert(tga).second)
                names.push_back(std::move(tga));
        }
    return names;
}

} // namespace pitwright::demo
