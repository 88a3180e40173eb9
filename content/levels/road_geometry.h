// Solid shapes laid along a centreline: road and bridge decks, ramps and walls.
//
// Each is a triangle mesh in level coordinates, built from cross-sections at the
// centreline's samples, so it follows curves, banks and width changes exactly as the
// road surface does. Triangles are wound so that (b - a) x (c - a) points out of the
// solid. The level builder hands them to MeshCollider (through CollisionMesh) and to the
// model catalog, so what is drawn is what the car drives on.
#pragma once

#include <cstdint>
#include <vector>

#include "content/levels/centerline.h"
#include "engine/math/types.h"

namespace Zorvan::Content {

struct TriangleMesh {
    std::vector<engine::Vec3> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// A wedge across the road rising from the surface at `from` to `height` at `to`, where it
// ends in a vertical drop.
struct RampProfile {
    float from = 0.f;
    float to = 0.f;
    float height = 0.f;
};

// The driving surface from `from` to `to` with a slab of `thickness` below it. Ramps on
// the stretch are part of the same surface. Build one deck for every stretch the car
// drives along without a break: where two meshes meet, a wheel pressed into the road
// touches the edge of the one it is leaving and is kicked sideways. For the same reason
// the deck has no face at its far end nor at a ramp's drop (only the near end is closed).
TriangleMesh DeckMesh(const Centerline& line, float from, float to, float thickness,
                      const std::vector<RampProfile>& ramps = {});

// The ramp's wedge alone, standing on the road: what is drawn for a ramp.
TriangleMesh RampMesh(const Centerline& line, const RampProfile& ramp);

// A wall standing on one edge of the road (side -1 left, +1 right), outside the surface.
TriangleMesh WallMesh(const Centerline& line, float from, float to, float side, float height,
                      float thickness);

}  // namespace Zorvan::Content
