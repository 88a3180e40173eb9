/*
 * Runs the popup shown after a lost level: Init picks which offer buttons appear, and the click
 * handlers turn one press into one close. A handler blocks clicks, records the choice in
 * m_retryOrReviveValidated or m_skipValidated and calls Close. HidePopupCR then reads those flags
 * and either continues the run or goes home and loads a level. Video offers take a detour through
 * OnRetryRV or OnSkipRV, which free the clicks again when the video fails. Init may run before the
 * popup is active, in which case the give-up countdown is left to OnEnable.
 */
#include "screens/results/lose_popup.h"
#include "ui/rewarded_video.h"

#include "app/application_manager.h"
#include "engine/core/object.h"
#include "game/game_manager.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

constexpr float kChoiceCloseDelay = 0.3f;
constexpr float kGiveUpCloseDelay = 0.2f;
constexpr float kReviveHideSeconds = 0.25f;
constexpr float kInstantAnimatorSpeed = 100.f;

// Each branch of Init can show its button without testing it first, since a layout may leave
// buttons out.
void Show(const engine::Ref<Zorvan::UI::PushButton>& button) {
    if (button) {
        button->object().SetActive(true);
    }
}

}  // namespace

std::vector<engine::Ref<Zorvan::UI::PushButton>> LosePopup::AllButtons() const {
    return {m_retryRVBtn, m_retryFakeRVBtn, m_retryVIPBtn, m_reviveRVBtn, m_reviveFakeRVBtn, m_reviveVIPBtn,
            m_skipRVBtn,  m_skipFakeRVBtn,  m_skipVIPBtn,  m_noThanksBtn, m_nextBtn};
}

