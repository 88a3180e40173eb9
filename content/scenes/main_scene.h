// The main scene: the main camera (a camera brain following the level's virtual cameras,
// its shake helper, the themed sky, the depth outline), the screens on their canvas
// (content/screens/), the game manager, the theme manager, the scene manager and the sun.
// The level itself is instantiated by the game manager; the home panel opens at start.
#pragma once

#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent;

void BuildMainScene(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
