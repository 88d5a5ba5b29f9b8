/*
 * Builds flat-shaded triangle meshes for the demo models. MeshBuilder collects vertices, faces and
 * face groups into one Gp4Object. Its shape helpers loft, box, ring and band all come down to quad
 * and triangle, which turn a face away from a given inside point and pass it to emit. emit gives
 * every triangle three vertices of its own carrying the face normal, so no vertex is shared.
 * beginGroup must come before the first face, because emit raises the last group's count. The free
 * functions build the cockpit tub, the helmet sphere and rounded cross-sections on top of the
 * builder.
 */
#include "demo/demo_mesh.h"

#include <cmath>
#include <numbers>

namespace pitwright::demo {

namespace {

Vec3 sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// An empty list divides by zero, so every caller passes at least one point.
Vec3 centre(const std::vector<Vec3>& points) {
    Vec3 c;
    for (auto p : points) {
        c.x += p.x;
        c.y += p.y;
        c.z += p.z;
    }
    const float n = static_cast<float>(points.size());
    return {c.x / n, c.y / n, c.z / n};
}

// Signed power that keeps the sign: rounds a circle towards a rectangle.
float squarish(float v) {
    // With exponent 0.6, a cosine of 0.5 becomes about 0.66, pushing points of a circle out
    // towards a square's edges, while 0, 1 and -1 stay as they are.
    return std::copysign(std::pow(std::abs(v), 0.6f), v);
}

} // namespace

MeshBuilder::MeshBuilder(std::int32_t groupFormat) {
    m_object.groupFormat = groupFormat;
}

void MeshBuilder::beginGroup(std::int32_t material, std::int32_t texture) {
    // A group records the index of its first face and a count of 0 that emit raises; faces are
    // only appended, so each group covers one contiguous run.
    const auto first = static_cast<std::int32_t>(m_object.faces.size());
    m_object.groups.push_back({first, 0, material, texture});
}

void MeshBuilder::emit(Vec3 a, Vec3 b, Vec3 c, std::array<float, 2> ta, std::array<float, 2> tb,
                       std::array<float, 2> tc) {
    // The normal follows the winding a, b, c by the right-hand rule, so reordering the corners
    // flips it.
    Vec3 n = cross(sub(b, a), sub(c, a));
    const float length = std::sqrt(dot(n, n));
    // A sliver (a quad corner at a pole) adds nothing and has no normal.
    if (length < 1e-8f)
        return;
    n = {n.x / length, n.y / length, n.z / length};
    // This face's vertex indices start at the current vertex count, because its three vertices are
    // appended next.
    const auto base = static_cast<std::int32_t>(m_object.vertices.size());
    for (auto [p, t] : {std::pair{a, ta}, std::pair{b, tb}, std::pair{c, tc}})
        m_object.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, t});
    m_object.faces.push_back({base, base + 1, base + 2});
    ++m_object.groups.back().faceCount;
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) {
    // A negative dot product means the winding normal points back towards inside; swapping b and c
    // reverses the winding.
    if (dot(cross(sub(b, a), sub(c, a)), sub(a, inside)) < 0)
        std::swap(b, c);
    // Every triangle gets the same texture coordinates: (0,0), (1,0) and (0.5,1).
    emit(a, b, c, {0, 0}, {1, 0}, {0.5f, 1});
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside) {
    const Vec3 mid = centre({a, b, c, d});
    // Swapping a with d and b with c gives the order d, c, b, a: the same quad wound the other
    // way.
    if (dot(cross(sub(b, a), sub(c, a)), sub(mid, inside)) < 0) {
        std::swap(a, d);
        std::swap(b, c);
    }
    // The quad is split along the diagonal a to c, and its corners map onto the unit texture
    // square.
    emit(a, b, c, {0, 0}, {1, 0}, {1, 1});
    emit(a, c, d, {0, 0}, {1, 1}, {0, 1});
}

void MeshBuilder::loft(const std::vector<std::vector<Vec3>>& sections, bool capFirst, bool capLast,
                       bool closed) {
    std::vector<Vec3> all;
    for (const auto& s : sections)
        all.insert(all.end(), s.begin(), s.end());
    // The caps face away from the centre of all points together; the side quads use the axis point
    // of their own pair of sections instead.
    const Vec3 inside = centre(all);
    for (std::size_t s = 0; s + 1 < sections.size(); ++s) {
        const auto& p = sections[s];
        const auto& q = sections[s + 1];
        // Each quad is turned outwards about the axis through both sections.
        const Vec3 axis = centre({centre(p), centre(q)});
        // An open section skips the edge from its last point back to its first; for example, 9
        // points give 8 quads per pair when open and 9 when closed. Each section needs at least
        // one point.
        const std::size_t edges = closed ? p.size() : p.size() - 1;
        for (std::size_t i = 0; i < edges; ++i) {
            // j wraps to 0 only on the closing edge of a closed section.
            const std::size_t j = (i + 1) % p.size();
            quad(p[i], p[j], q[j], q[i], axis);
        }
    }
    // A cap is a fan of triangles from the section's centre, one per edge, and it includes the
    // closing edge even for open sections.
    auto cap = [&](const std::vector<Vec3>& s) {
        const Vec3 c = centre(s);
        for (std::size_t i = 0; i < s.size(); ++i)
            triangle(c, s[i], s[(i + 1) % s.size()], inside);
    };
    if (capFirst)
        cap(sections.front());
    if (capLast)
        cap(sections.back());
}

