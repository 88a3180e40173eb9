/*
 * Shows one offer, an item or the coin gift, and carries out the player's answer to it. Init fills
 * the widgets, remembers which item is at stake and chooses the claim button; the click handlers
 * then lead to GetRewards or straight to Close. Init may run while the popup is still inactive, so
 * OnEnable leaves Init's choices alone and starts the lose-it countdown that Init had to put off.
 * The click flag keeps a claim from being paid twice, and m_pop plays the show and hide
 * animations.
 */
#include "screens/results/item_unlock_popup.h"
#include "ui/rewarded_video.h"

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

// Init indexes the name tables with the ClaimType value, so the order here must match the enum,
// and there must be an entry for each of the kClaimTypeCount values.
constexpr const char* kClaimTypeNames[] = {"Shop", "RV", "Tournament", "Mission", "Premium", "VIP"};
constexpr float kClaimPunch = 0.15f;
constexpr float kItemClaimCloseDelay = 1.f;

}  // namespace

ItemUnlockPopup::ButtonNames ItemUnlockPopup::PrepareNames(const std::string& suffix) {
    ButtonNames names;
    for (std::size_t i = 0; i < kClaimTypeCount; ++i) {
        // With "Type_NoThanksBtn" as suffix, entry 0 becomes
        // "ItemUnlockPopup_ShopType_NoThanksBtn".
        names[i] = std::string("ItemUnlockPopup_") + kClaimTypeNames[i] + suffix;
    }
    return names;
}

// The tick object's active state is itself the setting; there is no separate flag. Without a tick
// the answer is false, so a claimed item is unlocked but not equipped.
bool ItemUnlockPopup::AutoEquip() const {
    const engine::Object* tick = m_tickAutoEquipGO.get();
    return tick != nullptr && tick->activeSelf();
}

void ItemUnlockPopup::SetAutoEquip(bool equip) {
    if (engine::Object* tick = m_tickAutoEquipGO.get()) {
        tick->SetActive(equip);
    }
}

void ItemUnlockPopup::Activate(const engine::Ref<Zorvan::UI::PushButton>& button, bool active) {
    if (button) {
        button->object().SetActive(active);
    }
}

void ItemUnlockPopup::Rename(const engine::Ref<Zorvan::UI::PushButton>& button, const std::string& name) {
    if (button) {
        button->object().SetName(name);
    }
}

void ItemUnlockPopup::OnCreate() {
    // The editor's colour is the shown colour: read it before the reset makes it clear.
    m_pop.TakeShownColor();
    m_claimBtnNames = PrepareNames("Type_SimpleClaimBtn");
    m_claimRVBtnNames = PrepareNames("Type_ClaimBtn_RV");
    m_claimVIPBtnNames = PrepareNames("Type_ClaimBtn_VIP");
    m_loseItBtnNames = PrepareNames("Type_NoThanksBtn");
    m_autoEquipBtnNames = PrepareNames("Type_autoEquipBtn");
    Zorvan::UI::AUIPopup::OnCreate();
    if (m_autoEquipBtn) {
        m_equipClicked = m_autoEquipBtn->onClick.Subscribe([this] { OnClickEquipBtn(); });
    }
    if (m_claimRVBtn) {
        m_claimRVClicked = m_claimRVBtn->onClick.Subscribe([this] { OnClickClaimRVBtn(); });
    }
    // Subscribed without a null test, unlike the other buttons: the template has to supply this
    // one.
    m_simpleClicked = m_simpleClaimBtn->onClick.Subscribe([this] { OnClickSimpleOrVIPClaimBtn(); });
    if (m_claimVIPBtn) {
        m_vipClicked = m_claimVIPBtn->onClick.Subscribe([this] { OnClickSimpleOrVIPClaimBtn(); });
    }
    if (m_loseItBtn) {
        m_loseItClicked = m_loseItBtn->onClick.Subscribe([this] { OnClickLoseBtn(); });
    }
}

void ItemUnlockPopup::OnDestroy() {
    // The handlers capture a raw this, so none may stay subscribed once the popup is gone.
    for (engine::Subscription* s :
         {&m_equipClicked, &m_claimRVClicked, &m_simpleClicked, &m_vipClicked, &m_loseItClicked}) {
        s->Reset();
    }
}

