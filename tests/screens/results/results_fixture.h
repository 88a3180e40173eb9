// The end-of-level screens in a miniature main scene on the manual clock: a canvas with
// a UI manager, a home panel, the win panel (with its multiplier gauge and item gauge),
// the lose popup and the item popup, the money bar and the fade curtain. Buttons are
// laid out apart so that taps reach them through the real pointer path.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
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
struct ResultsUIManager : UI::AUIManager {};

struct ResultsFixture : AppFixture {
    ResultsUIManager* ui = nullptr;
    ResultsHomePanel* home = nullptr;
    WinPanel* win = nullptr;
    LosePopup* lose = nullptr;
    ItemUnlockPopup* item = nullptr;
    GameManager* game = nullptr;
    int chestRoomOpened = 0;
    int bonusCardsOpened = 0;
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
        game = &world->CreateObject("GameManager").AddComponent<GameManager>();
        BuildScene();
        ui->OpenPanel<ResultsHomePanel>(0.f, true);
        Frames(1);
    }

    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)) + 1); }
    engine::SyntheticInput& fingers() { return world->Get<engine::SyntheticInput>(); }
    GameDatas& saved() { return *datas; }

    // A tap at the button's centre, through the input queue and the canvas.
    void Tap(PushButton& button) {
        fingers().Tap(0, engine::ScreenPointOf(button.rectTransform(), {0.5f, 0.5f}));
        Frames(3);
    }

    // Opens the win panel as the HUD does at a won level end, and lets it build up to the
    // collect buttons (the gauge's step included).
    WinPanel& OpenWin(bool waitForButtons = true) {
        WinPanel& panel = ui->OpenPanel<WinPanel>();
        panel.Init();
        if (waitForButtons) {
            Seconds(10.f);
        }
        return panel;
    }

    // Runs frames until the fade has swapped panels and uncovered the screen again.
    void UntilHome() { Seconds(3.f); }

    static PushButton& AddButton(engine::RectTransform& parent, const std::string& name, engine::Vec2 at) {
        engine::RectTransform& rt = engine::CreateUiObject(parent, name);
        rt.Place({0.5f, 0.5f}, at, {160.f, 80.f});
        rt.object().AddComponent<engine::UiImage>();
        auto& button = rt.object().AddComponent<PushButton>();
        button.m_animationTransform = &rt;
        button.m_texts.emplace_back(&engine::CreateText(rt, "Label", "", 30.f));
        return button;
    }

    static MoveAndFadeRectTransform& AddContainer(engine::RectTransform& parent, const std::string& name) {
        engine::RectTransform& rt = engine::CreateUiObject(parent, name);
        rt.StretchToParent();
        auto& box = rt.object().AddComponent<MoveAndFadeRectTransform>();
        box.m_canvasGroup = &rt.object().AddComponent<engine::CanvasGroup>();
        return box;
    }

    static CurrencyCounter& AddCounter(engine::RectTransform& parent, const std::string& name) {
        engine::RectTransform& rt = engine::CreateUiObject(parent, name);
        auto& counter = rt.object().AddComponent<CurrencyCounter>();
        counter.m_counterTextArray.emplace_back(&engine::CreateText(rt, "Amount", "", 30.f));
        return counter;
    }

    static ItemUnlockGauge& AddGauge(engine::RectTransform& parent) {
        engine::RectTransform& gaugeObject = engine::CreateUiObject(parent, "Gauge");
        auto& gauge = gaugeObject.object().AddComponent<ItemUnlockGauge>();
        gauge.m_parentRectTfm = &gaugeObject;
        gauge.m_gaugeRectTfm = &engine::CreateUiObject(gaugeObject, "Bar");
        gauge.m_completionPercentTxt = &engine::CreateText(gaugeObject, "Percent", "", 30.f);
        gauge.m_perviewImg = &engine::CreateImage(gaugeObject, "Preview");
        gauge.m_notCompleteGOArray.emplace_back(&engine::CreateUiObject(gaugeObject, "NotComplete").object());
        gauge.m_completedGOArray.emplace_back(&engine::CreateUiObject(gaugeObject, "Complete").object());
        return gauge;
    }

    void BuildWin(engine::RectTransform& root) {
        engine::RectTransform& rt = engine::CreateUiObject(root, "WinPanel");
        rt.StretchToParent();
        engine::RectTransform& gaugeRt = engine::CreateUiObject(rt, "ItemGauge");
        auto& gaugeBox = gaugeRt.object().AddComponent<MoveAndFadeRectTransform>();
        ItemUnlockGauge& gauge = AddGauge(gaugeRt);

        MoveAndFadeRectTransform& buttons = AddContainer(rt, "Buttons");
        engine::RectTransform& buttonsRt = buttons.rect();
        engine::RectTransform& multiplierRt = engine::CreateUiObject(buttonsRt, "Multiplier");
        multiplierRt.Place({0.5f, 0.5f}, {0.f, 300.f}, {500.f, 100.f});
        auto& multiplier = multiplierRt.object().AddComponent<RewardGaugeMultiplier>();
        multiplier.m_cursorRectTfm = &engine::CreateUiObject(multiplierRt, "Cursor");
        multiplier.m_xLocalPoses = {200.f, -200.f};
        multiplier.m_yLocalPoses = {0.f, 10.f};
        multiplier.m_ratioStepValuesArray = {0.2f, 0.4f, 0.6f, 0.8f};
        multiplier.m_multiplierValueArray = {2, 3, 5, 3, 2};
        for (int i = 0; i < 5; ++i) {
            multiplier.m_multiplierTextRectArray.emplace_back(
                &engine::CreateUiObject(multiplierRt, "x" + std::to_string(i)));
        }
        multiplier.m_blackVeilGO = &engine::CreateUiObject(multiplierRt, "Veil").object();
        auto& veil =
            engine::CreateUiObject(multiplierRt, "InnerVeil").object().AddComponent<engine::CanvasGroup>();

        PushButton& normal = AddButton(buttonsRt, "NormalCollectBtn", {0.f, 0.f});
        PushButton& rv = AddButton(buttonsRt, "RVMultiplyCollectBtn", {0.f, 120.f});
        PushButton& fake = AddButton(buttonsRt, "FakeRVMultiplyCollectBtn", {0.f, -120.f});
        rv.m_adButton = true;  // as the game's layout marks it
        PushButton& vip = AddButton(buttonsRt, "VIPCollectBtn", {-180.f, 0.f});
        PushButton& noThanks = AddButton(buttonsRt, "NoThanksBtn", {0.f, -300.f});
        multiplier.m_rewardPushBtnArray = {&rv, &fake};

        auto& panel = rt.object().AddComponent<WinPanel>();
        panel.m_blockClickGO = &engine::CreateUiObject(rt, "Blocker").object();
        panel.m_levelText = &engine::CreateText(rt, "Level", "", 40.f);
        panel.m_currencyGainCounterDisplay = &AddCounter(rt, "Gain");
        panel.m_itemUnlockGaugeMoveAndFade = &gaugeBox;
        panel.m_itemUnlockManager = &gauge;
        panel.m_btnContainerMove = &buttons;
        panel.m_normalCollectBtn = &normal;
        panel.m_RVMultiplyCollectBtn = &rv;
        panel.m_FakeRVMultiplyCollectBtn = &fake;
        panel.m_RVMultiplierManager = &multiplier;
        panel.m_RVMultiplierInnerBlackVeilArray = {&veil};
        panel.m_VIPCollectBtn = &vip;
        panel.m_noThanksBtn = &noThanks;
        panel.m_routes = Routes();
        win = &panel;
    }

    void BuildLose(engine::RectTransform& root) {
        engine::RectTransform& rt = engine::CreateUiObject(root, "LosePopup");
        rt.StretchToParent();
        MoveAndFadeRectTransform& buttons = AddContainer(rt, "Buttons");
        engine::RectTransform& b = buttons.rect();
        // Three rows of offers (retry, revive, skip) in three kinds, and the two give-ups.
        const char* rows[] = {"Retry", "Revive", "Skip"};
        const char* kinds[] = {"RV", "FakeRV", "VIP"};
        PushButton* offers[3][3];
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) {
                offers[r][k] = &AddButton(b, std::string(rows[r]) + kinds[k] + "Btn",
                                          {-170.f + 170.f * k, 250.f - 100.f * r});
            }
        }
        PushButton& noThanks = AddButton(b, "NoThanksBtn", {0.f, -150.f});
        PushButton& next = AddButton(b, "NextBtn", {0.f, -250.f});
        auto& popup = rt.object().AddComponent<LosePopup>();
        popup.m_messageText = &engine::CreateUiObject(rt, "Message").object().AddComponent<engine::Text>();
        popup.m_defaultMessage = "Off the road!";
        popup.m_blockClickGO = &engine::CreateUiObject(rt, "Blocker").object();
        popup.m_btnContainerMove = &buttons;
        popup.m_retryRVBtn = offers[0][0];
        popup.m_retryFakeRVBtn = offers[0][1];
        popup.m_retryVIPBtn = offers[0][2];
        popup.m_reviveRVBtn = offers[1][0];
        popup.m_reviveFakeRVBtn = offers[1][1];
        popup.m_reviveVIPBtn = offers[1][2];
        popup.m_skipRVBtn = offers[2][0];
        popup.m_skipFakeRVBtn = offers[2][1];
        popup.m_skipVIPBtn = offers[2][2];
        popup.m_noThanksBtn = &noThanks;
        popup.m_nextBtn = &next;
        popup.m_routes = Routes();
        lose = &popup;
    }

    void BuildItemPopup(engine::RectTransform& root) {
        engine::RectTransform& rt = engine::CreateUiObject(root, "ItemUnlockPopup");
        rt.StretchToParent();
        engine::UiImage& modal = engine::CreateImage(rt, "Modal");
        modal.SetColor(engine::Color(0.f, 0.f, 0.f, 0.6f));
        engine::RectTransform& body = engine::CreateUiObject(rt, "Body");
        body.StretchToParent();
        engine::RectTransform& coins = engine::CreateUiObject(body, "Coins");
        PushButton& equip = AddButton(body, "AutoEquipBtn", {0.f, 200.f});
        PushButton& rv = AddButton(body, "ClaimRVBtn", {0.f, 0.f});
        PushButton& simple = AddButton(body, "SimpleClaimBtn", {0.f, -100.f});
        PushButton& vip = AddButton(body, "ClaimVIPBtn", {0.f, 100.f});
        PushButton& loseIt = AddButton(body, "LoseItBtn", {0.f, -300.f});
        auto& popup = rt.object().AddComponent<ItemUnlockPopup>();
        popup.m_blockClickGO = &engine::CreateUiObject(rt, "Blocker").object();
        popup.m_modalImg = &modal;
        popup.m_mainContainerRectTfm = &body;
        popup.m_classicTitleGO = &engine::CreateUiObject(body, "Title").object();
        popup.m_oneTimeOfferTitleGO = &engine::CreateUiObject(body, "OfferTitle").object();
        popup.m_icon = &engine::CreateImage(body, "Icon");
        popup.m_softCurrencyContainer = &coins.object();
        popup.m_softCounter = &AddCounter(coins, "Gift");
        popup.m_autoEquipBtn = &equip;
        popup.m_tickAutoEquipGO = &engine::CreateUiObject(equip.rectTransform(), "Tick").object();
        popup.m_claimRVBtn = &rv;
        popup.m_simpleClaimBtn = &simple;
        popup.m_claimVIPBtn = &vip;
        popup.m_loseItBtn = &loseIt;
        item = &popup;
    }

    ResultRoutes Routes() {
        ResultRoutes routes;
        routes.openHomeWithFade = [](UI::AUIManager& manager, std::function<void()> covered) {
            manager.OpenPanelWithFade<ResultsHomePanel>(std::move(covered));
        };
        if (withChestRoom) {
            routes.openChestRoom = [this](UI::AUIManager&) { ++chestRoomOpened; };
        }
        if (withBonusCards) {
            routes.openBonusCards = [this](UI::AUIManager&) { ++bonusCardsOpened; };
        }
        return routes;
    }

    void BuildScene() {
        engine::Template t{"UI", [this](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               root.AddComponent<engine::Canvas>();
                               ui = &root.AddComponent<ResultsUIManager>();
                               engine::RectTransform& homeRt = engine::CreateUiObject(rt, "Home");
                               home = &homeRt.object().AddComponent<ResultsHomePanel>();
                               BuildWin(rt);
                               BuildLose(rt);
                               BuildItemPopup(rt);
                               engine::RectTransform& barRt = engine::CreateUiObject(rt, "MoneyBar");
                               auto& bar = barRt.object().AddComponent<MoneyTopCanvas>();
                               bar.m_softCounter = &AddCounter(barRt, "Coins");
                               ui->m_panels = {home, win};
                               ui->m_popups = {lose, item};
                               ui->m_topCanvases = {&bar};
                               engine::RectTransform& fxRt = engine::CreateUiObject(rt, "FX");
                               auto& fx = fxRt.object().AddComponent<FXManager>();
                               fx.m_fadeImg = &engine::CreateImage(fxRt, "Curtain");
                           }};
        world->Instantiate(t);
    }
};

}  // namespace Zorvan::test
