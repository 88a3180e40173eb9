// The first scene: the application object.
#pragma once

#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent;

void BuildInitScene(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
