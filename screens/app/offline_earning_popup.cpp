/*
 * Pays out one offer of coins, either plain or doubled after a rewarded video. SetValue must run
 * for each offer: it stores the amount and clears the flags that mark the last one as paid. Both
 * payout paths set m_hasCollectCoins before adding currency, and both check it first, so whichever
 * comes first shuts out the other.
 */
#include "screens/app/offline_earning_popup.h"
#include "ui/rewarded_video.h"

#include "app/application_manager.h"
#include "engine/platform/platform.h"
#include "screens/app/main_scene_manager.h"
#include "ui/math_helper.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

using AdsManagement::RewardedVideoEvent;

void OfflineEarningPopup::OnStart() {
    m_collectClicked = m_collectCoinsButton->onClick.Subscribe([this] { OnCollectCoins(); });
    m_rewardClicked = m_collectCoinsRewardButton->onClick.Subscribe([this] { OnCollectRewardedClick(); });
}

void OfflineEarningPopup::OnDestroy() {
    m_collectClicked.Reset();
    m_rewardClicked.Reset();
    AClosablePopup::OnDestroy();
}

void OfflineEarningPopup::SetValue(std::uint64_t coinGain) {
    // Without this reset a reused popup would refuse the new offer as already collected.
    m_hasCollectCoins = false;
    m_rewardedVideoRewarded = false;  // a new offer
    m_coinGain = coinGain;
    if (engine::Text* text = m_coinGainText.get()) {
        text->SetText("$ " + Helpers::MathHelper::ConvertToEngineeringNotation(coinGain, 3, 3));
    }
    SetButtonsInteractable(true);
}

void OfflineEarningPopup::OnCollectCoins() {
    if (m_hasCollectCoins) {
        return;
    }
    // Set before the payout and the close, so a second call made during either returns early.
    m_hasCollectCoins = true;
    SetButtonsInteractable(false);
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::MediumImpact);
    ApplicationManager::AddSoftCurrency(m_coinGain);
    if (Zorvan::UI::AUIManager* ui = UIManager()) {
        // Forced, because IsClosable returns false for this popup.
        ui->CloseActivePopup(true);
    }
}

void OfflineEarningPopup::OnCollectRewardedClick() {
    if (m_collectCoinsRewardButton) {
        // The video's results come back through OnCollectVideoEnd, which may be called more than
        // once for one video, for example Rewarded and then Closed.
        Zorvan::UI::WatchRewardedVideo(*this, *m_collectCoinsRewardButton,
                                       &OfflineEarningPopup::OnCollectVideoEnd);
    }
}

void OfflineEarningPopup::OnCollectVideoEnd(RewardedVideoEvent adEvent) {
    switch (adEvent) {
        case RewardedVideoEvent::Rewarded:
            // The offer pays once, whichever way it is collected.
            if (m_rewardedVideoRewarded || m_hasCollectCoins) {
                return;
            }
            // Kept apart from m_hasCollectCoins so that Closed can tell a video that paid from one
            // that was left early.
            m_rewardedVideoRewarded = true;
            m_hasCollectCoins = true;
            SetButtonsInteractable(false);
            if (auto* scene = dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager())) {
                scene->SetRewardedShown(true);
            }
            // An offer of 500 coins pays 1000 here.
            ApplicationManager::AddSoftCurrency(m_coinGain * 2);
            if (Zorvan::UI::AUIManager* ui = UIManager()) {
                ui->CloseActivePopup(true);
            }
            CloseBusyOverlay();
            break;
        case RewardedVideoEvent::Closed:
            // After a reward the offer is settled and the buttons must stay off. Without one,
            // closing the video counts as a failure and falls through, giving the player both
            // choices again.
            if (m_rewardedVideoRewarded) {
                break;
            }
            [[fallthrough]];
        case RewardedVideoEvent::Failed:
            SetButtonsInteractable(true);
            CloseBusyOverlay();
            break;
        case RewardedVideoEvent::Opened:
            break;
    }
}

void OfflineEarningPopup::SetButtonsInteractable(bool interactable) {
    // Either button may be absent from the template; the one present is still switched.
    for (Zorvan::UI::PushButton* button : {m_collectCoinsButton.get(), m_collectCoinsRewardButton.get()}) {
        if (button != nullptr) {
            button->SetIsInteractable(interactable);
        }
    }
}

void OfflineEarningPopup::CloseBusyOverlay() {
    Zorvan::UI::AUIManager* ui = UIManager();
    // Asks for the close only when the UI manager has a processing popup set.
    if (ui != nullptr && ui->m_processingPopup) {
        ui->CloseProcessingPopup();
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
