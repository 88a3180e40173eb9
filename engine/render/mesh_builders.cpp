/*
 * Builds meshes from flat facets. All shapes but plane() work out corner points and pass them to
 * AddFlatTriangle, AddFlatQuad or AddFlatPolygon with a rough outward direction; those pick the
 * winding that makes cross(b - a, c - a) point that way and drop facets of almost no area. The
 * shapes may therefore list corners in either direction and let edges collapse. Their facets share
 * no vertices, so each has its own normal, while plane() shares grid vertices and calls
 * AddTriangle itself.
 */
#include "engine/render/mesh_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

namespace engine::meshes {

namespace {

constexpr float kDegenerateArea = 1e-12f;

bool isDegenerate(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    return glm::dot(n, n) < kDegenerateArea;
}

// Point at radius `rho` and angle `theta` around the Y axis.
glm::vec3 aroundY(float rho, float theta, float y) {
    return {rho * std::cos(theta), y, rho * std::sin(theta)};
}

// Point at radius `rho` and angle `theta` around the X axis.
glm::vec3 aroundX(float rho, float theta, float x) {
    return {x, rho * std::cos(theta), rho * std::sin(theta)};
}

// i may equal sides: that gives the full turn which closes the last segment. With 8 sides, i = 2
// is a quarter turn.
float angleOf(int i, int sides) {
    return 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / sides;
}

}  // namespace

// Appends three vertices of its own and one triangle. Only the sign of dot(n, facing) counts, so
// facing need not be unit length or exact, just on the outer side.
void AddFlatTriangle(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color,
                     glm::vec3 facing) {
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, n) < kDegenerateArea) {
        return;
    }
    if (glm::dot(n, facing) < 0.0f) {
        std::swap(b, c);
        n = -n;
    }
    n = glm::normalize(n);
    const std::uint32_t i0 = mesh.AddVertex(a, n, color, {0.0f, 0.0f});
    const std::uint32_t i1 = mesh.AddVertex(b, n, color, {0.0f, 1.0f});
    const std::uint32_t i2 = mesh.AddVertex(c, n, color, {1.0f, 1.0f});
    mesh.AddTriangle(i0, i1, i2);
}

// The corners must run around the outline, in either direction; a and c are one diagonal, b and d
// the other. A unit square gives diagonals whose cross product has length 2, twice the area.
void AddFlatQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color,
                 glm::vec3 facing) {
    // The diagonals' cross product is the quad's mean normal, even when it is not planar.
    glm::vec3 n = glm::cross(c - a, d - b);
    if (glm::dot(n, n) < kDegenerateArea) {
        return;
    }
    glm::vec2 uvB{0.0f, 1.0f};
    glm::vec2 uvD{1.0f, 0.0f};
    // The UVs travel with their corners, so reversing the winding doesn't mirror the texture.
    if (glm::dot(n, facing) < 0.0f) {
        std::swap(b, d);
        std::swap(uvB, uvD);
        n = -n;
    }
    n = glm::normalize(n);
    // When two neighbouring corners coincide, one half has no area. Testing this first also keeps
    // normalize() below from a zero vector.
    const bool firstOk = !isDegenerate(a, b, c);
    const bool secondOk = !isDegenerate(a, c, d);
    // 0.9995 is the cosine of about 1.8 degrees, the bend allowed between the halves before the
    // quad is split into two triangles with six vertices.
    if (firstOk && secondOk &&
        glm::dot(glm::normalize(glm::cross(b - a, c - a)), glm::normalize(glm::cross(c - a, d - a))) <
            0.9995f) {
        // A twisted quad: one normal would not match both halves, so each gets its own.
        AddFlatTriangle(mesh, a, b, c, color, n);
        AddFlatTriangle(mesh, a, c, d, color, n);
        return;
    }
    const std::uint32_t i0 = mesh.AddVertex(a, n, color, {0.0f, 0.0f});
    const std::uint32_t i1 = mesh.AddVertex(b, n, color, uvB);
    const std::uint32_t i2 = mesh.AddVertex(c, n, color, {1.0f, 1.0f});
    const std::uint32_t i3 = mesh.AddVertex(d, n, color, uvD);
    if (firstOk) {
        mesh.AddTriangle(i0, i1, i2);
    }
    if (secondOk) {
        mesh.AddTriangle(i0, i2, i3);
    }
}

