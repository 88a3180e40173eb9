// LosePopup: the popup after a lost level. It offers a retry (or a revive, by layout)
// or a skip, and a give-up that goes home on the same level.
//
//   auto& lose = ui.OpenPopup<LosePopup>(0.f, false);
//   lose.Init(/*_showSkipBtnInRV=*/false);
//
// With ads off (or m_showOnlyNextBtn) only the next button shows. A VIP player gets the
// VIP offer and the give-up at once; anyone else the rewarded-video offer, or once per
// player its free look-alike, and the give-up after noThankBtnApparitionDelay seconds.
// The first accepted choice closes the popup: a revive continues the run where it
// failed; a retry, a skip or a give-up returns home behind the fade and loads the
// level to play (the next one after a skip, which counts as a done level); the back key
// closes it as a give-up does. Fields the
// template sets: the animator, the button container and the eleven buttons (any may be
// missing), the two layout switches, m_routes, and the message line (m_messageText,
// m_defaultMessage), which shows why the level was lost when the game gave a reason.
#pragma once

#include <string>
#include <vector>

#include "app/ads_management.h"
#include "engine/anim/animator.h"
#include "engine/canvas/text.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "screens/results/result_routes.h"
#include "ui/closable_popup.h"
#include "ui/move_and_fade_rect_transform.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class LosePopup : public Zorvan::UI::AClosablePopup {
  public:
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<MoveAndFadeRectTransform> m_btnContainerMove;
    engine::Ref<Zorvan::UI::PushButton> m_retryRVBtn, m_retryFakeRVBtn, m_retryVIPBtn;
    bool m_useReviveNotRetry = false;
    engine::Ref<Zorvan::UI::PushButton> m_reviveRVBtn, m_reviveFakeRVBtn, m_reviveVIPBtn;
    engine::Ref<Zorvan::UI::PushButton> m_skipRVBtn, m_skipFakeRVBtn, m_skipVIPBtn;
    engine::Ref<Zorvan::UI::PushButton> m_noThanksBtn;
    engine::Ref<Zorvan::UI::PushButton> m_nextBtn;
    bool m_showOnlyNextBtn = false;
    engine::Ref<engine::Text> m_messageText;
    std::string m_defaultMessage;

    ResultRoutes m_routes;

    bool retryOrReviveValidated() const { return m_retryOrReviveValidated; }
    bool skipValidated() const { return m_skipValidated; }

    void Init(bool _showSkipBtnInRV);
    void OnClickRetryRV();
    void OnClickRetryFakeOrVIP();
    void OnClickSkipRV();
    void OnClickSkipFakeOrVIP();
    void OnClickNoThanks();
    void CloseAndRetryOrReviveLevel();
    void CloseAndSkipLevel();
    void OnClickReviveRV();
    void OnRetryRV(AdsManagement::RewardedVideoEvent adEvent);
    void OnSkipRV(AdsManagement::RewardedVideoEvent adEvent);

    // Built once: the give-up wait and the button handlers.
    void OnCreate() override;
    // Each time shown: hidden buttons' container, no choice made, clicks allowed, the
    // level's fail reason (GameManager::failReason) or the default message.
    void OnEnable() override;
    void OnDestroy() override;
    void ResetToHiddenValue() override;
    engine::Routine ShowPopupCR(float _delay, bool _instant) override;
    engine::Routine HidePopupCR(float _delay, bool _instant) override;

  private:
    std::vector<engine::Ref<Zorvan::UI::PushButton>> AllButtons() const;
    engine::Routine NoThanksDelayCR();
    // Set by an Init made while the popup waited in the queue: the no-thanks countdown
    // starts when the popup is shown.
    bool m_noThanksCountdownPending = false;
    void AfterHomeIsCovered();

    bool m_retryOrReviveValidated = false;
    bool m_skipValidated = false;
    float m_noThxDelayWFS = 3.5f;
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Zorvan::Scene::MainScene::UI
