// Builds the demo game's car models from simple solids: lofted sections,
// boxes, discs and rings, each face with its own flat normal.
#pragma once

#include "preview/gp4_model.h"

#include <vector>

namespace pitwright::demo {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

class MeshBuilder {
public:
    explicit MeshBuilder(std::int32_t groupFormat = 0);

    // Faces added from here on form a new group drawn with these indices
    // into the model's material and texture names.
    void beginGroup(std::int32_t material, std::int32_t texture);

    // A flat quad, turned so that its normal points away from inside.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside);
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside);
    // A surface through sections of equal point count; closed sections
    // join their last point to their first, and their ends are capped when
    // asked.
    void loft(const std::vector<std::vector<Vec3>>& sections, bool capFirst, bool capLast,
              bool closed = true);
    void box(Vec3 min, Vec3 max);
    // A flat ring about the x axis at x between radii inner and outer
    // (inner 0 gives a disc).
    void ring(float x, float inner, float outer, int segments, float insideX);
    // The band of a cylinder about the x axis from x0 to x1.
    void band(float x0, float x1, float radius, int segments);

    Gp4Object finish();

private:
    void emit(Vec3 a, Vec3 b, Vec3 c, std::array<float, 2> ta, std::array<float, 2> tb,
              std::array<float, 2> tc);

    Gp4Object m_object;
};

// A cross-section along the car: its position z, half width w and the
// heights of its bottom and top.
struct Station {
    float z, w, bottom, top;
};

// The cockpit: a tub lofted through sections of `points` + 1 points down
// one side, under and up the other, at the stations (group 0), and the two
// mirrors (group 1).
Gp4Object cockpitObject(const std::vector<Station>& stations, int points);

// A helmet: a sphere of radius r in bands x sectors quads, the shell
// (group 0) and the visor (group 1): bands firstVisorBand to lastVisorBand,
// visorSectors sectors either side of the front.
Gp4Object helmetObject(float r, int bands, int sectors, int firstVisorBand, int lastVisorBand,
                       int visorSectors);

// A rounded section of half width w between heights bottom and top at
// longitudinal position z.
std::vector<Vec3> roundedSection(float z, float w, float bottom, float top, int points);

} // namespace pitwright::demo
