/*
 * Binds one catalog item to a button and keeps its look in step with the save data. SetButtonInfo
 * caches the item's type, claim type and index, and the later equipped and unlocked checks query
 * the save data with that type and index. A click equips an owned item, raises a static event or
 * starts a rewarded video. Equipping writes the save data first and then notifies the live
 * buttons, so the previously equipped one also drops its marker.
 */
#include "screens/menu/skin_btn.h"
#include "ui/rewarded_video.h"

#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

void SkinBtn::OnCreate() {
    m_updateAll = UpdateAllBtnAction.Subscribe([this] { UpdateBtnStatus(); });
}

// Both handlers capture this, so their subscriptions are dropped together with the button.
void SkinBtn::OnDestroy() {
    m_updateAll = {};
    m_click = {};
}

void SkinBtn::Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) {
        o->SetActive(shown);
    }
}

void SkinBtn::SetButtonInfo(const UnlockableContent& content, UI::AUIManager* uiManager) {
    m_UIManager = uiManager;
    m_content = &content;
    if (UI::PushButton* button = m_pushBtn.get()) {
        for (const auto& icon : button->m_icons) {
            if (icon) {
                icon->SetSprite(content.icon);
            }
        }
    }
    const GameAssets& assets = ApplicationManager::assets();
    m_type = content.unlockableContentType;
    m_instantiateType = assets.unlockableContentInfoArray.at(static_cast<std::size_t>(m_type))
                            ->unlockableContentInstantiationType;
    m_claimType = content.claimType;
    // The lookup reads m_content, so the content must be assigned before this call.
    m_itemIndex = GetItemIndex();
    if (UI::PushButton* button = m_pushBtn.get()) {
        button->m_adButton = m_claimType == ClaimType::RV && !ApplicationManager::datas().subscribed();
        button->RefreshAdAvailability();
        m_click = button->onClick.Subscribe([this] { OnClickBtn(); });
    }
    UpdateBtnStatus();
}

void SkinBtn::UpdateBtnStatus() {
    if (m_content == nullptr) {
        return;
    }
    if (IsUnlocked()) {
        Show(m_infoContainer, true);
        for (const auto* o : {&m_lockContainer, &m_trophyCache, &m_rvCache, &m_missionContainer,
                              &m_VIPContainer, &m_premiumContainer}) {
            Show(*o, false);
        }
    } else {
        // At most one of these four overlays matches the claim type: a locked RV item shows
        // m_rvCache and hides the other three.
        Show(m_infoContainer, false);
        Show(m_lockContainer, m_claimType == ClaimType::Shop);
        Show(m_rvCache, m_claimType == ClaimType::RV);
        Show(m_trophyCache, m_claimType == ClaimType::Tournament);
        Show(m_missionContainer, m_claimType == ClaimType::Mission);
    }
    Show(m_selector, IsEquiped());
}

// Passing false leaves the save data alone and only makes the buttons redraw.
void SkinBtn::EquipItem(bool equip) {
    if (equip) {
        ApplicationManager::datas().SetCurrentUnlockableContent(m_type, m_itemIndex);
    }
    UpdateAllBtnAction.Invoke();
}

void SkinBtn::OnClickBtn() {
    if (m_content == nullptr || m_unlocking) {
        return;
    }
    // This runs before the equipped check, so clicking an effect that is already equipped still
    // raises the event. The test reads the overlays set by UpdateBtnStatus; a locked Shop effect
    // shows m_lockContainer instead and raises nothing.
    if (m_instantiateType == UnlockableContentInstantiationType::FX &&
        (Shown(m_infoContainer) || Shown(m_rvCache) || Shown(m_trophyCache))) {
        OnClickFxSkinBtn.Invoke();
    }
    if (IsEquiped()) {
        return;
    }
    if (IsUnlocked()) {
        EquipItem(true);
        return;
    }
    if (m_claimType == ClaimType::Premium || m_claimType == ClaimType::VIP) {
        if (!ApplicationManager::datas().subscribed()) {
            OnClickVIPSkinBtn.Invoke();
        }
        return;
    }
    if (m_claimType == ClaimType::RV) {
        OnClickRV();
    }
}

void SkinBtn::OnClickRV() {
    // Clicks stay off while the video is pending. A failure turns them back on in OnRVUnlockSkin,
    // a reward at the end of UnlockCR.
    SetCanClickAction.Invoke(false);
    Zorvan::UI::WatchRewardedVideo(*this, *this, &SkinBtn::OnRVUnlockSkin);
}

// Plays the effects and equips the item after 0.7 s, then re-enables clicks about 1.5 s after the
// start. It does not record the unlock, so the caller must do that first, as OnRVUnlockSkin does.
engine::Routine SkinBtn::UnlockCR() {
    m_unlocking = true;
    SetCanClickAction.Invoke(false);
    Show(m_unlockFx, true);
    co_await engine::Wait(0.7f);
    if (m_unlockPS) {
        m_unlockPS->Play();
    }
    EquipItem(true);
    co_await engine::Wait(0.3f);
    engine::PunchScale(transform(), engine::Vec3(0.2f), 0.5f, 3, 0.3f);
    co_await engine::Wait(0.5f);
    Show(m_unlockFx, false);
    co_await engine::NextFrame();
    m_unlocking = false;
    SetCanClickAction.Invoke(true);
}

void SkinBtn::UnlockFxAndEquipNewItem() {
    StartRoutine(UnlockCR());
}

void SkinBtn::OnRVUnlockSkin(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClickAction.Invoke(true);
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        ApplicationManager::datas().UnlockContent(m_type, m_itemIndex);
        StartRoutine(UnlockCR());
    }
}

bool SkinBtn::IsEquiped() const {
    const auto& list = ApplicationManager::datas().unlockableContentDataArray();
    const auto index = static_cast<std::size_t>(m_type);
    // A type without an entry in the save data counts as not equipped.
    return index < list.size() && list[index].currentUnlockableContentID == m_itemIndex;
}

bool SkinBtn::IsUnlocked() const {
    return ApplicationManager::datas().IsContentUnlocked(m_type, m_itemIndex);
}

std::int32_t SkinBtn::GetItemIndex() const {
    if (m_content == nullptr) {
        return 0;
    }
    const std::int32_t index = ApplicationManager::datas().GetContentIndex(*m_content);
    // A negative lookup result becomes 0, as does missing content, so the index is never negative.
    return index < 0 ? 0 : index;
}

}  // namespace Zorvan
