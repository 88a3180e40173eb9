// The main scene: the game manager and the theme manager, the main camera (a camera
// brain following the level's virtual cameras, the themed sky, the depth outline) and
// the sun. The level itself is instantiated by the game manager.
#pragma once

#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent;

void BuildMainScene(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
