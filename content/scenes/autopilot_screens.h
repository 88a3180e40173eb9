// While the autopilot drives (it starts each level itself and writes the car's
// controls), the screens follow it: at every level start the home screen gives way to
// the HUD, which shows the level but leaves the wheel and the level's end to the driver.
#pragma once

#include "engine/core/world.h"

namespace Zorvan::Content {

// Adds the follower to the active scene (the main scene).
void FollowAutopilotOnScreens(engine::World& world);

}  // namespace Zorvan::Content
