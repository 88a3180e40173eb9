// Rules a level must keep beyond what its file's fields say on their own: things that
// stand on the road are on it, end volumes do not overlap, a finisher lies between the
// car's start and the finish, and no police car, hazard or ramp comes where a jump throws
// the car before it can be steered again (the car's top speed, m/s, sets how far that is).
// Messages name the distance along the centreline.
//
//   CheckLevelRules(LoadLevelFile(path, name), config.game.maxSpeed);   // throws ContentError on the first
//   break
#pragma once

#include "content/levels/level_desc.h"

namespace Zorvan::Content {

void CheckLevelRules(const LevelDesc& level, float topSpeed);

}  // namespace Zorvan::Content
