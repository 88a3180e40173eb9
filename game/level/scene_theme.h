// The scene's visual theme as the renderer reads it: the gradient skybox and the fog.
//
// A world service (world.Get<SceneTheme>()), written by the ThemeManager when a level is
// loaded. The fog colour keeps its last value while fog is off.
#pragma once

#include <cstdint>

#include "app/config/game_assets.h"
#include "engine/core/world.h"
#include "engine/math/color.h"

namespace Zorvan {

class SceneTheme : public engine::WorldService {
  public:
    explicit SceneTheme(engine::World&) {}

    SkyboxSpec skybox;
    bool fog = false;
    engine::Color fogColor{0.f, 0.f, 0.f, 1.f};
    // Increases with every change, so the renderer can rebuild its skybox only then.
    std::uint64_t revision = 0;
};

}  // namespace Zorvan