// Triangulates as a fan from the first corner, so the outline should be convex or at least fully
// visible from that corner. Collinear or too few corners add nothing.
void AddFlatPolygon(MeshData& mesh, std::span<const glm::vec3> corners, glm::vec4 color, glm::vec3 facing) {
    if (corners.size() < 3) {
        return;
    }
    // Newell's method: robust for any simple polygon, whatever its first corners are. For a
    // triangle the sum equals cross(b - a, c - a), so it follows the same winding rule.
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3& p = corners[i];
        const glm::vec3& q = corners[(i + 1) % corners.size()];
        n += glm::cross(p, q);
    }
    if (glm::dot(n, n) < kDegenerateArea) {
        return;
    }
    const bool reversed = glm::dot(n, facing) < 0.0f;
    if (reversed) {
        n = -n;
    }
    n = glm::normalize(n);

    // Planar UVs in the polygon's own frame, scaled to its bounding square.
    const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches axis for normals near Y, because the cross product of nearly parallel
    // vectors would be close to zero and give a poor direction.
    const glm::vec3 u = glm::normalize(glm::cross(helper, n));
    const glm::vec3 v = glm::cross(n, u);
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    for (const glm::vec3& p : corners) {
        const glm::vec2 q(glm::dot(p, u), glm::dot(p, v));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));

    const auto base = static_cast<std::uint32_t>(mesh.vertexCount());
    for (const glm::vec3& p : corners) {
        const glm::vec2 q(glm::dot(p, u), glm::dot(p, v));
        mesh.AddVertex(p, n, color, (q - lo) / span);
    }
    // Five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4); reversed, the last two
    // indices of each trade places.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        const std::uint32_t b = base + (reversed ? i + 1 : i);
        const std::uint32_t c = base + (reversed ? i : i + 1);
        if (!isDegenerate(mesh.positions[base], mesh.positions[b], mesh.positions[c])) {
            mesh.AddTriangle(base, b, c);
        }
    }
}

// Scales unit axes by the half extents: size (2, 4, 6) and n = (1, 0, 0) give c = (1, 0, 0), u =
// (0, 2, 0) and r = (0, 0, 3), so the first corner is (1, -2, -3).
MeshData box(glm::vec3 size, glm::vec4 color) {
    MeshData mesh;
    mesh.reserve(24, 36);
    const glm::vec3 h = size * 0.5f;
    const std::array<glm::vec3, 6> normals{glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                           glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 right = glm::cross(n, up);
        const glm::vec3 c = n * h;
        const glm::vec3 r = right * h;
        const glm::vec3 u = up * h;
        AddFlatQuad(mesh, c - r - u, c - r + u, c + r + u, c + r - u, color, n);
    }
    return mesh;
}