void LosePopup::OnCreate() {
    m_noThxDelayWFS = ApplicationManager::config().ui.noThankBtnApparitionDelay;
    Zorvan::UI::AClosablePopup::OnCreate();
    // The lambdas hold a plain this, so the subscriptions are kept in m_subscriptions and let go
    // in OnDestroy.
    auto wire = [this](const engine::Ref<Zorvan::UI::PushButton>& button, void (LosePopup::*handler)()) {
        if (button) {
            m_subscriptions.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    wire(m_retryRVBtn, &LosePopup::OnClickRetryRV);
    wire(m_reviveRVBtn, &LosePopup::OnClickReviveRV);
    // One handler serves these four: HidePopupCR later tells a retry from a revive by
    // m_useReviveNotRetry, not by the button pressed.
    for (const auto* b : {&m_retryFakeRVBtn, &m_retryVIPBtn, &m_reviveFakeRVBtn, &m_reviveVIPBtn}) {
        wire(*b, &LosePopup::OnClickRetryFakeOrVIP);
    }
    wire(m_skipRVBtn, &LosePopup::OnClickSkipRV);
    wire(m_skipFakeRVBtn, &LosePopup::OnClickSkipFakeOrVIP);
    wire(m_skipVIPBtn, &LosePopup::OnClickSkipFakeOrVIP);
    wire(m_nextBtn, &LosePopup::OnClickNoThanks);
    wire(m_noThanksBtn, &LosePopup::OnClickNoThanks);
}

void LosePopup::OnDestroy() {
    Zorvan::UI::AClosablePopup::OnDestroy();
    m_subscriptions.clear();
}

void LosePopup::OnEnable() {
    Zorvan::UI::AClosablePopup::OnEnable();
    // The container is hidden at once here and brought in by ShowPopupCR after the show animation.
    // Flags left from an earlier showing are cleared too, or a plain give-up could count as a
    // retry or a skip.
    ResetToHiddenValue();
    m_retryOrReviveValidated = false;
    m_skipValidated = false;
    SetCanClick(true);
    if (engine::Text* message = m_messageText.get()) {
        const GameManager* game = GameManager::Instance();
        message->SetText(game != nullptr && !game->failReason().empty() ? game->failReason()
                                                                        : m_defaultMessage);
    }
    // The flag is lowered before the routine starts, so enabling the popup again without a new
    // Init does not start a second countdown.
    if (m_noThanksCountdownPending) {
        m_noThanksCountdownPending = false;
        StartRoutine(NoThanksDelayCR());
    }
}

void LosePopup::ResetToHiddenValue() {
    if (m_btnContainerMove) {
        m_btnContainerMove->SetVisible(false, true);
    }
}

void LosePopup::Init(bool show) {
    // Forgets a countdown left by an earlier Init. Otherwise a second Init that ends in the
    // next-button or subscriber branch would still have OnEnable start one.
    m_noThanksCountdownPending = false;
    // The branches below only switch buttons on, so a repeated Init must start with all of them
    // off.
    for (const engine::Ref<Zorvan::UI::PushButton>& button : AllButtons()) {
        if (button) {
            button->object().SetActive(false);
        }
    }
    if (m_showOnlyNextBtn || !ApplicationManager::config().application.enableAds) {
        Show(m_nextBtn);
        return;
    }
    if (ApplicationManager::datas().subscribed()) {
        if (show) {
            Show(m_skipVIPBtn);
        } else {
            Show(m_useReviveNotRetry ? m_reviveVIPBtn : m_retryVIPBtn);
        }
        Show(m_noThanksBtn);
        return;
    }
    // While the popup is not active yet the wait is left to OnEnable, so the delay counts from the
    // moment the player sees the popup.
    if (isActiveAndEnabled()) {
        StartRoutine(NoThanksDelayCR());
    } else {
        m_noThanksCountdownPending = true;
    }
    // The free button needs both the configuration switch and an unused free turn; with either
    // missing, the video button takes its place.
    const bool free = ApplicationManager::config().application.enableFakeRV &&
                      !ApplicationManager::datas().fakeRVRetryUsed();
    if (show) {
        Show(free ? m_skipFakeRVBtn : m_skipRVBtn);
    } else if (m_useReviveNotRetry) {
        Show(free ? m_reviveFakeRVBtn : m_reviveRVBtn);
    } else {
        Show(free ? m_retryFakeRVBtn : m_retryRVBtn);
    }
}

engine::Routine LosePopup::NoThanksDelayCR() {
    co_await engine::Wait(m_noThxDelayWFS);
    Show(m_noThanksBtn);
}

void LosePopup::CloseAndRetryOrReviveLevel() {
    SetCanClick(false);
    // Set before Close, because HidePopupCR reads it to choose what follows the hide.
    m_retryOrReviveValidated = true;
    Close(kChoiceCloseDelay, false);
}

void LosePopup::CloseAndSkipLevel() {
    SetCanClick(false);
    m_skipValidated = true;
    Close(kChoiceCloseDelay, false);
}

void LosePopup::OnClickRetryRV() {
    if (CanClick() && m_retryRVBtn) {
        // Clicks stay blocked while the video runs. OnRetryRV frees them on Failed; on Rewarded
        // they stay blocked because the popup is closing.
        SetCanClick(false);
        Zorvan::UI::WatchRewardedVideo(*this, *m_retryRVBtn, &LosePopup::OnRetryRV);
    }
}

void LosePopup::OnClickReviveRV() {
    if (CanClick() && m_reviveRVBtn) {
        SetCanClick(false);
        Zorvan::UI::WatchRewardedVideo(*this, *m_reviveRVBtn, &LosePopup::OnRetryRV);
    }
}

void LosePopup::OnClickRetryFakeOrVIP() {
    if (CanClick()) {
        CloseAndRetryOrReviveLevel();
    }
}

void LosePopup::OnClickSkipRV() {
    if (CanClick() && m_skipRVBtn) {
        SetCanClick(false);
        Zorvan::UI::WatchRewardedVideo(*this, *m_skipRVBtn, &LosePopup::OnSkipRV);
    }
}

void LosePopup::OnClickSkipFakeOrVIP() {
    if (CanClick()) {
        CloseAndSkipLevel();
    }
}

// Serves both the next button and the no-thanks button. It sets no choice flag, so HidePopupCR
// goes straight to the way home without raising the done count.
void LosePopup::OnClickNoThanks() {
    // Giving up needs no free click, but a choice already on its way home stands: a
    // second hide would fade and load the level twice.
    if (isHiding()) {
        return;
    }
    SetCanClick(false);
    Close(kGiveUpCloseDelay, false);
}

// Shared by the retry and revive videos. Events other than Failed and Rewarded change nothing, so
// clicks stay blocked until one of those two arrives.
void LosePopup::OnRetryRV(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        CloseAndRetryOrReviveLevel();
    }
}

void LosePopup::OnSkipRV(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        CloseAndSkipLevel();
    }
}

