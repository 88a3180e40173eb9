// Reads a level file (assets/levels/NN-name.json) into a LevelDesc.
//
// Every problem throws ContentError naming the file, the field ("objects[3].at") and the
// reason: a wrong type, a value out of range, an unknown key or kind, a distance beyond
// the end of the centreline, overlapping road pieces, a car that does not stand on a
// road, a missing finish, camera or dashboard part. A file that parses builds a level.
//
// A level is bounded so that no file can make the game run away: at most 1000 path points
// within 10 km of the origin and 10 km of path, 500 pieces, 2000 objects (rows of coins
// counted coin by coin), 100 ends, and no number anywhere beyond 100000 either way.
//
// The format, field by field (distances in metres along the centreline, offsets in
// metres to the right of the direction of travel, heights above the road surface):
//   name        text
//   path        [{position: [x,y,z], width: 8, bank: 0}, ...]       at least two points
//   pieces      [{kind: road|ramp|bridge|barrier, from, to, ...}]
//               ramp: height (across a road piece); bridge: breakable, collapseFrom;
//               barrier: side, height
//   objects     [{kind: coin|coins|key|jumpZone|police|sign|decor, at, offset, height, yaw, ...}]
//               coins: from, to, every (a row of coins); jumpZone: blastValue, blastPosition,
//               blastRange, angularDrag, blastTorqueValue, size; sign: icon; decor: model, scale
//   ends        [{kind: finish|fall|hazard, ...}]  finish: at, size; fall: depth;
//               hazard: at, offset, size, blast
//   cameras     {start|driving|finisher|won|failed: {at, offset, height, yaw, followCar,
//               followOffset, followDamping, lookAtCar, lookAtOffset, lookAtDamping, fieldOfView}}
//   car         {at, offset}
//   dashboard   {steeringWheel|lever|speedArrow: {position, rotation, scale}}  relative to the
//               driving camera
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "content/levels/level_desc.h"

namespace Zorvan::Content {

// `file` names the level in messages (the catalog's entry, "levels/01-meadow.json").
LevelDesc ParseLevel(const nlohmann::json& json, const std::string& file);
LevelDesc LoadLevelFile(const std::filesystem::path& path, const std::string& file);

}  // namespace Zorvan::Content