// Lays a grid on each side of the outer box and pulls its points onto the rounded surface. The
// radius is limited to the smallest half extent; zero falls back to box(), as project() would have
// no direction to normalise.
MeshData roundedBox(glm::vec3 size, float radius, int segments, glm::vec4 color) {
    const glm::vec3 h = size * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (r <= 0.0f) {
        return box(size, color);
    }
    const glm::vec3 inner = h - glm::vec3(r);
    // Each face carries half of every rounded edge (45 degrees); tangent spacing makes
    // the facets of the arc equal.
    const int zone = std::max(1, (segments + 1) / 2);
    // Grid positions along one axis, ascending. With in = 1, r = 0.5 and zone = 2 they are -1.5,
    // -1.207, -1, 1, 1.207 and 1.5: the flat part is the single strip from -1 to 1.
    auto axisCoordinates = [&](float in) {
        std::vector<float> coords;
        for (int k = zone; k >= 0; --k) {
            coords.push_back(-in -
                             r * std::tan(static_cast<float>(k) / zone * std::numbers::pi_v<float> / 4));
        }
        for (int k = 0; k <= zone; ++k) {
            coords.push_back(in + r * std::tan(static_cast<float>(k) / zone * std::numbers::pi_v<float> / 4));
        }
        // When the radius takes up the whole half extent, in is 0 and the two middle positions
        // coincide; merging them avoids strips of no width.
        coords.erase(std::unique(coords.begin(), coords.end(),
                                 [](float a, float b) { return std::abs(a - b) < 1e-6f; }),
                     coords.end());
        return coords;
    };
    // Moves p to distance r from the nearest point of the inner box. Points on a face's flat part
    // stay put, and d is never zero since p lies r beyond the inner box along the face's axis.
    auto project = [&](glm::vec3 p) {
        const glm::vec3 core = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - core;
        return core + r * glm::normalize(d);
    };

    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        const int ua = (axis + 1) % 3;
        const int va = (axis + 2) % 3;
        const std::vector<float> us = axisCoordinates(inner[ua]);
        const std::vector<float> vs = axisCoordinates(inner[va]);
        for (float side : {1.0f, -1.0f}) {
            // The face sits at the inner core plus r, so projected points land on the surface.
            const float w = side * (inner[axis] + r);
            for (std::size_t i = 0; i + 1 < us.size(); ++i) {
                for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
                    auto corner = [&](std::size_t a, std::size_t b) {
                        glm::vec3 p;
                        p[axis] = w;
                        p[ua] = us[a];
                        p[va] = vs[b];
                        return project(p);
                    };
                    const glm::vec3 p0 = corner(i, j);
                    const glm::vec3 p1 = corner(i, j + 1);
                    const glm::vec3 p2 = corner(i + 1, j + 1);
                    const glm::vec3 p3 = corner(i + 1, j);
                    // The shape is convex and centred on the origin, so a facet's own midpoint
                    // serves as its outward direction.
                    AddFlatQuad(mesh, p0, p1, p2, p3, color, (p0 + p1 + p2 + p3) * 0.25f);
                }
            }
        }
    }
    return mesh;
}

MeshData cylinder(float radius, float height, int sides, glm::vec4 color) {
    sides = std::max(sides, 3);
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    MeshData mesh;
    // Each side takes four wall vertices and one in each cap, hence six; the index count is an
    // upper bound. 8 sides use 48 + 36 = 84 of 96.
    mesh.reserve(static_cast<std::size_t>(sides) * 6, static_cast<std::size_t>(sides) * 12);
    std::vector<glm::vec3> top;
    std::vector<glm::vec3> bottom;
    for (int i = 0; i < sides; ++i) {
        const float t0 = angleOf(i, sides);
        const float t1 = angleOf(i + 1, sides);
        const float mid = (t0 + t1) * 0.5f;
        AddFlatQuad(mesh, aroundY(radius, t0, y0), aroundY(radius, t0, y1), aroundY(radius, t1, y1),
                    aroundY(radius, t1, y0), color, aroundY(1.0f, mid, 0.0f));
        top.push_back(aroundY(radius, t0, y1));
        bottom.push_back(aroundY(radius, t0, y0));
    }
    // Both rings run in the same angular order; the facing vectors make AddFlatPolygon reverse the
    // top one.
    AddFlatPolygon(mesh, top, color, {0, 1, 0});
    AddFlatPolygon(mesh, bottom, color, {0, -1, 0});
    return mesh;
}

