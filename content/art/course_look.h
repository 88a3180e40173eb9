// The looks of the course: the road strip, ramps, plank bridges, barriers, the finish,
// jump pads and the grass below.
//
// Every function draws in its object's local space and uses the shared lit material, so
// the course batches into a few draws. Lengths run along local +Z unless said otherwise.
//
//   AddRoadLook(roadPiece, {.points = localCentreline});        // kerbs, dashes, slab
//   AddRampLook(ramp, {8.f, 1.2f, 6.f});                        // wedge rising along +Z
//   for (int i = 0; i < planks; ++i) AddPlankLook(plank[i], {7.f, 0.25f, 0.9f}, i);
#pragma once

#include <cstdint>
#include <vector>

#include "content/model/road_path.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

struct RoadLookSpec {
    std::vector<Content::RoadPoint> points;  // the centreline on the road surface, local space
    float phaseDistance = 0.f;               // distance of the first point along the whole road
    bool centreMarking = true;
    float thickness = 0.6f;
};

// The road surface with red-white kerbs, a dashed centre line and a slab below.
engine::MeshRenderer& AddRoadLook(engine::Object& road, const RoadLookSpec& spec);
// A wedge on y = 0 rising along +Z to `size.y`, with chevrons up its slope.
engine::MeshRenderer& AddRampLook(engine::Object& ramp, engine::Vec3 size);
// One plank of a bridge deck, centred on the object; `index` varies its shade.
engine::MeshRenderer& AddPlankLook(engine::Object& plank, engine::Vec3 size, int index = 0);
// Posts and ropes along both sides of a bridge `length` long (from z = 0) and `width` wide.
engine::MeshRenderer& AddBridgeRailsLook(engine::Object& bridge, float length, float width);
// A wall `length` long and `height` high standing on y = 0, in red and white blocks.
engine::MeshRenderer& AddBarrierLook(engine::Object& barrier, float length, float height = 0.8f);
// A chequered line across the road with an arch over it, `width` wide.
engine::MeshRenderer& AddFinishLook(engine::Object& finish, float width);
// Yellow chevrons on the road marking a jump zone `width` wide and `length` long.
engine::MeshRenderer& AddJumpPadLook(engine::Object& pad, float width, float length);
// A grass field on y = 0, `size` metres (x, z), in patches of slightly different green.
engine::MeshRenderer& AddGroundLook(engine::Object& ground, engine::Vec2 size, std::uint32_t seed = 1);

}  // namespace Zorvan::Content::Art
