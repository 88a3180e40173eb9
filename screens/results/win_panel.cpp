/*
 * Runs the panel shown after a won level, from counting the coins to leaving for the next screen.
 * Init works out the earnings and picks the buttons, then ShowPanelCR reveals the parts in turn
 * and ends in ButtonsCR, either directly or once the unlock gauge reports that it has finished. A
 * collect click leads to CollectCR or NoThanksCR, which pay first, animate after, and call
 * OpenNextPanel. The order matters: m_collectedCurrency must be set before the buttons are
 * labelled, and the gauge must be stopped before its multiplier is read. m_hasCollectedRVReward
 * carries the kind of collect over to the choice of next screen.
 */
#include "screens/results/win_panel.h"
#include "ui/rewarded_video.h"

#include <cmath>
#include <string>

#include "app/application_manager.h"
#include "engine/core/object.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "screens/results/number_text.h"
#include "ui/currency/money_top_canvas.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

// Also the pause before a no-thanks payment, not just a multiplied one.
constexpr float kMultipliedCollectPause = 0.2f;
constexpr float kAfterCollectPause = 0.6f;
constexpr float kHideAnimationSeconds = 0.7f;

void SetActive(const engine::Ref<Zorvan::UI::PushButton>& button, bool active) {
    if (button) {
        button->object().SetActive(active);
    }
}

bool IsActive(const engine::Ref<Zorvan::UI::PushButton>& button) {
    return button && button->object().activeSelf();
}

// Coins are whole: a multiplied amount is paid truncated toward zero.
std::uint64_t Payment(double amount) {
    // The test comes before the cast because a negative double has no defined conversion to an
    // unsigned type. Zero and negative amounts pay 0.
    return amount > 0.0 ? static_cast<std::uint64_t>(amount) : 0;
}

}  // namespace

// The gauge tests the same condition itself to decide whether its cursor may start. The two must
// agree, or the free button could appear above a cursor that still waits for a video.
bool WinPanel::FreeMultiplierOnOffer() const {
    return !gameData().fakeRVclaimMultiplierUsed() && appConfig().enableFakeRV;
}