// Turns about the X axis. Each radius is clamped by the next larger one so the parts can't cross;
// where two become equal, or the inset is 0, the quads between them have no area and are dropped.
MeshData wheel(const WheelDesc& d) {
    const int sides = std::max(d.sides, 3);
    const float halfWidth = d.width * 0.5f;
    const float rimRadius = std::clamp(d.rimRadius, 0.0f, d.radius);
    const float hubRadius = std::clamp(d.hubRadius, 0.0f, rimRadius);
    const float inset = std::clamp(d.rimInset, 0.0f, halfWidth);
    MeshData mesh;
    for (int i = 0; i < sides; ++i) {
        const float t0 = angleOf(i, sides);
        const float t1 = angleOf(i + 1, sides);
        const glm::vec3 radial = aroundX(1.0f, (t0 + t1) * 0.5f, 0.0f);
        // Tread.
        AddFlatQuad(mesh, aroundX(d.radius, t0, -halfWidth), aroundX(d.radius, t0, halfWidth),
                    aroundX(d.radius, t1, halfWidth), aroundX(d.radius, t1, -halfWidth), d.tyreColor, radial);
        for (float s : {1.0f, -1.0f}) {
            const glm::vec3 outward(s, 0.0f, 0.0f);
            // With width 0.2 and inset 0.04 the positive side has its wall at 0.1, the rim face at
            // 0.06 and the hub at 0.08, so the hub stands out from the rim but stays inside the
            // tyre.
            const float wall = s * halfWidth;
            const float rim = s * (halfWidth - inset);
            const float hub = s * (halfWidth - inset * 0.5f);
            // Tyre side wall, the lip down into the rim, the rim face and the hub's side.
            AddFlatQuad(mesh, aroundX(rimRadius, t0, wall), aroundX(d.radius, t0, wall),
                        aroundX(d.radius, t1, wall), aroundX(rimRadius, t1, wall), d.tyreColor, outward);
            AddFlatQuad(mesh, aroundX(rimRadius, t0, wall), aroundX(rimRadius, t0, rim),
                        aroundX(rimRadius, t1, rim), aroundX(rimRadius, t1, wall), d.tyreColor, -radial);
            AddFlatQuad(mesh, aroundX(hubRadius, t0, rim), aroundX(rimRadius, t0, rim),
                        aroundX(rimRadius, t1, rim), aroundX(hubRadius, t1, rim), d.rimColor, outward);
            AddFlatQuad(mesh, aroundX(hubRadius, t0, rim), aroundX(hubRadius, t0, hub),
                        aroundX(hubRadius, t1, hub), aroundX(hubRadius, t1, rim), d.hubColor, radial);
        }
    }
    for (float s : {1.0f, -1.0f}) {
        std::vector<glm::vec3> cap;
        for (int i = 0; i < sides; ++i) {
            // Has to repeat the hub depth used above, or the cap would come away from the hub's
            // side.
            cap.push_back(aroundX(hubRadius, angleOf(i, sides), s * (halfWidth - inset * 0.5f)));
        }
        AddFlatPolygon(mesh, cap, d.hubColor, {s, 0.0f, 0.0f});
    }
    return mesh;
}

// A wedge centred in x and z with its base at y = 0, rising towards +Z.
MeshData ramp(glm::vec3 size, glm::vec4 color) {
    const float x = size.x * 0.5f;
    const float h = size.y;
    const float z0 = -size.z * 0.5f;
    const float z1 = size.z * 0.5f;
    MeshData mesh;
    AddFlatQuad(mesh, {-x, 0, z0}, {-x, 0, z1}, {x, 0, z1}, {x, 0, z0}, color, {0, -1, 0});
    AddFlatQuad(mesh, {-x, 0, z1}, {-x, h, z1}, {x, h, z1}, {x, 0, z1}, color, {0, 0, 1});
    // The facing is at right angles to the slope: size (2, 1, 4) climbs along (0, 1, 4), and its
    // dot product with (0, 4, -1) is 0.
    AddFlatQuad(mesh, {-x, 0, z0}, {-x, h, z1}, {x, h, z1}, {x, 0, z0}, color, {0, size.z, -h});
    AddFlatTriangle(mesh, {x, 0, z0}, {x, 0, z1}, {x, h, z1}, color, {1, 0, 0});
    AddFlatTriangle(mesh, {-x, 0, z0}, {-x, 0, z1}, {-x, h, z1}, color, {-1, 0, 0});
    return mesh;
}

