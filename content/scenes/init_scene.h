// The first scene: the application object, and the launcher that leads to the main scene.
//
// While it is up the screen shows the launch colour, and the launcher compiles the
// renderer's shader programs a few per frame, so the main scene's first frames draw
// with programs that are ready instead of stalling on each first use.
#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent;

inline constexpr const char* kMainSceneName = "MainScene";

// Compiles the shader programs over the loading frames, then loads the main scene.
class MainSceneLauncher : public engine::Component {
  public:
    // Programs compiled per frame: a handful keeps each loading frame short on a
    // software renderer.
    static constexpr std::size_t kProgramsPerFrame = 4;

    void OnStart() override;

  private:
    engine::Routine LaunchCR();
};

void BuildInitScene(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
