// The end-of-level screens in a miniature main scene on the manual clock: a canvas with
// the main scene's UI manager, a home panel of its own, the win panel, the lose popup,
// the item popup and the money bar built by the game's own layouts, and the fade curtain.
// Taps reach the buttons through the real pointer path.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/screens/screen_host.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "game/fx/fx_manager.h"
#include "game/game_manager.h"
#include "screens/results/item_unlock_popup.h"
#include "screens/results/lose_popup.h"
#include "screens/results/win_panel.h"
#include "tests/app/app_fixture.h"
#include "ui/currency/money_top_canvas.h"
#include "ui/ui_manager.h"

namespace Zorvan::test {

using Scene::MainScene::UI::ItemUnlockPopup;
using Scene::MainScene::UI::LosePopup;
using Scene::MainScene::UI::ResultRoutes;
using Scene::MainScene::UI::WinPanel;
using Zorvan::UI::PushButton;

struct ResultsHomePanel : UI::AUIPanel {};
using ResultsUIManager = Scene::MainScene::UI::MainSceneUIManager;

struct ResultsFixture : AppFixture {
    ResultsUIManager* ui = nullptr;
    ResultsHomePanel* home = nullptr;
    WinPanel* win = nullptr;
    LosePopup* lose = nullptr;
    ItemUnlockPopup* item = nullptr;
    GameManager* game = nullptr;
    // The counters stand in for the two reward screens: the routes only add one, and no panel
    // opens. Start does not reset them, so a test that starts several times must do it.
    int chestRoomOpened = 0;
    int bonusCardsOpened = 0;
    // Read by Routes while the scene is being built, so changing a flag after Start has no effect
    // on the panels.
    bool withChestRoom = false;
    bool withBonusCards = false;

    // Launches the application (after `setup` has changed the configuration) and builds
    // the scene with the home panel open.
    void Start(const std::function<void(GameConfig&)>& setup = {}) {
        if (setup) {
            setup(*config);
        }
        Launch();
        Frames(3);
        world->Get<engine::Input>().SetScreenSize({1080, 1920});
        game = &world->CreateObject("GameManager").AddComponent<GameManager>();
        BuildScene();
        ui->OpenPanel<ResultsHomePanel>(0.f, true);
        Frames(1);
    }

    // Rounds up to whole frames and adds one, so at least the asked time passes. At 60 frames a
    // second 0.5 s is 30 frames; taking off 0.001 keeps a rounding error such as 30.0001 from
    // becoming 31, and the extra frame then gives 31 in all. Zero seconds still runs one frame.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)) + 1); }
    engine::SyntheticInput& fingers() { return world->Get<engine::SyntheticInput>(); }
    // Looks the pointer up on each call, so it follows datas when a test puts in a fresh
    // GameDatas. A reference kept from before such a swap would not.
    GameDatas& saved() { return *datas; }

    // A tap at the button's centre, through the input queue and the canvas.
    void Tap(PushButton& button) {
        fingers().Tap(0, engine::ScreenPointOf(button.rectTransform(), {0.5f, 0.5f}));
        // The tap is only queued above; these frames let the press and the release be handled
        // before the caller checks anything.
        Frames(3);
    }

    // Opens the win panel as the HUD does at a won level end, and lets it build up to the
    // collect buttons (the gauge's step included).
    WinPanel& OpenWin(bool waitForButtons = true) {
        // Opening and Init are separate steps, and some tests do them by hand to change a button
        // in between. With waitForButtons false the build-up is still running on return, so a test
        // can subscribe or read early values.
        WinPanel& panel = ui->OpenPanel<WinPanel>();
        panel.Init();
        if (waitForButtons) {
            // A fixed wait, not a check that the buttons have come. If the build-up ever takes
            // longer than 10 s, the tests that tap straight afterwards fail.
            Seconds(10.f);
        }
        return panel;
    }

    // Runs frames until the fade has swapped panels and uncovered the screen again.
    void UntilHome() { Seconds(3.f); }

    ResultRoutes Routes() {
        ResultRoutes routes;
        routes.openHomeWithFade = [](UI::AUIManager& manager, std::function<void()> covered) {
            // The callback is handed on to the fade and not called here, so the panel that asked
            // for the way home decides what happens once the screen is covered.
            manager.OpenPanelWithFade<ResultsHomePanel>(std::move(covered));
        };
        // Without the flag the route stays unset, which is how a game without that room looks to
        // the panels. The win tests expect the next choice in line to be taken then.
        if (withChestRoom) {
            routes.openChestRoom = [this](UI::AUIManager&) { ++chestRoomOpened; };
        }
        if (withBonusCards) {
            routes.openBonusCards = [this](UI::AUIManager&) { ++bonusCardsOpened; };
        }
        return routes;
    }

    // The screens as the game builds them, on a host with its own home panel; the routes
    // out of the results lead to that home panel and to counters for the reward rooms.
    void BuildScene() {
        engine::Template t{"UI", [this](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               root.AddComponent<engine::Canvas>();
                               root.AddComponent<engine::CanvasScaler>();
                               ui = &root.AddComponent<ResultsUIManager>();
                               auto& input = engine::CreateUiObject(rt, "InputManager")
                                                 .object()
                                                 .AddComponent<InputControllers::InputManager>();
                               Content::ScreenHost host(rt, *ui, input);
                               engine::RectTransform& homeRt = engine::CreateUiObject(host.panels(), "Home");
                               home = &homeRt.object().AddComponent<ResultsHomePanel>();
                               host.Register(*home);
                               ui->m_homePanel = engine::Ref<UI::AUIPanel>(home);
                               Content::BuildWinPanel(host);
                               Content::BuildMoneyBar(host);
                               Content::BuildLosePopup(host);
                               Content::BuildItemUnlockPopup(host);
                               win = ui->FindPanel<WinPanel>();
                               lose = ui->FindPopup<LosePopup>();
                               item = ui->FindPopup<ItemUnlockPopup>();
                               win->m_routes = Routes();
                               lose->m_routes = Routes();
                               engine::RectTransform& fxRt = engine::CreateUiObject(rt, "FX");
                               fxRt.StretchToParent();
                               auto& fx = fxRt.object().AddComponent<FXManager>();
                               fx.m_fadeImg = &engine::CreateImage(fxRt, "Curtain");
                           }};
        world->Instantiate(t);
    }
};

}  // namespace Zorvan::test
