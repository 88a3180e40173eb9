// The main scene as the game runs it (tests/content/game_world.h), plus the handles the
// screens' tests use: the UI manager, the panels, synthetic fingers and back key.
#pragma once

#include "engine/canvas/canvas_bots.h"
#include "engine/input/synthetic_input.h"
#include "game/game_manager.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/hud/game_panel.h"
#include "screens/menu/main_panel.h"
#include "tests/content/game_world.h"

namespace Zorvan::Content::test {

using Scene::MainScene::UI::GamePanel;
using Scene::MainScene::UI::MainPanel;
using Scene::MainScene::UI::MainSceneUIManager;

struct ScreensWorld : GameWorld {
    ScreensWorld() { Frames(60); }

    MainSceneUIManager& ui() { return *world->FindObjectOfType<MainSceneUIManager>(); }
    GameManager& game() { return *GameManager::Instance(); }
    engine::SyntheticInput& fingers() { return world->Get<engine::SyntheticInput>(); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame) + 2); }
    void Back() {
        fingers().Back();
        Frames(2);
    }
    // Taps "Screen/Widget" through the real pointer path; false when it is not on screen.
    bool Press(std::string_view name) {
        if (!engine::PressButtonByName(*world, name)) {
            return false;
        }
        Frames(3);
        return true;
    }
    void Play() {
        ASSERT_TRUE(Press("PlayBtn"));
        Seconds(0.6f);
    }
};

}  // namespace Zorvan::Content::test
