// MainPanel: the home screen between levels. It shows the player's name and rank, the
// progression strip of the current world, the keys held and the home buttons; it marks
// the shop button when something can be bought, offers the one-time offer when the
// daily gift is due, and starts the next level (the play button, or a horizontal slide
// when m_useSlideAreaToStart). It is always the root of the panel history; back on it
// opens the leave-game question (through the UI manager's root rule).
//
// The shop, settings and VIP buttons open their screens when the scene has registered
// them (ShopPanel, SettingsPopup, VIPTiersPopup, found by class); a button whose screen
// the scene does not have stays hidden. The layout is content/screens/main_panel_layout.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/vcam/virtual_camera.h"
#include "game/input/slide_area_host.h"
#include "screens/menu/level_progression_container.h"
#include "ui/move_and_fade_rect_transform.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"
#include "ui/ui_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class MainSceneUIManager;

class MainPanel : public Zorvan::UI::AUIPanel {
  public:
    engine::Ref<engine::Object> m_cheatCanvas;
    engine::Ref<engine::UiImage> m_modalImg;
    engine::Ref<engine::VirtualCamera> m_mainMenuVCam;
    engine::Ref<engine::CanvasGroup> m_containerFadeCanvasGroup;
    engine::Ref<MoveAndFadeRectTransform> m_playerContainerMoveAndFade;
    engine::Ref<engine::Text> m_playerNameText;
    engine::Ref<engine::Text> m_playerRankText;
    engine::Ref<MoveAndFadeRectTransform> m_levelProgressionContainerMoveAndFade;
    engine::Ref<LevelProgressionContainer> m_levelProgressionContainer;
    std::vector<engine::Ref<engine::UiImage>> m_keyImgArray;
    bool m_useSlideAreaToStart = false;
    engine::Ref<InputControllers::SlideAreaHost> m_slideArea;
    engine::Ref<Zorvan::UI::PushButton> m_startBtn;
    engine::Ref<Zorvan::UI::PushButton> m_noAdsBtn;
    engine::Ref<Zorvan::UI::PushButton> m_vipBtn;
    engine::Ref<Zorvan::UI::PushButton> m_shopBtn;
    engine::Ref<Zorvan::UI::PushButton> m_settingsBtn;

    MainSceneUIManager* UIManager() const;

    void UpdatePlayerInfos();
    void UpdateMainMenuBtns();
    void UpdateCurrentKeys();
    void UpdateNotifications();
    void LaunchOneTimeOffer();
    void Init() {}

    void OnClickStartBtn();
    void OnClickShopBtn();
    void OnClickSettingsBtn();
    void OnClickNoAdsBtn() {}
    void OnClickVIPBtn();

    bool slideStartArmed() const { return m_slideStart.connected(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Back on the home screen goes on to the UI manager, which asks whether to leave the game.
    bool OnBackAction() override { return true; }
    void ResetToHiddenValue() override;
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    void OnShowFinished() override;
    engine::Routine HidePanelCR(float delay, bool instant) override;

  private:
    void FadeModal(float alpha, float duration);
    void FadeGroup(float alpha, float duration);

    engine::Tween m_fadeContainerTween;
    engine::Tween m_modalTween;
    engine::Color m_modalColor = engine::Color::Clear();
    engine::Subscription m_slideStart;
    std::vector<engine::Subscription> m_buttonClicks;
};

}  // namespace Zorvan::Scene::MainScene::UI
