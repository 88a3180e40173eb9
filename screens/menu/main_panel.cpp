/*
 * Runs the home screen: fills it from the saved data, fades its parts in and out, and hands over
 * to the game, the shop or a popup when a button is pressed. OnCreate records the backdrop colour,
 * wires the buttons and puts the screen in its hidden state; OnEnable refills what it displays.
 * ShowPanelCR brings the parts in and ends in OnShowFinished, which may launch the daily gift,
 * arms the slide start and opens the panel to clicks. Showing and hiding share the same two
 * tweens, so a running fade is killed before the next one begins.
 */
#include "screens/menu/main_panel.h"

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/platform/milestones.h"
#include "game/game_manager.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/app/settings_popup.h"
#include "screens/app/vip_tiers_popup.h"
#include "screens/hud/game_panel.h"
#include "screens/menu/shop_panel.h"
#include "screens/results/item_unlock_popup.h"
#include "ui/currency/money_top_canvas.h"

namespace Zorvan::Scene::MainScene::UI {

using Zorvan::UI::AUIPanel;
using Zorvan::UI::AUIPopup;

// Narrows the base accessor, which this name hides, to the main scene's manager; null when the
// manager is of another type. Code here that needs only the base interface calls
// AUIPanel::UIManager() by its full name.
MainSceneUIManager* MainPanel::UIManager() const {
    return dynamic_cast<MainSceneUIManager*>(AUIPanel::UIManager());
}

void MainPanel::OnCreate() {
    // Read before ResetToHiddenValue, at the end of this method, sets the alpha to 0. The alpha
    // recorded here is the one ShowPanelCR brings back; read after the reset it would be 0 and the
    // backdrop would stay invisible.
    if (engine::UiImage* modal = m_modalImg.get()) {
        m_modalColor = modal->color();
    }
    AUIPanel::OnCreate();
    if (engine::UiImage* modal = m_modalImg.get()) {
        // With the slide start, the backdrop must not catch the touches meant for the slide area.
        // The play button is switched off just below for the same mode, so one way to start is
        // offered at a time.
        modal->raycastTarget = !m_useSlideAreaToStart;
    }
    if (Zorvan::UI::PushButton* start = m_startBtn.get()) {
        start->object().SetActive(!m_useSlideAreaToStart);
    }
    const auto subscribe = [this](const engine::Ref<Zorvan::UI::PushButton>& button,
                                  void (MainPanel::*handler)()) {
        if (Zorvan::UI::PushButton* b = button.get()) {
            // The handle is kept because the handler captures this: OnDestroy clears the list,
            // after which a press can no longer reach the panel. A button the layout leaves out is
            // skipped.
            m_buttonClicks.push_back(b->onClick.Subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    subscribe(m_startBtn, &MainPanel::OnClickStartBtn);
    subscribe(m_shopBtn, &MainPanel::OnClickShopBtn);
    subscribe(m_settingsBtn, &MainPanel::OnClickSettingsBtn);
    subscribe(m_noAdsBtn, &MainPanel::OnClickNoAdsBtn);
    subscribe(m_vipBtn, &MainPanel::OnClickVIPBtn);
    ResetToHiddenValue();
}

void MainPanel::OnDestroy() {
    m_buttonClicks.clear();
    m_slideStart.Reset();
    m_modalTween.Kill();
    m_fadeContainerTween.Kill();
    AUIPanel::OnDestroy();
}

// Reads the saved data again each time the panel is enabled, so keys won or levels finished since
// the last visit show up on return.
void MainPanel::OnEnable() {
    if (Zorvan::UI::AUIManager* manager = AUIPanel::UIManager()) {
        manager->SetCurrentPanelAsRoot();
    }
    if (LevelProgressionContainer* strip = m_levelProgressionContainer.get();
        strip != nullptr && strip->object().activeSelf()) {
        strip->UpdateProgress();
    }
    UpdateMainMenuBtns();
    UpdateCurrentKeys();
    UpdatePlayerInfos();
    UpdateNotifications();
}

// Hides the parts at once, without animation. The tweens are killed first, or a fade still running
// would write its own alpha over the zero on its next step. The group, the strip and the player
// plate are left untouched while their objects are switched off.
void MainPanel::ResetToHiddenValue() {
    m_modalTween.Kill();
    if (engine::UiImage* modal = m_modalImg.get()) {
        modal->SetColor(m_modalColor.WithAlpha(0.f));
    }
    SetContainerVisible(false, true);
    if (engine::CanvasGroup* group = m_containerFadeCanvasGroup.get();
        group && group->object().activeSelf()) {
        m_fadeContainerTween.Kill();
        group->SetAlpha(0.f);
    }
    if (MoveAndFadeRectTransform* strip = m_levelProgressionContainerMoveAndFade.get();
        strip && strip->object().activeSelf()) {
        strip->SetVisible(false, true);
    }
    if (MoveAndFadeRectTransform* player = m_playerContainerMoveAndFade.get();
        player && player->object().activeSelf()) {
        player->SetVisible(false, true);
    }
}

// Each button needs its feature enabled in the config, and the no-ads and VIP buttons also
// disappear once the player has what they sell. The manager is tested before each search, so
// without one the buttons that open a screen are hidden.
void MainPanel::UpdateMainMenuBtns() {
    const GameDatas& datas = ApplicationManager::datas();
    const ApplicationConfig& app = ApplicationManager::config().application;
    const auto show = [](const engine::Ref<Zorvan::UI::PushButton>& button, bool visible) {
        if (Zorvan::UI::PushButton* b = button.get()) {
            b->object().SetActive(visible);
        }
    };
    show(m_noAdsBtn, !datas.noAds() && app.enableNoAdsPurchase);
    Zorvan::UI::AUIManager* ui = AUIPanel::UIManager();
    show(m_vipBtn, !datas.subscribed() && app.enableVIPSub && ui != nullptr &&
                       ui->FindPopup<VIPTiersPopup>() != nullptr);
    show(m_shopBtn, app.enableShop && ui != nullptr && ui->FindPanel<ShopPanel>() != nullptr);
    show(m_settingsBtn, app.enableSettings && ui != nullptr && ui->FindPopup<SettingsPopup>() != nullptr);
}

void MainPanel::UpdateCurrentKeys() {
    const std::int32_t keys = ApplicationManager::datas().keyCount();
    for (std::size_t i = 0; i < m_keyImgArray.size(); ++i) {
        if (engine::UiImage* key = m_keyImgArray[i].get()) {
            // Image i stands for key number i + 1: with 2 keys, images 0 and 1 are on and image 2
            // is off. Keys beyond the number of images are not shown.
            key->SetEnabled(keys >= static_cast<std::int32_t>(i) + 1);
        }
    }
}

void MainPanel::UpdatePlayerInfos() {
    MoveAndFadeRectTransform* player = m_playerContainerMoveAndFade.get();
    if (player == nullptr || !player->object().activeSelf()) {
        return;
    }
    const GameDatas& datas = ApplicationManager::datas();
    if (engine::Text* name = m_playerNameText.get()) {
        name->SetText(datas.playerName());
    }
    if (engine::Text* rank = m_playerRankText.get()) {
        // Ranks count from 1, as the HUD's name plate shows them.
        rank->SetText("RANK " + std::to_string(datas.levelProgression() + 1));
    }
}

void MainPanel::UpdateNotifications() {
    Zorvan::UI::PushButton* shop = m_shopBtn.get();
    if (shop == nullptr) {
        return;
    }
    if (ApplicationManager::datas().HasShopPurchaseAvailable()) {
        shop->ShowNotification("!");
    } else {
        shop->HideNotification();
    }
}

void MainPanel::LaunchOneTimeOffer() {
    auto* offer =
        AUIPanel::UIManager() != nullptr ? AUIPanel::UIManager()->FindPopup<ItemUnlockPopup>() : nullptr;
    // OnShowFinished looks for the popup too, before it stamps the gift date; this test covers
    // other callers of this public method.
    if (offer == nullptr) {
        return;
    }
    // A random locked item, or the coin gift when every item is unlocked.
    GameDatas& datas = ApplicationManager::datas();
    const UnlockableContent* content =
        datas.HasRandomUnlockableContentRemaining() ? &datas.SelectRandomUnlockableContent() : nullptr;
    Zorvan::UI::AUIManager* ui = AUIPanel::UIManager();
    ui->OpenPopup(*offer);
    offer->Init(ClaimType::Shop, content, ui, /*isOneTimeOffer=*/true, /*noRVClaim=*/false);
}

// The game state changes before the delay, so the game already counts as in the menu while the
// screen waits to appear. An instant show writes the final values and goes straight to
// OnShowFinished; an animated one first waits 0.5 s, the length of the backdrop's fade.
engine::Routine MainPanel::ShowPanelCR(float delay, bool instant) {
    if (GameManager* game = GameManager::Instance()) {
        game->SetGameState(GameManager::GameState::InMenu);
    }
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    AUIPanel::UIManager()->ShowTopCanvas<MoneyTopCanvas>();
    m_modalTween.Kill();
    if (instant) {
        if (engine::UiImage* modal = m_modalImg.get()) {
            modal->SetColor(m_modalColor);
        }
    } else {
        // The target is the recorded alpha and not 1, so a backdrop designed at 0.6 comes back at
        // 0.6.
        FadeModal(m_modalColor.a, 0.5f);
    }
    if (engine::VirtualCamera* camera = m_mainMenuVCam.get()) {
        camera->SetPriority(100);
    }
    SetContainerVisible(true, instant);
    FadeGroup(1.f, instant ? 0.f : 0.3f);
    if (MoveAndFadeRectTransform* strip = m_levelProgressionContainerMoveAndFade.get();
        strip && strip->object().activeSelf()) {
        strip->SetVisible(true, instant);
    }
    if (MoveAndFadeRectTransform* player = m_playerContainerMoveAndFade.get();
        player && player->object().activeSelf()) {
        player->SetVisible(true, instant);
    }
    if (!instant) {
        co_await engine::Wait(0.5f);
    }
    OnShowFinished();
}

void MainPanel::OnShowFinished() {
    world().Get<engine::Milestones>().Reach("homeScreen");
    // The manager makes this the current panel after enabling it: root it again now.
    if (Zorvan::UI::AUIManager* manager = AUIPanel::UIManager(); manager && manager->currentPanel() == this) {
        manager->SetCurrentPanelAsRoot();
    }
    GameDatas& datas = ApplicationManager::datas();
    // The gift date is stamped only when the offer can be shown, so a scene without the
    // offer popup keeps the gift due instead of spending it on nothing.
    if (ApplicationManager::config().application.enableDailyGift && datas.hasDailyGiftAvailable() &&
        AUIPanel::UIManager() != nullptr && AUIPanel::UIManager()->FindPopup<ItemUnlockPopup>() != nullptr) {
        datas.UpdateLastDailyGiftDate();
        LaunchOneTimeOffer();
    }
    // The connected test leaves an existing subscription in place when the panel is shown again
    // without a start in between. A slide runs the same handler as the play button.
    if (m_useSlideAreaToStart && !m_slideStart.connected()) {
        if (InputControllers::SlideAreaHost* slide = m_slideArea.get()) {
            m_slideStart = slide->area().onHorizontalSlideAction.Subscribe([this] { OnClickStartBtn(); });
        }
    }
    SetCanClick(true);
}

// Takes the parts out in the order ShowPanelCR brought them in. OnHideFinished comes after
// m_hideDurationWFS, for an instant hide as well.
engine::Routine MainPanel::HidePanelCR(float delay, bool instant) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    AUIPanel::UIManager()->HideTopCanvas<MoneyTopCanvas>();
    m_modalTween.Kill();
    if (instant) {
        if (engine::UiImage* modal = m_modalImg.get()) {
            modal->SetAlpha(0.f);
        }
    } else {
        FadeModal(0.f, 0.3f);
    }
    if (engine::VirtualCamera* camera = m_mainMenuVCam.get()) {
        camera->SetPriority(0);
    }
    SetContainerVisible(false, instant);
    FadeGroup(0.f, instant ? 0.f : 0.3f);
    if (MoveAndFadeRectTransform* strip = m_levelProgressionContainerMoveAndFade.get();
        strip && strip->object().activeSelf()) {
        strip->SetVisible(false, instant);
    }
    if (MoveAndFadeRectTransform* player = m_playerContainerMoveAndFade.get();
        player && player->object().activeSelf()) {
        player->SetVisible(false, instant);
    }
    co_await engine::Wait(m_hideDurationWFS);
    OnHideFinished();
}

// Serves both ways to start. The slide subscription is dropped first, so further slides cannot
// start the level again; OnShowFinished takes a new one when the home screen returns. The game
// panel is opened and initialised before StartGame, so it is set up when the level begins.
void MainPanel::OnClickStartBtn() {
    if (m_useSlideAreaToStart) {
        m_slideStart.Reset();
    }
    AUIPanel::UIManager()->OpenPanel<GamePanel>().Init();
    if (GameManager* game = GameManager::Instance()) {
        game->StartGame();
    }
}

void MainPanel::OnClickShopBtn() {
    if (AUIPanel* shop = AUIPanel::UIManager()->FindPanel<ShopPanel>()) {
        AUIPanel::UIManager()->OpenPanel(*shop, 0.f, false, true, true);
    }
}

void MainPanel::OnClickSettingsBtn() {
    if (AUIPopup* settings = AUIPanel::UIManager()->FindPopup<SettingsPopup>()) {
        AUIPanel::UIManager()->OpenPopup(*settings);
    }
}

void MainPanel::OnClickVIPBtn() {
    if (AUIPopup* vip = AUIPanel::UIManager()->FindPopup<VIPTiersPopup>()) {
        AUIPanel::UIManager()->OpenPopup(*vip);
    }
}

// Does not stop a running fade by itself: both callers kill m_modalTween before they choose
// between a direct write and a fade.
void MainPanel::FadeModal(float alpha, float duration) {
    if (engine::UiImage* modal = m_modalImg.get()) {
        m_modalTween = engine::FadeTo(*modal, alpha, duration, engine::Ease::Linear);
    }
}

void MainPanel::FadeGroup(float alpha, float duration) {
    engine::CanvasGroup* group = m_containerFadeCanvasGroup.get();
    if (group == nullptr || !group->object().activeSelf()) {
        return;
    }
    m_fadeContainerTween.Kill();
    // The instant paths pass a duration of 0, which writes the alpha directly. The tween was
    // killed above in either case, so an older fade cannot move the alpha away again.
    if (duration <= 0.f) {
        group->SetAlpha(alpha);
    } else {
        m_fadeContainerTween = engine::FadeTo(*group, alpha, duration, engine::Ease::Linear);
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