void MeshBuilder::box(Vec3 lo, Vec3 hi) {
    // Every side is turned away from the box's centre.
    const Vec3 in = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                       {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
    for (const auto& s : sides)
        quad(p[s[0]], p[s[1]], p[s[2]], p[s[3]], in);
}

void MeshBuilder::ring(float x, float inner, float outer, int segments, float insideX) {
    // The inside point lies on the axis at insideX, so a ring's face points towards +x when x is
    // above insideX; at x equal to insideX the dot product is 0 and the winding is kept.
    const Vec3 inside{insideX, 0, 0};
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / segments;
        const double a1 = 2 * std::numbers::pi * (i + 1) / segments;
        auto at = [&](double a, float r) {
            return Vec3{x, r * static_cast<float>(std::cos(a)),
                        r * static_cast<float>(std::sin(a))};
        };
        // An inner radius of 0 or less gives a disc: a fan of triangles around the axis point at
        // x.
        if (inner <= 0)
            triangle({x, 0, 0}, at(a0, outer), at(a1, outer), inside);
        else
            quad(at(a0, inner), at(a0, outer), at(a1, outer), at(a1, inner), inside);
    }
}

void MeshBuilder::band(float x0, float x1, float radius, int segments) {
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * std::numbers::pi * i / segments;
        const double a1 = 2 * std::numbers::pi * (i + 1) / segments;
        auto at = [&](float x, double a) {
            return Vec3{x, radius * static_cast<float>(std::cos(a)),
                        radius * static_cast<float>(std::sin(a))};
        };
        const float mid = (x0 + x1) / 2;
        // The inside point is on the axis at the band's middle, so every quad faces away from the
        // axis.
        quad(at(x0, a0), at(x1, a0), at(x1, a1), at(x0, a1), {mid, 0, 0});
    }
}

Gp4Object MeshBuilder::finish() {
    return std::move(m_object);
}

std::vector<Vec3> roundedSection(float z, float w, float bottom, float top, int points) {
    std::vector<Vec3> section;
    const float mid = (bottom + top) / 2;
    const float half = (top - bottom) / 2;
    for (int i = 0; i < points; ++i) {
        // For 4 points, the angles 0, 90, 180 and 270 degrees give (w, mid), (0, top), (-w, mid)
        // and (0, bottom), because squarish keeps 0 and ±1.
        const double a = 2 * std::numbers::pi * i / points;
        section.push_back({w * squarish(static_cast<float>(std::cos(a))),
                           mid + half * squarish(static_cast<float>(std::sin(a))), z});
    }
    return section;
}

Gp4Object cockpitObject(const std::vector<Station>& stations, int points) {
    std::vector<std::vector<Vec3>> tub;
    for (const Station& s : stations) {
        std::vector<Vec3> section;
        for (int i = 0; i <= points; ++i) {
            // At i = 0 the point is (w, top), and where a is -π/2 the height is top - (top -
            // bottom) = bottom: a half ellipse of points + 1 points.
            const double a = -std::numbers::pi * i / points; // right side, bottom, left side
            section.push_back({s.w * static_cast<float>(std::cos(a)),
                               s.top + (s.top - s.bottom) * static_cast<float>(std::sin(a)), s.z});
        }
        tub.push_back(std::move(section));
    }
    MeshBuilder c(0);
    c.beginGroup(0, 0);
    // Open sections with no caps leave the tub open on top and at both ends.
    c.loft(tub, false, false, false);
    c.beginGroup(1, 1);
    for (float side : {-1.0f, 1.0f}) {
        // Each side gets two boxes, at x ±0.42 and ±0.34, so group 1 holds four boxes.
        c.box({side * 0.42f - 0.05f, 0.10f, 0.35f}, {side * 0.42f + 0.05f, 0.16f, 0.40f});
        c.box({side * 0.34f - 0.04f, 0.06f, 0.36f}, {side * 0.34f + 0.04f, 0.08f, 0.38f});
    }
    return c.finish();
}

Gp4Object helmetObject(float r, int bands, int sectors, int firstVisorBand, int lastVisorBand,
                       int visorSectors) {
    auto at = [&](int band, int sector) {
        // Latitude runs from -π/2 at band 0 to +π/2 at band == bands; sector == sectors gives the
        // same point as sector 0, which closes the seam.
        const double lat = std::numbers::pi * (static_cast<double>(band) / bands - 0.5);
        const double lon = 2 * std::numbers::pi * sector / sectors;
        return Vec3{static_cast<float>(r * std::cos(lat) * std::sin(lon)),
                    static_cast<float>(r * std::sin(lat)),
                    static_cast<float>(r * std::cos(lat) * std::cos(lon))};
    };
    // Sector 0 faces +z; with 12 sectors and visorSectors 1, sectors 0, 1, 10 and 11 belong to the
    // visor.
    auto isVisor = [&](int band, int sector) {
        return band >= firstVisorBand && band <= lastVisorBand &&
               (sector <= visorSectors || sector >= sectors - 1 - visorSectors);
    };
    MeshBuilder h(0);
    // Two passes keep each group's faces contiguous: shell first, then visor.
    for (bool visor : {false, true}) {
        h.beginGroup(visor ? 1 : 0, visor ? 1 : 0);
        for (int b = 0; b < bands; ++b)
            for (int s = 0; s < sectors; ++s)
                if (isVisor(b, s) == visor)
                    h.quad(at(b, s), at(b, s + 1), at(b + 1, s + 1), at(b + 1, s), {0, 0, 0});
    }
    return h.finish();
}

} // namespace pitwright::demo
