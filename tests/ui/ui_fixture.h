// A main scene's UI in miniature on the manual clock: the application object, a canvas
// with a test UI manager, four panels, three popups, the busy overlay, a top canvas and
// the effects manager with its fade curtain.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/input/synthetic_input.h"
#include "game/fx/fx_manager.h"
#include "tests/app/app_fixture.h"
#include "ui/closable_popup.h"
#include "ui/processing_popup.h"
#include "ui/top_canvas.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"
#include "ui/ui_popup.h"

namespace Zorvan::test {

// A panel that counts its show routines and may refuse the back key.
struct HomePanel : UI::AUIPanel {
    // Returned by OnBackAction. While it is false, a back key on the root panel does not reach
    // OnLeaveRootPanel, though a forced Back still does.
    bool acceptsBack = true;
    // Goes up by one for each ShowPanelCR call, so a test can tell a panel that was shown again
    // from one that merely became current.
    int shows = 0;
    bool OnBackAction() override { return acceptsBack; }
    // A plain function, not a coroutine: the count rises at the call itself, before any frame
    // runs, and the base routine is handed to the caller. A show that is cancelled later has still
    // been counted.
    engine::Routine ShowPanelCR(float delay, bool instant) override {
        ++shows;
        return UI::AUIPanel::ShowPanelCR(delay, instant);
    }
};
// The manager finds screens by their exact class, so every panel in the scene needs a type of its
// own; these three inherit the counter and the back switch.
struct ShopPanel : HomePanel {};
struct GamePanel : HomePanel {};
struct WinPanel : HomePanel {};
// Not put in any manager's list, so that asking for it takes the error path.
struct UnregisteredPanel : UI::AUIPanel {};

struct NoticePopup : UI::AClosablePopup {};
struct RatingPopup : UI::AClosablePopup {};
struct TutorialPopup : UI::AUIPopup {};  // not closable
struct UnregisteredPopup : UI::AUIPopup {};

struct BarTopCanvas : UI::AUITopCanvas {};
struct UnregisteredTopCanvas : UI::AUITopCanvas {};

struct TestUIManager : UI::AUIManager {
    // Number of times the manager reported a back action on the root panel.
    int leaveRootCount = 0;
    void OnLeaveRootPanel() override { ++leaveRootCount; }
};

struct UiFixture : AppFixture {
    // BuildScene fills these pointers, and they are null until it has run. They do not keep their
    // components alive.
    TestUIManager* ui = nullptr;
    HomePanel* home = nullptr;
    ShopPanel* shop = nullptr;
    GamePanel* game = nullptr;
    WinPanel* win = nullptr;
    NoticePopup* notice = nullptr;
    RatingPopup* rating = nullptr;
    TutorialPopup* tutorial = nullptr;
    UI::ProcessingPopup* busy = nullptr;
    BarTopCanvas* bar = nullptr;
    FXManager* fx = nullptr;
    engine::UiImage* curtain = nullptr;

    // Only launches the application and lets three frames pass; a derived fixture calls BuildScene
    // itself.
    UiFixture() {
        Launch();
        Frames(3);
    }

    // Runs frames until `seconds` of the clock have passed (and one more, so that waits
    // ending exactly then have been resumed).
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)) + 1); }
    void PressBack() {
        world->Get<engine::SyntheticInput>().Back();
        Frames(2);  // pressed, then released
    }

    // Makes a panel with the two children it is wired to: a blocker, and a container with the
    // canvas group and offset its move-and-fade uses. The fields are set after AddComponent, so
    // call it inside a template's build function, before the manager registers its panels.
    template <class P>
    static P& AddPanel(engine::RectTransform& parent, const std::string& name) {
        engine::RectTransform& rt = engine::CreateUiObject(parent, name);
        rt.StretchToParent();
        auto& panel = rt.object().AddComponent<P>();
        panel.m_blockClickGO = &engine::CreateUiObject(rt, "Blocker").object();
        engine::RectTransform& box = engine::CreateUiObject(rt, "Container");
        auto& container = box.object().AddComponent<MoveAndFadeRectTransform>();
        container.m_canvasGroup = &box.object().AddComponent<engine::CanvasGroup>();
        container.m_HideOffset = engine::Vec2(0.f, -300.f);
        panel.m_containerMoveArray.emplace_back(&container);
        return panel;
    }
    // Popups get a blocker but no animated container.
    template <class P>
    static P& AddPopup(engine::RectTransform& parent, const std::string& name) {
        engine::RectTransform& rt = engine::CreateUiObject(parent, name);
        auto& popup = rt.object().AddComponent<P>();
        popup.m_blockClickGO = &engine::CreateUiObject(rt, "Blocker").object();
        return popup;
    }

    // The scene: built as one template, so the manager registers what it was given.
    void BuildScene() {
        // The build function writes to the fixture's members through `this`, and they are ready as
        // soon as Instantiate returns.
        engine::Template t{
            "UI", [this](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                root.AddComponent<engine::Canvas>();
                ui = &root.AddComponent<TestUIManager>();
                home = &AddPanel<HomePanel>(rt, "Home");
                shop = &AddPanel<ShopPanel>(rt, "Shop");
                game = &AddPanel<GamePanel>(rt, "Game");
                win = &AddPanel<WinPanel>(rt, "Win");
                notice = &AddPopup<NoticePopup>(rt, "Notice");
                rating = &AddPopup<RatingPopup>(rt, "Rating");
                tutorial = &AddPopup<TutorialPopup>(rt, "Tutorial");
                engine::RectTransform& busyRt = engine::CreateUiObject(rt, "Busy");
                busy = &busyRt.object().AddComponent<UI::ProcessingPopup>();
                busy->m_message =
                    &engine::CreateUiObject(busyRt, "Message").object().AddComponent<engine::Text>();
                // The overlay is not in m_popups, so it is switched off here by hand.
                busyRt.object().SetActive(false);
                bar = &engine::CreateUiObject(rt, "Bar").object().AddComponent<BarTopCanvas>();

                // The null slots here and in m_popups put empty entries through registration in
                // every test that uses this scene; the screens after them must still be found.
                ui->m_panels = {home, nullptr, shop, game, win};
                ui->m_popups = {notice, rating, nullptr, tutorial};
                ui->m_topCanvases = {bar};
                ui->m_processingPopup = busy;

                engine::RectTransform& fxRt = engine::CreateUiObject(rt, "FX");
                curtain = &engine::CreateUiObject(fxRt, "Curtain").object().AddComponent<engine::UiImage>();
                fx = &fxRt.object().AddComponent<FXManager>();
                fx->m_fadeImg = curtain;
            }};
        world->Instantiate(t);
    }
};

}  // namespace Zorvan::test
