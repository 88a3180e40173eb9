// The level builder: a parsed level file becomes a template the game manager
// instantiates.
//
// Geometry is worked out once, when the template is first instantiated: the centreline,
// the collision meshes of road pieces, ramps, walls and bridge decks (shared by every
// instance), and the models drawn for them. Instantiating the template then builds the level's tree:
//
//   Level/<name>            Level component (cameras, car, dashboard, finisher set)
//     Course                road pieces and ramps (Ground), barriers (Barrier), bridges
//     Objects               coins, keys, jump zones, police cars, signs, decor
//     Ends                  the finish, hazards, and the floor below the road with its fall volume
//     CarRig                the car and its load (car_template.h)
//     Cameras/<role>        five virtual cameras; the dashboard rides on the driving one
//     Finisher
//
// The level's root sits at the world's origin; everything inside is in level coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/levels/level_desc.h"
#include "engine/core/template.h"

namespace Zorvan::Content {

// "levels/01-meadow.json" → "Level/01-meadow".
std::string LevelTemplateName(const std::string& file);

// The level's template. Its geometry (centreline, collision meshes, models) is worked out
// when it is first needed, so making a template for every level at launch is cheap: the
// template's `prepare` works it out on a worker thread, else the first instantiation does.
engine::TemplateRef BuildLevelTemplate(std::shared_ptr<const LevelDesc> level);

// How many level geometries this process has worked out so far.
std::int64_t LevelGeometryBuilds();

}  // namespace Zorvan::Content