engine::Routine LosePopup::ShowPopupCR(float delay, bool instant) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    // Fetched after the wait, so the routine does not carry a pointer taken before it was
    // suspended.
    engine::Animator* animator = m_animator.get();
    if (animator != nullptr) {
        animator->SetTrigger("Show");
    }
    if (!instant) {
        if (animator != nullptr) {
            animator->speed = 1.f;  // an earlier instant show left it fast
        }
        co_await engine::Wait(m_showDurationWFS);
    } else if (animator != nullptr) {
        animator->speed = kInstantAnimatorSpeed;  // the animation completes at once
    }
    // The buttons come in last: after m_showDurationWFS in a normal show, right after the trigger
    // in an instant one.
    if (m_btnContainerMove) {
        m_btnContainerMove->SetVisible(true, false);
    }
}

// Carries out the recorded choice. A skip raises the done count and goes home, a retry goes home,
// a revive stays in the run, and with no flag set it is a give-up.
engine::Routine LosePopup::HidePopupCR(float delay, bool /*instant*/) {
    // Covers closes that did not pass through a click handler of this popup.
    SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    if (m_skipValidated) {
        // Each flag is lowered as it is used, so one choice cannot be applied by two hides.
        m_skipValidated = false;
        if (GameManager* game = GameManager::Instance()) {
            // Must come before SetTargetLevelAndLoadLevel in AfterHomeIsCovered, so the level is
            // chosen with the skipped one already counted.
            game->IncreaseLevelDoneCount();
        }
    }
    if (m_retryOrReviveValidated) {
        m_retryOrReviveValidated = false;
        // An accepted retry or revive uses up the free turn however it was obtained, by video,
        // free button or subscription. The next Init then offers the video button.
        ApplicationManager::datas().SetFakeRVRetryUsed(true);
        if (m_useReviveNotRetry) {
            if (engine::Animator* animator = m_animator.get()) {
                animator->SetTrigger("Hide");
            }
            co_await engine::Wait(kReviveHideSeconds);
            if (m_btnContainerMove) {
                m_btnContainerMove->SetVisible(false, false);
            }
            // The route is preferred; without it, or without a UI manager, the game is told
            // directly so the run still continues.
            if (m_routes.revive && UIManager() != nullptr) {
                m_routes.revive(*UIManager());
            } else if (GameManager* game = GameManager::Instance()) {
                game->Revive();
            }
            // The hide counts as finished kReviveHideSeconds plus m_hideDurationWFS after the
            // trigger, while the run is already going on.
            co_await engine::Wait(m_hideDurationWFS);
            OnHideFinished();
            // Leaves before the way home, which would load a level over the revived run.
            co_return;
        }
    }
    Zorvan::UI::AUIManager* ui = UIManager();
    if (m_routes.openHomeWithFade && ui != nullptr) {
        // The callback runs later, behind the fade, so it holds a Ref and tests it instead of
        // relying on a plain this.
        m_routes.openHomeWithFade(*ui, [self = engine::Ref<LosePopup>(this)] {
            if (self) {
                self->AfterHomeIsCovered();
            }
        });
    } else {
        // With no home route or UI manager there is no fade to wait for, so the same last step
        // runs at once and the level still loads.
        AfterHomeIsCovered();
    }
}

void LosePopup::AfterHomeIsCovered() {
    OnHideFinished();
    if (GameManager* game = GameManager::Instance()) {
        game->SetTargetLevelAndLoadLevel();
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
