/*
 * Plans a level's roadside scenery as lists of simple shapes, without creating any scene objects.
 * PlanDressing walks the centreline, draws candidate spots on both sides, and rejects those too
 * close to the road. Piece picks a model for the theme, and Place moves its parts into level
 * coordinates inside a square grid cell. Each occupied cell becomes one shape, and a ring of hills
 * is added last. The random choices come from Hash, so the same line, theme, ground height and
 * seed give the same plan.
 */
#include "content/levels/dressing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "engine/math/rotation.h"

namespace Zorvan::Content {

namespace {

using engine::Color;
using engine::Vec3;

// Side of the square x/z cells whose parts are merged into one shape. Larger cells mean fewer but
// bigger shapes.
constexpr float kCellSize = 80.f;
constexpr float kStep = 6.f;      // metres between candidate spots along the road
constexpr float kNearGap = 3.5f;  // clear ground between the kerb and the nearest dressing
constexpr float kBand = 34.f;     // how far beyond that the dressing spreads
constexpr float kHillDistance = 150.f;

// A small deterministic hash in [0, 1).
float Hash(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 13;
    // Keeping 24 bits makes the value exact in a float, so the result stays below 1 and cumulative
    // thresholds up to 1 cover all draws.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

ShapePart P(ShapeKind kind, Vec3 size, Vec3 position, Color color, Vec3 rotation = Vec3(0.f),
            float radius = 0.f) {
    ShapePart p;
    p.kind = kind;
    p.size = size;
    p.position = position;
    p.color = color;
    p.rotation = rotation;
    p.radius = radius;
    return p;
}

Color Shade(Color c, float amount) {
    // Amounts above 1 brighten, so the clamp matters: a channel of 0.95 shaded by 1.1 would
    // otherwise reach 1.045. Alpha passes through unchanged.
    return Color(std::clamp(c.r * amount, 0.f, 1.f), std::clamp(c.g * amount, 0.f, 1.f),
                 std::clamp(c.b * amount, 0.f, 1.f), c.a);
}

// ---- the pieces, each standing on y = 0 and facing +Z -------------------------------------

std::vector<ShapePart> RoundTree(float v) {
    // With v in [0, 1) the brightness runs from 0.85 to just under 1.15, so neighbouring trees
    // differ slightly.
    const Color leaf = Shade(Color::Hex(0x5DBB4C), 0.85f + 0.3f * v);
    return {P(ShapeKind::Cylinder, {0.45f, 2.2f, 0.45f}, {0.f, 1.1f, 0.f}, Color::Hex(0x7B5136)),
            P(ShapeKind::Sphere, {2.8f, 2.8f, 2.8f}, {0.f, 3.2f, 0.f}, leaf),
            P(ShapeKind::Sphere, {1.7f, 1.7f, 1.7f}, {0.7f, 4.1f, 0.3f}, Shade(leaf, 1.1f))};
}

std::vector<ShapePart> Pine(float v, bool snow) {
    const Color needles = Shade(Color::Hex(0x2F8A48), 0.85f + 0.3f * v);
    std::vector<ShapePart> parts = {
        P(ShapeKind::Cylinder, {0.35f, 1.4f, 0.35f}, {0.f, 0.7f, 0.f}, Color::Hex(0x6B4630)),
        P(ShapeKind::Cone, {2.8f, 2.6f, 2.8f}, {0.f, 1.1f, 0.f}, needles),
        P(ShapeKind::Cone, {2.f, 2.2f, 2.f}, {0.f, 2.6f, 0.f}, needles)};
    // Cones are placed by their base. The upper snow cone starts at 3.9 and ends at 5.2, covering
    // the green tip at 4.8, and the lower one is 0.1 wider than the needles it sits on.
    if (snow) {
        parts.push_back(P(ShapeKind::Cone, {1.2f, 1.3f, 1.2f}, {0.f, 3.9f, 0.f}, Color::Hex(0xF4F8FC)));
        parts.push_back(P(ShapeKind::Cone, {2.1f, 0.6f, 2.1f}, {0.f, 2.6f, 0.f}, Color::Hex(0xE8F0F8)));
    }
    return parts;
}

std::vector<ShapePart> Bush(Color leaf) {
    return {P(ShapeKind::Sphere, {1.5f, 1.2f, 1.5f}, {0.f, 0.5f, 0.f}, leaf),
            P(ShapeKind::Sphere, {1.f, 0.9f, 1.f}, {0.7f, 0.4f, 0.2f}, Shade(leaf, 1.12f))};
}

std::vector<ShapePart> Rock(Color stone, float v, bool snowCap) {
    std::vector<ShapePart> parts = {P(ShapeKind::RoundedBox, {1.8f + v, 1.1f + 0.6f * v, 1.5f},
                                      {0.f, 0.5f, 0.f}, stone, {8.f, 25.f + 60.f * v, 5.f}, 0.3f)};
    if (snowCap) {
        // The cap's centre follows the rock's top, 0.5 + (1.1 + 0.6v) / 2 = 1.05 + 0.3v, and it
        // repeats the rock's rotation. Change both together or the snow will drift off the stone.
        parts.push_back(P(ShapeKind::RoundedBox, {1.6f + v, 0.3f, 1.3f}, {0.f, 1.05f + 0.3f * v, 0.f},
                          Color::Hex(0xF4F8FC), {8.f, 25.f + 60.f * v, 5.f}, 0.12f));
    }
    return parts;
}

std::vector<ShapePart> House(Color wall, Color roof, Color window) {
    // The walls end at z = ±1.7, so the door and windows are centred at 1.71 to stand slightly
    // proud of them instead of sharing a surface.
    return {P(ShapeKind::Box, {4.f, 2.6f, 3.4f}, {0.f, 1.3f, 0.f}, wall),
            P(ShapeKind::Box, {4.4f, 0.25f, 2.3f}, {0.f, 3.1f, -0.85f}, roof, {-35.f, 0.f, 0.f}),
            P(ShapeKind::Box, {4.4f, 0.25f, 2.3f}, {0.f, 3.1f, 0.85f}, roof, {35.f, 0.f, 0.f}),
            P(ShapeKind::Box, {0.8f, 1.5f, 0.06f}, {0.6f, 0.75f, 1.71f}, Color::Hex(0x7A4B27)),
            P(ShapeKind::Box, {0.7f, 0.6f, 0.06f}, {-1.f, 1.5f, 1.71f}, window),
            P(ShapeKind::Box, {0.7f, 0.6f, 0.06f}, {-1.f, 1.5f, -1.71f}, window)};
}

// A fence of three posts and two rails along +Z.
std::vector<ShapePart> Fence(Color wood) {
    std::vector<ShapePart> parts;
    for (float z : {-2.4f, 0.f, 2.4f}) {
        parts.push_back(P(ShapeKind::Box, {0.16f, 1.1f, 0.16f}, {0.f, 0.55f, z}, wood));
    }
    // The 5 m rails are shorter than the 6 m step between spots, so fences at successive spots on
    // a straight road leave a gap of about a metre.
    for (float y : {0.45f, 0.85f}) {
        parts.push_back(P(ShapeKind::Box, {0.08f, 0.12f, 5.f}, {0.f, y, 0.f}, Shade(wood, 1.1f)));
    }
    return parts;
}

std::vector<ShapePart> Cactus() {
    const Color c = Color::Hex(0x4E9F4A);
    return {P(ShapeKind::RoundedBox, {0.55f, 3.f, 0.55f}, {0.f, 1.5f, 0.f}, c, Vec3(0.f), 0.25f),
            P(ShapeKind::RoundedBox, {0.4f, 1.2f, 0.4f}, {0.55f, 1.9f, 0.f}, c, Vec3(0.f), 0.18f),
            P(ShapeKind::RoundedBox, {0.6f, 0.35f, 0.35f}, {0.3f, 1.35f, 0.f}, c, Vec3(0.f), 0.15f),
            P(ShapeKind::RoundedBox, {0.4f, 0.9f, 0.4f}, {-0.5f, 2.3f, 0.f}, c, Vec3(0.f), 0.18f)};
}

std::vector<ShapePart> Mesa(float v) {
    // The slab's centre height, 6 + 4v, equals the top of the body, and both use the same yaw, so
    // the slab stays seated for all values of v.
    const Color rock = Shade(Color::Hex(0xC8683C), 0.9f + 0.2f * v);
    return {P(ShapeKind::RoundedBox, {7.f + 3.f * v, 6.f + 4.f * v, 6.f}, {0.f, 3.f + 2.f * v, 0.f}, rock,
              {0.f, 30.f * v, 0.f}, 0.6f),
            P(ShapeKind::RoundedBox, {7.6f + 3.f * v, 0.8f, 6.6f}, {0.f, 6.f + 4.f * v, 0.f},
              Shade(rock, 1.15f), {0.f, 30.f * v, 0.f}, 0.3f)};
}

std::vector<ShapePart> Lamp() {
    return {P(ShapeKind::Cylinder, {0.15f, 4.f, 0.15f}, {0.f, 2.f, 0.f}, Color::Hex(0x3A3D4A)),
            P(ShapeKind::Box, {0.9f, 0.12f, 0.2f}, {-0.4f, 4.f, 0.f}, Color::Hex(0x3A3D4A)),
            P(ShapeKind::Sphere, {0.45f, 0.45f, 0.45f}, {-0.8f, 3.85f, 0.f}, Color::Hex(0xFFE9A0))};
}

std::vector<ShapePart> Snowman() {
    const Color snow = Color::Hex(0xF4F8FC);
    return {
        P(ShapeKind::Sphere, {1.3f, 1.3f, 1.3f}, {0.f, 0.6f, 0.f}, snow),
        P(ShapeKind::Sphere, {0.9f, 0.9f, 0.9f}, {0.f, 1.55f, 0.f}, snow),
        P(ShapeKind::Sphere, {0.6f, 0.6f, 0.6f}, {0.f, 2.2f, 0.f}, snow),
        P(ShapeKind::Cone, {0.12f, 0.35f, 0.12f}, {0.f, 2.2f, 0.3f}, Color::Hex(0xF08A24), {90.f, 0.f, 0.f})};
}

std::vector<ShapePart> Pond(Color water, float v) {
    // The rim is a metre wider than the water but its top is lower, 0.06 against 0.10, so the
    // water shows inside a ring of sand.
    const float d = 6.f + 5.f * v;
    return {P(ShapeKind::Cylinder, {d + 1.f, 0.08f, d * 0.7f + 1.f}, {0.f, 0.02f, 0.f}, Color::Hex(0xB8A882)),
            P(ShapeKind::Cylinder, {d, 0.1f, d * 0.7f}, {0.f, 0.05f, 0.f}, water)};
}

// One piece of the theme's dressing for a spot; `near` spots by the kerb get small things.
std::vector<ShapePart> Piece(const std::string& theme, float pick, float v, bool near) {
    // The thresholds are cumulative. Far from the road this theme gives 35% cacti, 25% rocks, 20%
    // mesas and 20% bushes, so moving one limit also changes the share of the next piece.
    if (theme == "sunset") {
        if (near) {
            return pick < 0.5f ? Bush(Color::Hex(0xA9A24A)) : Rock(Color::Hex(0xB9764F), v, false);
        }
        if (pick < 0.35f)
            return Cactus();
        if (pick < 0.6f)
            return Rock(Color::Hex(0xB9764F), v, false);
        if (pick < 0.8f)
            return Mesa(v);
        return Bush(Color::Hex(0xA9A24A));
    }
    if (theme == "night") {
        if (near) {
            return pick < 0.5f ? Lamp() : Bush(Color::Hex(0x2E6A44));
        }
        if (pick < 0.5f)
            return Pine(v, false);
        if (pick < 0.7f)
            return House(Color::Hex(0x8C90B0), Color::Hex(0x4A3F6B), Color::Hex(0xFFD86A));
        if (pick < 0.85f)
            return Rock(Color::Hex(0x6E7186), v, false);
        return Bush(Color::Hex(0x2E6A44));
    }
    if (theme == "snow") {
        if (near) {
            return pick < 0.6f ? Rock(Color::Hex(0x8E97A6), v, true) : Snowman();
        }
        if (pick < 0.6f)
            return Pine(v, true);
        if (pick < 0.8f)
            return Rock(Color::Hex(0x8E97A6), v, true);
        if (pick < 0.9f)
            return House(Color::Hex(0xB5694A), Color::Hex(0xF4F8FC), Color::Hex(0xFFD86A));
        return Pond(Color::Hex(0xBFE3F2), v);
    }
    // Reached by names that match none of the themes above, so an unknown theme gets the green
    // countryside instead of an error. GroundColor and HillColor fall back the same way.
    if (near) {
        return pick < 0.55f ? Fence(Color::Hex(0xC9A06A)) : Bush(Color::Hex(0x5DBB4C));
    }
    if (pick < 0.45f)
        return RoundTree(v);
    if (pick < 0.6f)
        return Pine(v, false);
    if (pick < 0.72f)
        return Bush(Color::Hex(0x5DBB4C));
    if (pick < 0.82f)
        return Rock(Color::Hex(0x9A9AA6), v, false);
    if (pick < 0.94f)
        return House(Color::Hex(0xF3E3C3), Color::Hex(0xD9534F), Color::Hex(0x9ED8F0));
    return Pond(Color::Hex(0x4FA3E0), v);
}

Color HillColor(const std::string& theme, float v) {
    if (theme == "sunset")
        return Shade(Color::Hex(0xB45A3C), 0.85f + 0.3f * v);
    if (theme == "night")
        return Shade(Color::Hex(0x1F2C55), 0.85f + 0.3f * v);
    // The range stops at 1.0 here, so the pale hills are never brightened towards plain white.
    if (theme == "snow")
        return Shade(Color::Hex(0xDCE6F0), 0.9f + 0.1f * v);
    return Shade(Color::Hex(0x6FAE62), 0.85f + 0.3f * v);
}

// Moves the parts to `at`, turned by `yaw` degrees and scaled, and appends them.
void Place(std::vector<ShapePart>& out, std::vector<ShapePart> parts, const Vec3& at, float yaw,
           float scale) {
    const engine::Quat turn = engine::AngleAxis(yaw, engine::kUp);
    for (ShapePart& p : parts) {
        // Scale comes first, then the turn, then the move, so a piece grows and spins about its
        // own base point. The result is in level coordinates, not relative to the cell.
        p.position = at + turn * (p.position * scale);
        p.size *= scale;
        p.radius *= scale;
        // Each part must turn with its position: a part already at 15 degrees in a piece turned by
        // 90 ends at 105.
        p.rotation.y += yaw;
        out.push_back(std::move(p));
    }
}

}  // namespace

Color GroundColor(const std::string& theme) {
    if (theme == "sunset")
        return Color::Hex(0xE2B36B);
    if (theme == "night")
        return Color::Hex(0x2C5A3E);
    if (theme == "snow")
        return Color::Hex(0xEAF1F7);
    return Color::Hex(0x8CCB6B);
}

std::vector<DressingCell> PlanDressing(const Centerline& line, const std::string& theme, float groundY,
                                       std::uint32_t seed) {
    const std::vector<PathPoint>& samples = line.samples();
    // Clear of every stretch of road, not only the one a spot was drawn beside.
    const auto clear = [&](const Vec3& p, float radius) {
        // Measures horizontal distance to the sampled points, ignoring height, so a spot beneath a
        // raised stretch of road is rejected too.
        for (const PathPoint& s : samples) {
            const float dx = p.x - s.position.x;
            const float dz = p.z - s.position.z;
            const float keep = s.width * 0.5f + radius;
            if (dx * dx + dz * dz < keep * keep) {
                return false;
            }
        }
        return true;
    };

    std::map<std::pair<int, int>, std::vector<ShapePart>> cells;
    std::uint32_t n = 0;
    // Starting half a step in gives spots at 3, 9, 15 and so on. A 100 m road has 17 of them,
    // making 34 candidates over both sides.
    for (float d = kStep * 0.5f; d < line.length(); d += kStep) {
        const PathFrame f = line.FrameAt(d);
        for (float side : {-1.f, 1.f}) {
            // The counter advances before any candidate is skipped, so rejecting one does not
            // change the draws of those after it. The second argument of Hash separates the draws
            // for one spot; reusing a number would tie two properties together.
            const std::uint32_t id = seed * 7919u + n++;
            const float r = Hash(id, 1);
            if (r < 0.25f) {
                continue;  // leave gaps, so the rows do not read as a wall
            }
            const bool near = Hash(id, 2) < 0.3f;
            // On a road 8 m wide, near pieces sit 4 + 3.5 + 0.5 = 8 m from the centre, and far
            // ones from 10.5 m to just under 44.5 m.
            const float offset = f.width * 0.5f + kNearGap + (near ? 0.5f : 3.f + kBand * Hash(id, 3));
            // Flattening the right vector removes the bank, so the offset stays a true horizontal
            // distance on tilted road.
            Vec3 at = f.position + glm::normalize(Vec3(f.right.x, 0.f, f.right.z)) * (side * offset);
            at.y = groundY;
            const float v = Hash(id, 4);
            std::vector<ShapePart> parts = Piece(theme, Hash(id, 5), v, near);
            const float radius = near ? 1.5f : 4.f;
            // For both sizes the distance kept equals the smallest offset: on an 8 m road, 4 + 1.5
            // + 2.5 = 8 near and 4 + 4 + 2.5 = 10.5 far. Spots beside a straight road therefore
            // fit, while those on the inside of a bend or near another stretch are dropped.
            // Changing the offsets or radii apart breaks this match.
            if (!clear(at, radius + kNearGap - 1.f)) {
                continue;
            }
            // Fences follow the road; everything else turns at random.
            const float heading = std::atan2(f.forward.x, f.forward.z) * 57.2957795f;
            // Fences are modelled along +Z, so the road's heading in degrees lines them up with
            // it. Other near pieces share that heading.
            const float yaw = near ? heading : 360.f * Hash(id, 6);
            const float scale = near ? 1.f : 0.8f + 0.6f * Hash(id, 7);
            // Floor rather than truncation keeps cells equal in size across zero: x = -10 goes to
            // cell -1, where a plain cast would put it in cell 0 together with x = 10.
            const std::pair<int, int> cell{static_cast<int>(std::floor(at.x / kCellSize)),
                                           static_cast<int>(std::floor(at.z / kCellSize))};
            Place(cells[cell], std::move(parts), at, yaw, scale);
        }
    }

    std::vector<DressingCell> out;
    // The map iterates in key order, so cells come out in the same order on each run. Cells
    // without a placed piece have no entry and produce no shape.
    for (auto& [key, parts] : cells) {
        auto shape = std::make_shared<ModelShape>();
        shape->parts = std::move(parts);
        out.push_back(
            {"cell" + std::to_string(key.first) + "_" + std::to_string(key.second), std::move(shape)});
    }

    // Distant hills in a ring around the level.
    Vec3 lo(std::numeric_limits<float>::max());
    Vec3 hi(std::numeric_limits<float>::lowest());
    for (const PathPoint& s : samples) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    // Half the horizontal diagonal of the road's bounds plus the margin. Bounds of 300 by 400 m
    // give 250 + 150 = 400, and the hills then stand between 360 and 460 m from the centre.
    const float reach = glm::length(Vec3(hi.x - lo.x, 0.f, hi.z - lo.z)) * 0.5f + kHillDistance;
    auto hills = std::make_shared<ModelShape>();
    constexpr int kHills = 28;
    for (int i = 0; i < kHills; ++i) {
        const float v = Hash(seed, 100 + static_cast<std::uint32_t>(i));
        // Each hill shifts by less than half of its 1/28 share of the circle, so the ring looks
        // uneven but the hills keep their order and leave no wide gap.
        const float angle = (static_cast<float>(i) + 0.5f * v) / kHills * 6.2831853f;
        const float dist = reach * (0.9f + 0.25f * Hash(seed, 200 + static_cast<std::uint32_t>(i)));
        const Vec3 at(centre.x + std::sin(angle) * dist, groundY - 2.f, centre.z + std::cos(angle) * dist);
        const float size = 60.f + 70.f * v;
        const ShapeKind kind = theme == "snow" || theme == "sunset" ? ShapeKind::Cone : ShapeKind::Sphere;
        // Spheres are placed by their centre and lowered by a further fifth of their height,
        // leaving a low dome. At size 100 the dome rises 0.3 * 60 - 2 = 16 m above the ground,
        // while a cone reaches 55 - 2 = 53 m.
        const float height = kind == ShapeKind::Cone ? size * 0.55f : size * 0.6f;
        const Vec3 pos = kind == ShapeKind::Cone ? at : at + Vec3(0.f, -height * 0.2f, 0.f);
        hills->parts.push_back(P(kind, {size, height, size * 0.8f}, pos, HillColor(theme, v)));
        if (theme == "snow") {
            // The cap starts at 0.6 of the hill's height, where the cone has narrowed to 0.4 of
            // its width. At 0.4 of the size in each direction it matches the slope and meets the
            // tip.
            hills->parts.push_back(P(ShapeKind::Cone, {size * 0.4f, height * 0.4f, size * 0.32f},
                                     at + Vec3(0.f, height * 0.6f, 0.f), Color::Hex(0xFFFFFF)));
        }
    }
    out.push_back({"hills", std::move(hills)});
    return out;
}

}  // namespace Zorvan::Content
