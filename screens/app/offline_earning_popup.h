// OfflineEarningPopup: offers the coins earned while the game was away, collected as they
// are or doubled through the rewarded button.
//
//   auto& popup = ui.OpenPopup<OfflineEarningPopup>();
//   popup.SetValue(coins);
//
// The offer pays once: the first collect (plain or rewarded) makes both buttons
// non-interactable and closes the popup. The back key does not close it. A rewarded
// button grants its reward on the click, as a finished video would; a provider's
// results reach OnCollectVideoEnd. Fields the template sets: the text and both buttons.
#pragma once

#include <cstdint>

#include "app/ads_management.h"
#include "engine/canvas/text.h"
#include "engine/core/ref.h"
#include "ui/closable_popup.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class OfflineEarningPopup : public Zorvan::UI::AClosablePopup {
  public:
    engine::Ref<engine::Text> m_coinGainText;
    engine::Ref<Zorvan::UI::PushButton> m_collectCoinsButton;
    engine::Ref<Zorvan::UI::PushButton> m_collectCoinsRewardButton;

    void SetValue(std::uint64_t coinGain);
    void OnCollectCoins();
    void OnCollectRewardedClick();
    void OnCollectVideoEnd(AdsManagement::RewardedVideoEvent adEvent);

    bool IsClosable() override { return false; }
    std::uint64_t coinGain() const { return m_coinGain; }
    bool collected() const { return m_hasCollectCoins; }

    void OnStart() override;
    void OnDestroy() override;

  private:
    void SetButtonsInteractable(bool interactable);
    void CloseBusyOverlay();

    std::uint64_t m_coinGain = 0;
    bool m_rewardedVideoRewarded = false;
    bool m_hasCollectCoins = false;
    engine::Subscription m_collectClicked;
    engine::Subscription m_rewardClicked;
};

}  // namespace Zorvan::Scene::MainScene::UI