void ItemUnlockPopup::OnEnable() {
    // The base starts the show when the popup is enabled: reset first, so the show the
    // base starts is not undone.
    ResetToHiddenValue();
    if (m_autoEquipBtn) {
        SetAutoEquip(true);
    }
    // Hidden before the countdown below can start, so a button left visible by an earlier offer
    // does not show up early.
    Activate(m_loseItBtn, false);
    Zorvan::UI::AUIPopup::OnEnable();
    // Runs after the base has enabled the popup. The stored delay is cleared once used, so
    // enabling the popup again does not start the same countdown twice.
    if (m_pendingLoseItDelay) {
        StartRoutine(LoseItCountdownCR(*m_pendingLoseItDelay));
        m_pendingLoseItDelay.reset();
    }
}

void ItemUnlockPopup::ResetToHiddenValue() {
    m_pop.Reset();
    m_itemScaleTween.Pause();
    // A punch stopped halfway leaves an odd scale behind, so both possible targets are set back to
    // 1 after the tween is killed.
    m_itemScaleTween.Kill();
    if (engine::Object* coins = m_softCurrencyContainer.get()) {
        coins->transform().SetLocalScale(engine::Vec3(1.f));
    }
    if (engine::UiImage* icon = m_icon.get()) {
        icon->transform().SetLocalScale(engine::Vec3(1.f));
    }
}

engine::Routine ItemUnlockPopup::ShowPopupCR(float delay, bool /*instant*/) {
    // Not a coroutine itself: it hands back the routine m_pop builds, so the delay and the curve
    // are applied there.
    return m_pop.ShowCR(*this, delay, m_showDurationWFS, engine::Easing(m_showCurve));
}

engine::Routine ItemUnlockPopup::HidePopupCR(float delay, bool /*instant*/) {
    return m_pop.HideCR(*this, delay, m_hideDurationWFS);
}

// Sets up the offer; a null content means the coin gift. The visibility set here matters later,
// because GetRewards pays coins or unlocks the item according to whether the coin container is
// active.
void ItemUnlockPopup::Init(ClaimType popupType, const UnlockableContent* content,
                           Zorvan::UI::AUIManager* uiManager, bool isOneTimeOffer, bool noRVClaim) {
    m_uiManager = uiManager;
    m_claimType = popupType;
    if (engine::Object* title = m_classicTitleGO.get()) {
        title->SetActive(!isOneTimeOffer);
    }
    if (engine::Object* title = m_oneTimeOfferTitleGO.get()) {
        title->SetActive(isOneTimeOffer);
    }
    const GameDatas& datas = ApplicationManager::datas();
    engine::UiImage* icon = m_icon.get();
    engine::Object* coins = m_softCurrencyContainer.get();
    if (content != nullptr) {
        if (icon != nullptr) {
            icon->object().SetActive(true);
            icon->SetSprite(content->icon);
        }
        if (coins != nullptr) {
            coins->SetActive(false);
        }
        m_unlockItemType = content->unlockableContentType;
        // Only the type and index are kept, not the pointer, and GetRewards finds the item again
        // through them.
        m_unlockableContentId = datas.GetContentIndex(*content);
    } else {
        if (icon != nullptr) {
            icon->object().SetActive(false);
        }
        if (coins != nullptr) {
            coins->SetActive(true);
        }
        if (CurrencyCounter* counter = m_softCounter.get()) {
            counter->SetCurrencyInstant(ApplicationManager::config().meta.dailySoftCurrencyGiftValue, "",
                                        true, "0");
        }
    }
    Activate(m_autoEquipBtn, content != nullptr);

    // Exactly one of the three claim cases holds. With noRVClaim false, ads on and no
    // subscription, plain is false and the rewarded-video button is the one shown; with noRVClaim
    // true the plain button wins even for a subscriber.
    const bool plain = noRVClaim || !ApplicationManager::config().application.enableAds;
    const bool subscribed = datas.subscribed();
    Activate(m_simpleClaimBtn, plain);
    Activate(m_claimVIPBtn, subscribed && !plain);
    Activate(m_claimRVBtn, !subscribed && !plain);

    const auto slot = static_cast<std::size_t>(popupType);
    // A value outside the tables, such as COUNT, leaves the button names as they are instead of
    // reading past the arrays.
    if (slot < kClaimTypeCount) {
        Rename(m_autoEquipBtn, m_autoEquipBtnNames[slot]);
        Rename(m_loseItBtn, m_loseItBtnNames[slot]);
        Rename(m_claimRVBtn, m_claimRVBtnNames[slot]);
        Rename(m_claimVIPBtn, m_claimVIPBtnNames[slot]);
    }
    // Drops a countdown left by an earlier Init, so that a plain or subscriber offer does not
    // inherit its lose-it button.
    m_pendingLoseItDelay.reset();
    if (!subscribed && !plain) {
        const float delay = ApplicationManager::config().ui.noThankBtnApparitionDelay;
        if (isActiveAndEnabled()) {
            StartRoutine(LoseItCountdownCR(delay));
        } else {
            m_pendingLoseItDelay = delay;
        }
    }
}

