// ChestRoomPanel: the room the win panel opens when the player holds three keys. Nine
// closed chests, three key icons and a banner announcing the room's best reward (the
// room's item, or its largest coin amount when no item is left). Each key opens one
// chest: coins are paid at once, the item is granted through the item-unlock popup.
// With the keys spent the player may take three more keys once (ads on), or leave;
// leaving goes home behind the fade and loads the next level. The saved keys are spent
// by the first chest opened.
//
//   ui.OpenPanel<ChestRoomPanel>(0.f, false, true, false, false, false);
//
// Fields the template sets: the intro keys and their group, the best-reward banner with
// its tick, holders, text and image, the chest banner, the nine chests, the key icons in
// their container, the two buttons in theirs; m_routes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/ads_management.h"
#include "app/config/game_assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "screens/results/chest_behaviour.h"
#include "screens/results/chest_intro_key.h"
#include "screens/results/result_routes.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"

namespace Zorvan::Scene::MainScene::UI {

class ChestRoomPanel : public Zorvan::UI::AUIPanel {
  public:
    using RewardType = ChestRewardType;
    static constexpr float kSlide = 150.f;

    engine::Ref<engine::CanvasGroup> m_introKeyCanvasGroup;
    std::vector<engine::Ref<ChestIntroKey>> m_introKeyArray;
    engine::Ref<engine::CanvasGroup> m_bestRewardCanvasGroup;
    engine::Ref<engine::RectTransform> m_bestRewardRectTfm;
    engine::Ref<engine::UiImage> m_bestRewardCheck;
    engine::Ref<engine::Object> m_coinsRewardHolder;
    engine::Ref<engine::Text> m_coinsRewardText;
    engine::Ref<engine::Object> m_skinRewardHolder;
    engine::Ref<engine::UiImage> m_skinRewardImage;
    engine::Ref<engine::RectTransform> m_chestBannerRctTfm;
    std::vector<engine::Ref<Zorvan::UI::ChestBehaviour>> m_chestBehaviours;
    engine::Ref<engine::CanvasGroup> m_keyContainerCanvasGroup;
    engine::Ref<engine::RectTransform> m_keyContainerRectTfm;
    std::vector<engine::Ref<engine::RectTransform>> m_keyRectTfmArray;
    engine::Ref<engine::CanvasGroup> m_btnContainerCanvasGroup;
    engine::Ref<engine::RectTransform> m_btnContainerRectTfm;
    engine::Ref<Zorvan::UI::PushButton> m_rewardedKeysButton;
    engine::Ref<Zorvan::UI::PushButton> m_noThanksBtn;

    ResultRoutes m_routes;

    void Init() {}
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    bool OnBackAction() override { return false; }
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

    void ChestBehaviourClicked(Zorvan::UI::ChestBehaviour& chest);
    void OnKeyUsed(bool lastChestIsItem);
    void OnCloseItemPopUp() { OnKeyUsed(true); }
    void OnRewardedKeysButtonClicked();
    void OnClickRewardedKeysButton();
    void OnRewardedFinished(AdsManagement::RewardedVideoEvent adEvent);
    void QuitPanel() { QuitPanel(0.f); }
    void QuitPanel(float delay);
    void OnFadeInComplete();
    void SetChestInteractable(bool interactable);

    RewardType bestRewardType() const { return m_bestRewardType; }
    const UnlockableContent* winnable() const { return m_winnable; }
    std::int32_t remainingKeys() const { return m_remainingKeys; }
    std::int32_t usedKeys() const { return m_usedKeys; }
    std::int32_t chestBiggestGemReward() const { return m_chestBiggestGemReward; }

  private:
    void ResetVisit();
    void FillChests();
    engine::Routine RewardCR(Zorvan::UI::ChestBehaviour& chest);
    void UpdateKeysDisplay();
    void SetBtnVisible(bool p_visible, float p_delay);
    void SetKeysVisible(bool p_visible, float p_delay);
    void SetBestRewardVisible(bool p_visible, float p_delay);
    static void SlideAndFade(engine::CanvasGroup* group, engine::RectTransform* rect, engine::Vec2 to,
                             float alpha, float delay);

    RewardType m_bestRewardType = RewardType::SOFTCURRENCY;
    const UnlockableContent* m_winnable = nullptr;
    std::int32_t m_remainingKeys = 3;
    std::int32_t m_usedKeys = 0;
    std::int32_t m_chestBiggestGemReward = 0;
    engine::Vec2 m_bannerSizeDelta{0.f};
    engine::Vec2 m_bestRewardAnchorPos{0.f};
    engine::Vec2 m_btnContainerPos{0.f};
    engine::Vec2 m_KeyContainerPos{0.f};
    std::array<engine::Tween, 3> m_keyTweenerArray;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Zorvan::Scene::MainScene::UI
