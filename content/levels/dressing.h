// The dressing of a level: the trees, rocks, fences, houses, ponds and distant hills the
// builder plants beside the road from the level's theme, so a file lists only what the
// player meets on the road.
//
// Spots are drawn along both sides every few metres (the same file always gives the same
// spots), kept clear of every stretch of road, and the pieces are merged into one model
// per square cell of the ground: a cell is one draw call and the camera's frustum drops
// the cells out of view. The distant hills are one more model.
//
//   for (const DressingCell& cell : PlanDressing(line, "day", groundY, seed)) ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/centerline.h"
#include "content/model/model_catalog.h"

namespace Zorvan::Content {

struct DressingCell {
    std::string name;                         // unique within the level: "cell-3-5", "hills"
    std::shared_ptr<const ModelShape> shape;  // in level coordinates
};

// The ground colour the theme's dressing stands on.
engine::Color GroundColor(const std::string& theme);

std::vector<DressingCell> PlanDressing(const Centerline& line, const std::string& theme, float groundY,
                                       std::uint32_t seed);

}  // namespace Zorvan::Content