engine::Routine ItemUnlockPopup::LoseItCountdownCR(float delay) {
    float t = delay;
    // Counts down by frame time: a delay of 2 s at 0.5 s per frame takes four frames. A delay of 0
    // or less skips the loop and shows the button at once.
    while (t > 0.f) {
        co_await engine::NextFrame();
        t -= time().deltaTime();
    }
    Activate(m_loseItBtn, true);
}

void ItemUnlockPopup::OnClickClaimBtn() {
    if (CanClick()) {
        GetRewards();
    }
}

void ItemUnlockPopup::OnClickClaimRVBtn() {
    if (CanClick() && m_claimRVBtn) {
        // Clicking stays off during the video, and ItemUnlockPClaimRV settles what happens next.
        SetCanClick(false);
        Zorvan::UI::WatchRewardedVideo(*this, *m_claimRVBtn, &ItemUnlockPopup::ItemUnlockPClaimRV);
    }
}

void ItemUnlockPopup::OnClickSimpleOrVIPClaimBtn() {
    if (CanClick()) {
        GetRewards();
    }
}

void ItemUnlockPopup::OnClickEquipBtn() {
    SetAutoEquip(!AutoEquip());
}

void ItemUnlockPopup::OnClickLoseBtn() {
    SetCanClick(false);
    Close(0.f, false);
}

// Failed gives the buttons back so the player can retry. Rewarded goes straight to GetRewards
// without testing CanClick, which is still false from the click that started the video. Other
// events change nothing.
void ItemUnlockPopup::ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        GetRewards();
    }
}

void ItemUnlockPopup::GetRewards() {
    // Set before anything is paid: the popup stays open for closeDelay, and a second tap in that
    // time must not claim again.
    SetCanClick(false);
    if (engine::ParticleSystemComponent* ps = m_claimPS.get()) {
        // Stopping first makes the effect start over if it is still playing.
        ps->Stop();
        ps->Play();
    }
    const engine::Vec3 punch(kClaimPunch);
    float closeDelay = kItemClaimCloseDelay;
    engine::Object* coins = m_softCurrencyContainer.get();
    if (coins != nullptr && coins->activeSelf()) {
        ApplicationManager::AddSoftCurrency(ApplicationManager::config().meta.dailySoftCurrencyGiftValue);
        // The tween is kept so that ResetToHiddenValue can kill it if the popup is reset before
        // the punch ends.
        m_itemScaleTween = engine::PunchScale(coins->transform(), punch, 0.5f, 5, 0.5f);
        closeDelay = ApplicationManager::config().ui.defaultCounterGainTimer;
    } else {
        GameDatas& datas = ApplicationManager::datas();
        // Unlocking comes before equipping, so the item made current is one the player already
        // owns.
        datas.UnlockContent(m_unlockItemType, m_unlockableContentId);
        if (AutoEquip()) {
            datas.SetCurrentUnlockableContent(m_unlockItemType, m_unlockableContentId);
        }
        if (engine::UiImage* icon = m_icon.get()) {
            m_itemScaleTween = engine::PunchScale(icon->transform(), punch, 0.5f, 5, 0.5f);
        }
    }
    Close(closeDelay, false);
}

}  // namespace Zorvan::Scene::MainScene::UI
