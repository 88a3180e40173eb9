// The first scene: the application object, and the launcher that leads to the main scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent;

inline constexpr const char* kMainSceneName = "MainScene";

// Loads the main scene at its start, once the application object has started.
class MainSceneLauncher : public engine::Component {
  public:
    void OnStart() override;
};

void BuildInitScene(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
