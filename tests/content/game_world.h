// A game world as the executable runs it, on the manual clock: the shipped content (or a
// variant of it), a temporary data folder, the application object and the main scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/game_content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content::test {

constexpr float kFrame = 1.f / 60.f;

struct GameWorld {
    engine::testing::TempFolder data;
    engine::LogCapture log;
    GameContent content;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();

    // Tests run from the build folder, where the assets are copied.
    explicit GameWorld(GameContent c = LoadGameContent("assets")) : content(std::move(c)) {
        world->Get<engine::Platform>().dataFolder = data.path();
        RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kFrame);
        }
    }
};

}  // namespace Zorvan::Content::test
