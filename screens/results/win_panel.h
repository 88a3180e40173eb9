// WinPanel: the panel after every won level. It pays the level's coins and decides what
// comes next.
//
//   auto& win = ui.OpenPanel<WinPanel>();
//   win.Init();                        // this win's caption, amount, gauge and buttons
//
// The amount is levelEarning plus the coins picked up. The panel builds up (caption,
// burst, counters, the item-unlock gauge's step) and then offers the collect buttons:
// the plain collect alone when ads are off, the VIP collect (five times) to a
// subscriber, else the multiplier gauge with the rewarded-video collect, or once per
// player its free look-alike, and a late no-thanks (the plain amount). Collecting pays
// once through AddSoftCurrency and counts the button down; then the chest room follows
// when three keys are held, else the bonus cards when they are on, else home behind
// the fade, where the next level is loaded. The first collect blocks every later click
// of this showing. Fields the template sets: the animator, the texts, containers,
// counters, gauges and the six buttons; the delays have their usual defaults; m_routes
// say where the panel leads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/ads_management.h"
#include "app/config/game_assets.h"
#include "engine/anim/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/text.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"
#include "screens/results/item_unlock_gauge.h"
#include "screens/results/result_routes.h"
#include "screens/results/reward_gauge_multiplier.h"
#include "ui/currency/currency_counter.h"
#include "ui/move_and_fade_rect_transform.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"

namespace Zorvan::Scene::MainScene::UI {

class WinPanel : public Zorvan::UI::AUIPanel {
  public:
    static constexpr std::int32_t kVIPMultiplier = 5;

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ParticleSystemComponent> m_burstPS;
    engine::Ref<engine::Text> m_levelText;
    std::vector<engine::Ref<MoveAndFadeRectTransform>> m_otherContainerDisplayArray;
    float m_otherContainerDisplayShowDelay = 0.5f;
    float m_otherContainerDisplayFrq = 0.15f;
    std::vector<engine::Ref<CurrencyCounter>> m_counterDisplayArray;
    float m_counterDisplayShowDelay = 0.5f;
    float m_counterDisplayFrq = 0.15f;
    bool m_currencyGainCounterUseTweenInAdditionToAnimatorShow = false;
    engine::Ref<CurrencyCounter> m_currencyGainCounterDisplay;
    float m_currencyGainCounterShowDelay = 0.5f;
    bool m_itemGaugeUseTweenInAdditionToAnimatorShow = true;
    engine::Ref<MoveAndFadeRectTransform> m_itemUnlockGaugeMoveAndFade;
    engine::Ref<ItemUnlockGauge> m_itemUnlockManager;
    float m_itemGaugeShowDelay = 2.f;
    float m_itemGaugeUpdateDelay = 2.f;
    bool m_itemGaugeHideOnFinish = true;
    float m_btnContainerShowDelay = 1.5f;
    engine::Ref<MoveAndFadeRectTransform> m_btnContainerMove;
    bool m_showSimpleCollectOnly = false;
    engine::Ref<Zorvan::UI::PushButton> m_normalCollectBtn;
    engine::Ref<Zorvan::UI::PushButton> m_RVMultiplyCollectBtn;
    engine::Ref<Zorvan::UI::PushButton> m_FakeRVMultiplyCollectBtn;
    engine::Ref<RewardGaugeMultiplier> m_RVMultiplierManager;
    std::vector<engine::Ref<engine::CanvasGroup>> m_RVMultiplierInnerBlackVeilArray;
    engine::Ref<Zorvan::UI::PushButton> m_VIPCollectBtn;
    engine::Ref<Zorvan::UI::PushButton> m_noThanksBtn;

    ResultRoutes m_routes;

    // ---- state of this win ----
    const UnlockableContent* currentGaugeUnlockableReward() const { return m_currentGaugeUnlockableReward; }
    std::int32_t collectedCurrency() const { return m_collectedCurrency; }
    bool hasCollectedRVReward() const { return m_hasCollectedRVReward; }
    bool showChestRoomPanelOnHide() const { return m_showChestRoomPanelOnHide; }
    bool showBonusCardPanelOnHide() const { return m_showBonusCardPanelOnHide; }

    void Init();
    void OnClickCollect();
    void OnClickVIPCollect();
    void OnClickRVMultiplyCollect();
    void OnClickFakeRVMultiplyCollect();
    void OnClickNoThanks();
    void OnUnlockGaugeFinished(bool p_completed);
    void OnRVMultiplyIndexUpdate();
    void OnRVMultiplyInteractableChange(bool value);
    // The result of a rewarded video watched for the multiplied collect (never requested).
    void OnCollectRV(AdsManagement::RewardedVideoEvent adEvent);
    void OpenNextPanel();
    void OnFadeInComplete();

    // Built once: the base's waits and reset, then the button and gauge subscriptions.
    void OnCreate() override;
    void OnDestroy() override;
    // The back key does nothing here.
    bool OnBackAction() override { return false; }
    void ResetToHiddenValue() override;
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

  private:
    bool FreeMultiplierOnOffer() const;
    void SetCorrectBtns();
    void StartButtonRoutine();
    void CollectMultiplied(Zorvan::UI::PushButton* button);
    engine::Routine ButtonsCR();
    engine::Routine NoThanksCountdownCR(float delay);
    engine::Routine CollectCR(double amount, Zorvan::UI::PushButton* button);
    engine::Routine NoThanksCR(double amount);

    const UnlockableContent* m_currentGaugeUnlockableReward = nullptr;
    std::int32_t m_collectedCurrency = 0;
    bool m_hasCollectedRVReward = false;
    bool m_showChestRoomPanelOnHide = false;
    bool m_showBonusCardPanelOnHide = false;

    // Waits prepared at creation, from the delays as they were then.
    float m_burstParticleWFS = 0.1f;
    float m_otherContainerDisplayShowDelayWFS = 0.5f;
    float m_otherContainerDisplayFrqWFS = 0.15f;
    float m_counterDisplayShowDelayWFS = 0.5f;
    float m_counterDisplayFrqWFS = 0.15f;
    float m_currencyGainCounterShowDelayWFS = 0.5f;
    float m_gaugeShowDelayWFS = 2.f;
    float m_gaugeAnimationDelayWFS = 2.f;
    float m_btnContainerShowDelayWSF = 1.5f;
    float m_collectSoftDurationWFS = 1.5f;

    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Zorvan::Scene::MainScene::UI