void WinPanel::OnCreate() {
    // The waits are copied once here, so changing these delay fields later does not affect a panel
    // that already exists.
    m_otherContainerDisplayShowDelayWFS = m_otherContainerDisplayShowDelay;
    m_otherContainerDisplayFrqWFS = m_otherContainerDisplayFrq;
    m_counterDisplayShowDelayWFS = m_counterDisplayShowDelay;
    m_counterDisplayFrqWFS = m_counterDisplayFrq;
    m_currencyGainCounterShowDelayWFS = m_currencyGainCounterShowDelay;
    m_gaugeShowDelayWFS = m_itemGaugeShowDelay;
    m_gaugeAnimationDelayWFS = m_itemGaugeUpdateDelay;
    m_btnContainerShowDelayWSF = m_btnContainerShowDelay;
    m_collectSoftDurationWFS = ApplicationManager::config().ui.defaultCounterGainTimer;
    Zorvan::UI::AUIPanel::OnCreate();

    // This event belongs to the gauge class, not to one gauge, so OnUnlockGaugeFinished has to
    // check that this panel is the one being shown.
    m_subscriptions.push_back(ItemUnlockGauge::onAnimationFinishAction.Subscribe(
        [this](bool completed) { OnUnlockGaugeFinished(completed); }));
    auto onClick = [this](const engine::Ref<Zorvan::UI::PushButton>& button, void (WinPanel::*handler)()) {
        if (button) {
            m_subscriptions.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    onClick(m_normalCollectBtn, &WinPanel::OnClickCollect);
    onClick(m_VIPCollectBtn, &WinPanel::OnClickVIPCollect);
    onClick(m_RVMultiplyCollectBtn, &WinPanel::OnClickRVMultiplyCollect);
    onClick(m_FakeRVMultiplyCollectBtn, &WinPanel::OnClickFakeRVMultiplyCollect);
    onClick(m_noThanksBtn, &WinPanel::OnClickNoThanks);
    if (m_RVMultiplyCollectBtn) {
        // Follows the video button as it gains or loses its video, so the cursor and veil change
        // with it while the panel is open.
        m_subscriptions.push_back(m_RVMultiplyCollectBtn->onInteractableChangeAction.Subscribe(
            [this](bool value) { OnRVMultiplyInteractableChange(value); }));
    }
    if (m_RVMultiplierManager) {
        m_subscriptions.push_back(
            m_RVMultiplierManager->onMultiplierUpdateAction.Subscribe([this] { OnRVMultiplyIndexUpdate(); }));
    }
}

void WinPanel::OnDestroy() {
    Zorvan::UI::AUIPanel::OnDestroy();
    m_subscriptions.clear();
}

// Puts the parts in their hidden state without animation and sets the counters to zero, so that
// ShowPanelCR can reveal them and count up from 0.
void WinPanel::ResetToHiddenValue() {
    if (m_btnContainerMove) {
        m_btnContainerMove->SetVisible(false, true);
    }
    if (m_itemUnlockGaugeMoveAndFade) {
        m_itemUnlockGaugeMoveAndFade->SetVisible(false, true);
    }
    // Entries of the two display arrays are used without a null check, so each must be set.
    for (const engine::Ref<CurrencyCounter>& counter : m_counterDisplayArray) {
        counter->SetVisible(false, true);
        counter->SetCurrencyInstant(0, "", true, "0");
    }
    for (const engine::Ref<MoveAndFadeRectTransform>& container : m_otherContainerDisplayArray) {
        container->SetVisible(false, true);
    }
    if (CurrencyCounter* gain = m_currencyGainCounterDisplay.get()) {
        // When the animator reveals the gain counter instead, it is only zeroed here, and
        // ShowPanelCR makes it visible.
        if (m_currencyGainCounterUseTweenInAdditionToAnimatorShow) {
            gain->SetVisible(false, true);
        }
        gain->SetCurrencyInstant(0, "", true, "0");
    }
}

// Prepares one win: resets the display, settles the previewed item, adds up the coins and picks
// the buttons last, since their labels need the total.
void WinPanel::Init() {
    ResetToHiddenValue();
    SetCanClick(true);
    if (Zorvan::UI::AUIManager* ui = UIManager()) {
        ui->ShowTopCanvas<MoneyTopCanvas>();
    }
    GameDatas& datas = gameData();
    if (engine::Text* title = m_levelText.get()) {
        title->SetText("LEVEL " + std::to_string(datas.totalLevelDoneCount()));
    }
    // The veils are clear from the start for a free multiplier. For a video they begin opaque and
    // are cleared when the reward is granted.
    const float veilAlpha = FreeMultiplierOnOffer() ? 0.f : 1.f;
    for (const engine::Ref<engine::CanvasGroup>& veil : m_RVMultiplierInnerBlackVeilArray) {
        veil->SetAlpha(veilAlpha);
    }
    m_collectedCurrency = 0;
    m_showChestRoomPanelOnHide = false;
    m_showBonusCardPanelOnHide = false;

    // The previewed item stays from win to win until it is unlocked.
    const bool contentRemains = datas.HasRandomUnlockableContentRemaining();
    // Tested before drawing an item: the loop below ends only on an item that is still locked, so
    // it must not start when none remains.
    if (contentRemains) {
        if (m_currentGaugeUnlockableReward == nullptr) {
            // Keeps the address of the item, not a copy, so the item has to stay in place between
            // wins.
            m_currentGaugeUnlockableReward = &datas.SelectRandomUnlockableContent();
        }
        while (datas.IsContentUnlocked(*m_currentGaugeUnlockableReward)) {
            m_currentGaugeUnlockableReward = &datas.SelectRandomUnlockableContent();
        }
    } else {
        m_currentGaugeUnlockableReward = nullptr;
    }
    if (ItemUnlockGauge* gauge = m_itemUnlockManager.get()) {
        if (contentRemains && appConfig().enableWinPanelUnlockItemGauge) {
            gauge->object().SetActive(true);
            // The pointer is set here, because contentRemains is true only on the path that filled
            // it.
            gauge->SetInstantInitValue(m_currentGaugeUnlockableReward->icon);
        } else {
            gauge->object().SetActive(false);
        }
    }

    std::int32_t levelCoins = 0;
    // Without a game or a loaded level the collected coins count as 0, and the player still gets
    // the level earning.
    if (GameManager* game = GameManager::Instance(); game != nullptr && game->level() != nullptr) {
        levelCoins = game->level()->softCurrencyCollected;
    }
    // For example, a level earning of 50 and 12 coins picked up give 62, the base for each
    // multiplier.
    m_collectedCurrency = ApplicationManager::config().meta.levelEarning + levelCoins;
    SetCorrectBtns();
}

// Chooses one of three layouts: the simple collect, the subscriber collect, or the gauge with a
// video or free button. The no-thanks button is switched off in all three; NoThanksCountdownCR
// brings it in later.
void WinPanel::SetCorrectBtns() {
    const std::string amount = std::to_string(m_collectedCurrency);
    for (const engine::Ref<Zorvan::UI::PushButton>* button :
         {&m_normalCollectBtn, &m_RVMultiplyCollectBtn, &m_FakeRVMultiplyCollectBtn}) {
        if (*button) {
            (*button)->SetText(amount);
        }
    }
    if (m_VIPCollectBtn) {
        // Widened to 64 bits before multiplying, so a large amount cannot overflow an int in the
        // label.
        m_VIPCollectBtn->SetText(
            std::to_string(static_cast<std::int64_t>(kVIPMultiplier) * m_collectedCurrency));
    }
    // Starts from all buttons off, because the panel can be set up again for another win with a
    // different layout.
    for (const engine::Ref<Zorvan::UI::PushButton>* button :
         {&m_normalCollectBtn, &m_RVMultiplyCollectBtn, &m_FakeRVMultiplyCollectBtn, &m_VIPCollectBtn,
          &m_noThanksBtn}) {
        SetActive(*button, false);
    }
    if (m_RVMultiplierManager) {
        m_RVMultiplierManager->object().SetActive(false);
    }
    if (m_showSimpleCollectOnly || !appConfig().enableAds) {
        SetActive(m_normalCollectBtn, true);
        return;
    }
    if (gameData().subscribed()) {
        SetActive(m_VIPCollectBtn, true);
        return;
    }
    if (m_RVMultiplierManager) {
        m_RVMultiplierManager->object().SetActive(true);
    }
    const bool free = FreeMultiplierOnOffer();
    // Exactly one of the two is asked to show, so a press has a single meaning for the gauge.
    SetActive(m_RVMultiplyCollectBtn, !free);
    SetActive(m_FakeRVMultiplyCollectBtn, free);
    // The state the button is in (no video available greys an ad button), not the flag it was given.
    OnRVMultiplyInteractableChange(m_RVMultiplyCollectBtn && m_RVMultiplyCollectBtn->interactable());
}

// Reveals the panel step by step: animator, burst, containers, counters, gain, then the gauge if
// it takes part. Members are fetched again after the waits, since an object may be gone by the
// time the routine resumes.
engine::Routine WinPanel::ShowPanelCR(float p_delay, bool /*p_instant*/) {
    if (Zorvan::UI::AUIManager* ui = UIManager()) {
        ui->ShowTopCanvas<MoneyTopCanvas>();
    }
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    if (engine::Animator* animator = m_animator.get()) {
        animator->SetTrigger("Show");
    }
    CurrencyCounter* gain = m_currencyGainCounterDisplay.get();
    // Here the animator does the moving, so the counter only has to be switched visible, without
    // its own tween.
    if (gain != nullptr && !m_currencyGainCounterUseTweenInAdditionToAnimatorShow) {
        gain->SetVisible(true, true);
    }
    ItemUnlockGauge* gauge = m_itemUnlockManager.get();
    // A lambda, so the question is asked afresh after the waits and does not rest on an answer
    // from the start.
    const auto gaugeTakesPart = [this] {
        const ItemUnlockGauge* g = m_itemUnlockManager.get();
        return g != nullptr && g->object().activeSelf();
    };
    if (gaugeTakesPart() && !m_itemGaugeUseTweenInAdditionToAnimatorShow && m_itemUnlockGaugeMoveAndFade) {
        m_itemUnlockGaugeMoveAndFade->SetVisible(true, true);
    }
    co_await engine::Wait(m_burstParticleWFS);
    if (engine::ParticleSystemComponent* burst = m_burstPS.get()) {
        // Stopped first, so a burst still running from an earlier show starts over.
        burst->Stop();
        burst->Play();
    }
    if (!m_otherContainerDisplayArray.empty()) {
        co_await engine::Wait(m_otherContainerDisplayShowDelayWFS);
        for (const engine::Ref<MoveAndFadeRectTransform>& container : m_otherContainerDisplayArray) {
            container->SetVisible(true, false);
            co_await engine::Wait(m_otherContainerDisplayFrqWFS);
        }
    }
    if (!m_counterDisplayArray.empty()) {
        co_await engine::Wait(m_counterDisplayShowDelayWFS);
        for (const engine::Ref<CurrencyCounter>& counter : m_counterDisplayArray) {
            counter->SetVisible(true, false);
            co_await engine::Wait(m_counterDisplayFrqWFS);
        }
    }
    gain = m_currencyGainCounterDisplay.get();
    if (gain != nullptr && m_currencyGainCounterUseTweenInAdditionToAnimatorShow) {
        co_await engine::Wait(m_currencyGainCounterShowDelayWFS);
        gain = m_currencyGainCounterDisplay.get();
        if (gain != nullptr) {
            gain->SetVisible(true, false);
        }
    }
    if (gain != nullptr) {
        // Clamped at 0 because a negative int cast to an unsigned 64-bit value would turn into a
        // huge number.
        gain->UpdateDisplay(static_cast<std::uint64_t>(std::max(m_collectedCurrency, 0)), "", -1.f, true,
                            "0");
    }
    // Without a gauge no finish event will come, so the buttons are started here.
    if (!gaugeTakesPart()) {
        StartButtonRoutine();
        co_return;
    }
    if (m_itemGaugeUseTweenInAdditionToAnimatorShow) {
        co_await engine::Wait(m_gaugeShowDelayWFS);
        if (m_itemUnlockGaugeMoveAndFade) {
            m_itemUnlockGaugeMoveAndFade->SetVisible(true, false);
        }
    }
    co_await engine::Wait(m_gaugeAnimationDelayWFS);
    gauge = m_itemUnlockManager.get();
    if (gauge != nullptr) {
        // The routine ends here; the buttons follow when the gauge raises its finish event and
        // OnUnlockGaugeFinished picks it up.
        gauge->AnimateGauge();
    }
}

// The buttons follow whether or not the item was completed, so the argument is not used.
void WinPanel::OnUnlockGaugeFinished(bool /*p_completed*/) {
    // The gauge raises its event for whichever panel listens: only a shown panel goes on.
    if (!object().activeInHierarchy()) {
        return;
    }
    if (m_itemGaugeHideOnFinish && m_itemUnlockGaugeMoveAndFade) {
        m_itemUnlockGaugeMoveAndFade->SetVisible(false, false);
    }
    StartButtonRoutine();
}

void WinPanel::StartButtonRoutine() {
    StartRoutine(ButtonsCR());
}

engine::Routine WinPanel::ButtonsCR() {
    co_await engine::Wait(m_btnContainerShowDelayWSF);
    SetCanClick(true);
    if (m_btnContainerMove) {
        m_btnContainerMove->SetVisible(true, false);
    }
    // No countdown starts with the free multiplier on offer, with the simple collect or with ads
    // off. The no-thanks button then stays hidden, as SetCorrectBtns left it.
    if (!FreeMultiplierOnOffer() && !m_showSimpleCollectOnly && appConfig().enableAds) {
        StartRoutine(NoThanksCountdownCR(ApplicationManager::config().ui.noThankBtnApparitionDelay));
    }
    // The cursor is started only when a multiply button is showing.
    if ((IsActive(m_RVMultiplyCollectBtn) || IsActive(m_FakeRVMultiplyCollectBtn)) && m_RVMultiplierManager) {
        m_RVMultiplierManager->StartCursorLoop();
    }
}

engine::Routine WinPanel::NoThanksCountdownCR(float delay) {
    // The countdown stands still while clicks are blocked.
    float t = delay;
    while (t > 0.f && object().activeInHierarchy()) {
        // With a delay of 3 seconds and a video opened after 1, the remaining 2 seconds start
        // running again only once clicks are free.
        if (CanClick()) {
            t -= time().deltaTime();
        }
        // Leaves in the frame the time runs out, so the button does not appear a frame late.
        if (t <= 0.f) {
            break;
        }
        co_await engine::NextFrame();
    }
    SetActive(m_noThanksBtn, true);
}

// Raised by the gauge on each change of zone. With 62 coins and a multiplier of 3 both multiply
// buttons read "186", matching what a press there would pay.
void WinPanel::OnRVMultiplyIndexUpdate() {
    if (!m_RVMultiplierManager) {
        return;
    }
    const std::string text =
        NumberText(static_cast<double>(m_collectedCurrency) * m_RVMultiplierManager->currentMultiplier);
    if (m_RVMultiplyCollectBtn) {
        m_RVMultiplyCollectBtn->SetText(text);
    }
    if (m_FakeRVMultiplyCollectBtn) {
        m_FakeRVMultiplyCollectBtn->SetText(text);
    }
}

void WinPanel::OnRVMultiplyInteractableChange(bool value) {
    // The free offer does not depend on a video, so while its button is active the state of the
    // video button must not pause the cursor or drop the veil.
    if (!IsActive(m_FakeRVMultiplyCollectBtn) && m_RVMultiplierManager) {
        m_RVMultiplierManager->OnRVMultiplyInteractableChange(value);
    }
}

// CollectCR blocks the clicks itself, so the simple and subscriber handlers only have to test
// them.
void WinPanel::OnClickCollect() {
    if (CanClick()) {
        StartRoutine(CollectCR(m_collectedCurrency, m_normalCollectBtn.get()));
    }
}

void WinPanel::OnClickVIPCollect() {
    if (CanClick()) {
        StartRoutine(
            CollectCR(static_cast<double>(kVIPMultiplier) * m_collectedCurrency, m_VIPCollectBtn.get()));
    }
}

void WinPanel::CollectMultiplied(Zorvan::UI::PushButton* button) {
    RewardGaugeMultiplier& gauge = *m_RVMultiplierManager;
    // Must come before currentMultiplier is read below: stopping takes a last reading and can
    // still change the zone.
    gauge.StopLoopOnClick();
    m_hasCollectedRVReward = true;
    for (const engine::Ref<engine::CanvasGroup>& veil : m_RVMultiplierInnerBlackVeilArray) {
        veil->SetAlpha(0.f);
    }
    // Keeps the cursor frozen if the video button becomes interactable during the payout.
    gauge.alreadyClicked = true;
    StartRoutine(CollectCR(static_cast<double>(m_collectedCurrency) * gauge.currentMultiplier, button));
}

void WinPanel::OnClickRVMultiplyCollect() {
    if (!CanClick() || !m_RVMultiplierManager || !m_RVMultiplyCollectBtn) {
        return;
    }
    // The cursor stops where the player tapped; the video decides whether it pays.
    m_RVMultiplierManager->StopLoopOnClick();
    // Holds off other collects while the video is open. OnCollectRV frees the clicks on Failed;
    // after a reward, CollectCR keeps them blocked.
    SetCanClick(false);
    Zorvan::UI::WatchRewardedVideo(*this, *m_RVMultiplyCollectBtn, &WinPanel::OnCollectRV);
}

void WinPanel::OnClickFakeRVMultiplyCollect() {
    if (CanClick()) {
        CollectMultiplied(m_FakeRVMultiplyCollectBtn.get());
        // From now on FreeMultiplierOnOffer is false, so later wins offer the video button.
        gameData().SetFakeRVclaimMultiplierUsed(true);
    }
}

void WinPanel::OnClickNoThanks() {
    if (!CanClick()) {
        return;
    }
    // OpenNextPanel reads this, so giving up the multiplier counts as a simple collect when the
    // bonus cards are decided.
    m_hasCollectedRVReward = false;
    StartRoutine(NoThanksCR(m_collectedCurrency));
    if (m_RVMultiplierManager) {
        m_RVMultiplierManager->PauseLoop();
    }
}

void WinPanel::OnCollectRV(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
        // No video, no multiplier: the cursor sweeps again for another try.
        if (m_RVMultiplierManager && !m_hasCollectedRVReward) {
            m_RVMultiplierManager->StartCursorLoop();
        }
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded && m_RVMultiplierManager) {
        // The multiplier was fixed when the cursor stopped at the tap, so the payment below uses
        // that zone however long the video ran.
        m_hasCollectedRVReward = true;
        for (const engine::Ref<engine::CanvasGroup>& veil : m_RVMultiplierInnerBlackVeilArray) {
            veil->SetAlpha(0.f);
        }
        m_RVMultiplierManager->alreadyClicked = true;
        StartRoutine(
            CollectCR(static_cast<double>(m_collectedCurrency) * m_RVMultiplierManager->currentMultiplier,
                      m_RVMultiplyCollectBtn.get()));
    }
}

// Pays the amount, counts the button down to 0 and moves on. The button may be null; then only the
// visuals are skipped and the payment and waits stay the same.
engine::Routine WinPanel::CollectCR(double amount, Zorvan::UI::PushButton* button) {
    SetCanClick(false);
    // The routine outlives the call, so it keeps a Ref and tests it after each wait in place of
    // the plain pointer.
    const engine::Ref<Zorvan::UI::PushButton> b(button);
    const float total = ApplicationManager::config().ui.defaultCounterGainTimer;
    float t = total;
    if (b && (b.get() == m_RVMultiplyCollectBtn.get() || b.get() == m_FakeRVMultiplyCollectBtn.get())) {
        co_await engine::Wait(kMultipliedCollectPause);
    }
    // Paid before the countdown, so cutting the animation short does not cost the player the
    // coins.
    ApplicationManager::AddSoftCurrency(Payment(amount));
    if (b && b->particleSystem() != nullptr) {
        b->particleSystem()->Play();
    }
    // The button counts down from the amount paid; the balance already holds all of it.
    while (t > 0.f) {
        t -= time().deltaTime();
        // The share of time left sets the number: an amount of 300 with 0.5 of 1.5 seconds to go
        // shows 100. A last frame that overshoots leaves t below zero, so no negative number
        // reaches the button and the loop ends.
        const double shown = total > 0.f ? RoundHalfEven(amount * t / total) : -1.0;
        if (shown >= 0.0) {
            if (b) {
                b->SetText(NumberText(shown));
            }
        } else {
            t = 0.f;
        }
        co_await engine::NextFrame();
    }
    if (b) {
        // Written outright, since the last frame of the loop may have stopped short of zero.
        b->SetText("0");
        if (b->particleSystem() != nullptr) {
            b->particleSystem()->Stop();
        }
    }
    co_await engine::Wait(kAfterCollectPause);
    OpenNextPanel();
}

// Pays the plain amount. Here the gain counter runs down to 0 instead of a button label, and the
// wait after it lasts the configured counter time.
engine::Routine WinPanel::NoThanksCR(double amount) {
    SetCanClick(false);
    co_await engine::Wait(kMultipliedCollectPause);
    ApplicationManager::AddSoftCurrency(Payment(amount));
    if (CurrencyCounter* gain = m_currencyGainCounterDisplay.get()) {
        gain->UpdateDisplay(0, "", -1.f, true, "0");
    }
    co_await engine::Wait(m_collectSoftDurationWFS);
    co_await engine::Wait(kAfterCollectPause);
    OpenNextPanel();
}

// Picks the next screen in a fixed order: chest room, bonus cards, home, or the next level in
// place.
void WinPanel::OpenNextPanel() {
    // A screen the game does not have yet is skipped: the chest room without its route
    // gives way to the bonus cards or home.
    m_showChestRoomPanelOnHide = gameData().keyCount() > 2 && static_cast<bool>(m_routes.openChestRoom);
    bool bonus = false;
    if (appConfig().enableBonusCardPanel) {
        if (m_showChestRoomPanelOnHide) {
            m_showBonusCardPanelOnHide = false;
            m_routes.openChestRoom(*UIManager());
            return;
        }
        // When the configuration keeps the cards for simple collects, a multiplied collect gives
        // false here and leads home; otherwise both kinds give true.
        bonus =
            !m_hasCollectedRVReward || !ApplicationManager::config().ui.bonusCardAppearOnlyAfterSimpleCollect;
    }
    m_showBonusCardPanelOnHide = bonus && static_cast<bool>(m_routes.openBonusCards);
    // Reached with a chest room due only when bonus cards are switched off, since the branch above
    // has already returned otherwise.
    if (m_showChestRoomPanelOnHide) {
        m_routes.openChestRoom(*UIManager());
    } else if (m_showBonusCardPanelOnHide) {
        m_routes.openBonusCards(*UIManager());
    } else if (m_routes.openHomeWithFade && UIManager() != nullptr) {
        // The fade calls back later, so the panel is held by a Ref and tested before use.
        m_routes.openHomeWithFade(*UIManager(), [self = engine::Ref<WinPanel>(this)] {
            if (self) {
                self->OnFadeInComplete();
            }
        });
    } else {
        // A scene without a home panel: load the next level in place.
        OnFadeInComplete();
    }
}

void WinPanel::OnFadeInComplete() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetTargetLevelAndLoadLevel();
    }
}

engine::Routine WinPanel::HidePanelCR(float p_delay, bool p_instant) {
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    if (m_RVMultiplierManager) {
        // Ends the cursor routine, including one still waiting for a pressable button, so it does
        // not run on behind a hidden panel.
        m_RVMultiplierManager->StopAllRoutines();
    }
    if (!p_instant) {
        if (engine::Animator* animator = m_animator.get()) {
            animator->SetTrigger("Hide");
        }
        if (m_btnContainerMove) {
            m_btnContainerMove->SetVisible(false, false);
        }
        // Gives the hide animation its time before the panel reports itself hidden. An instant
        // hide skips both and reports at once.
        co_await engine::Wait(kHideAnimationSeconds);
    }
    OnHideFinished();
}

}  // namespace Zorvan::Scene::MainScene::UI