// Neighbouring cells share vertices, so n = 2 needs 9 vertices and 24 indices. No facing check is
// made here, so the index order alone decides which side is the front.
MeshData plane(glm::vec2 size, int subdivisions, glm::vec4 color) {
    const int n = std::max(subdivisions, 1);
    MeshData mesh;
    mesh.reserve(static_cast<std::size_t>((n + 1) * (n + 1)), static_cast<std::size_t>(n * n * 6));
    const glm::vec3 up(0, 1, 0);
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const glm::vec2 t(static_cast<float>(i) / n, static_cast<float>(j) / n);
            mesh.AddVertex({(t.x - 0.5f) * size.x, 0.0f, (t.y - 0.5f) * size.y}, up, color, t);
        }
    }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // (x0,z0) -> (x0,z1) -> (x1,z1) runs clockwise seen from above.
            mesh.AddTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            mesh.AddTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return mesh;
}

// Starts from an icosahedron, whose corners come from the golden ratio t, and splits each triangle
// into four per level: 20, 80, 320, up to 20480 triangles at the limit of 5 levels.
MeshData sphere(float radius, int subdivisions, glm::vec4 color) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points{{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (glm::vec3& p : points) {
        p = glm::normalize(p);
    }
    std::vector<std::array<std::uint32_t, 3>> faces{
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < std::clamp(subdivisions, 0, 5); ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            // Sorting the pair lets both triangles on an edge find the same midpoint. key holds
            // references to a and b, so it must not outlive the call.
            const auto key = std::minmax(a, b);
            auto [it, inserted] = midpoints.try_emplace({key.first, key.second}, 0);
            if (inserted) {
                points.push_back(glm::normalize(points[a] + points[b]));
                it->second = static_cast<std::uint32_t>(points.size() - 1);
            }
            return it->second;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const std::uint32_t ab = midpoint(f[0], f[1]);
            const std::uint32_t bc = midpoint(f[1], f[2]);
            const std::uint32_t ca = midpoint(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshData mesh;
    mesh.reserve(faces.size() * 3, faces.size() * 3);
    for (const auto& f : faces) {
        const glm::vec3 a = points[f[0]] * radius;
        const glm::vec3 b = points[f[1]] * radius;
        const glm::vec3 c = points[f[2]] * radius;
        AddFlatTriangle(mesh, a, b, c, color, a + b + c);
    }
    return mesh;
}

// height counts the caps: radius 0.5 and height 2 leave a half core of 0.5 and poles at y = -1 and
// 1. A height below twice the radius gives a sphere.
MeshData capsule(float radius, float height, int sides, int capRings, glm::vec4 color) {
    sides = std::max(sides, 3);
    capRings = std::max(capRings, 1);
    const float halfCore = std::max(height * 0.5f - radius, 0.0f);
    // Profile from the bottom pole to the top pole as (radius, y) pairs.
    std::vector<glm::vec2> profile;
    for (int k = 0; k <= capRings; ++k) {
        const float phi = -std::numbers::pi_v<float> * 0.5f * (1.0f - static_cast<float>(k) / capRings);
        profile.push_back({radius * std::cos(phi), -halfCore + radius * std::sin(phi)});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float phi = std::numbers::pi_v<float> * 0.5f * static_cast<float>(k) / capRings;
        const glm::vec2 p{radius * std::cos(phi), halfCore + radius * std::sin(phi)};
        // With no core the two caps meet at the same equator point, which is kept once. With 2 cap
        // rings the profile has 6 points, or 5 in that case.
        if (glm::distance(p, profile.back()) > 1e-6f) {
            profile.push_back(p);
        }
    }
    // The cosine of a rounded 90 degrees is not exactly 0; forcing it makes the corners at the
    // pole coincide, so AddFlatQuad emits one triangle there.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    MeshData mesh;
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const glm::vec2 lo = profile[k];
        const glm::vec2 hi = profile[k + 1];
        for (int i = 0; i < sides; ++i) {
            const float t0 = angleOf(i, sides);
            const float t1 = angleOf(i + 1, sides);
            const glm::vec3 a = aroundY(lo.x, t0, lo.y);
            const glm::vec3 b = aroundY(hi.x, t0, hi.y);
            const glm::vec3 c = aroundY(hi.x, t1, hi.y);
            const glm::vec3 d = aroundY(lo.x, t1, lo.y);
            AddFlatQuad(mesh, a, b, c, d, color, (a + b + c + d) * 0.25f);
        }
    }
    return mesh;
}

}  // namespace engine::meshes
