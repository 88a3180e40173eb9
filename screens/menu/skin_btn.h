// SkinBtn: one item of the shop's page. It shows the item's icon and its state (locked,
// with an overlay by claim type; unlocked; equipped) and turns a click into the item's
// claim path: equip an owned item, unlock a rewarded-video item at once, or open the VIP
// offer. Coin items are bought only through the shop's random unlock. The unlock
// animation equips the item at its end.
//
//   SkinBtn& button = *world.Instantiate(*skinBtnTemplate, &grid).GetComponent<SkinBtn>();
//   button.SetButtonInfo(item, &ui);
//
// Every live item button and the shop talk through the four static notifications.
// Fields the template sets: the push button (its icon images show the item), the
// rectangle, the equipped marker, the overlays and markers, and the unlock effects.
#pragma once

#include <cstdint>

#include "app/ads_management.h"
#include "app/config/enums.h"
#include "app/config/game_assets.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system_component.h"
#include "ui/push_button.h"

namespace Zorvan::UI {
class AUIManager;
}

namespace Zorvan {

class SkinBtn : public engine::Component {
  public:
    static inline engine::Event<bool> SetCanClickAction;
    static inline engine::Event<> UpdateAllBtnAction;
    static inline engine::Event<> OnClickFxSkinBtn;
    static inline engine::Event<> OnClickVIPSkinBtn;

    engine::Ref<UI::PushButton> m_pushBtn;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Object> m_selector;
    engine::Ref<engine::Object> m_rvCache;
    engine::Ref<engine::Object> m_trophyCache;
    engine::Ref<engine::Object> m_infoContainer;
    engine::Ref<engine::Object> m_lockContainer;
    engine::Ref<engine::Object> m_missionContainer;
    engine::Ref<engine::Object> m_premiumContainer;
    engine::Ref<engine::Object> m_VIPContainer;
    engine::Ref<engine::Object> m_unlockFx;
    engine::Ref<engine::ParticleSystemComponent> m_unlockPS;

    void OnCreate() override;
    void OnDestroy() override;

    void SetButtonInfo(const UnlockableContent& content, UI::AUIManager* uiManager);
    void UpdateBtnStatus();
    void EquipItem(bool equip);
    void OnClickBtn();
    void OnClickRV();
    engine::Routine UnlockCR();
    void UnlockFxAndEquipNewItem();
    void OnRVUnlockSkin(AdsManagement::RewardedVideoEvent adEvent);
    bool IsEquiped() const;
    bool IsUnlocked() const;
    bool IsPremium() const { return m_claimType == ClaimType::RV; }
    std::int32_t GetItemIndex() const;
    bool CompareItem(const UnlockableContent* otherItem) const {
        return otherItem != nullptr && otherItem == m_content;
    }

    const UnlockableContent* content() const { return m_content; }
    ClaimType claimType() const { return m_claimType; }
    bool unlocking() const { return m_unlocking; }

  private:
    static bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }
    static void Show(const engine::Ref<engine::Object>& o, bool shown);

    std::int32_t m_itemIndex = 0;
    const UnlockableContent* m_content = nullptr;
    UnlockableContentType m_type = UnlockableContentType::TYPE1;
    ClaimType m_claimType = ClaimType::Shop;
    UnlockableContentInstantiationType m_instantiateType = UnlockableContentInstantiationType::ON_CHARACTER;
    UI::AUIManager* m_UIManager = nullptr;
    bool m_unlocking = false;
    engine::Subscription m_updateAll;
    engine::Subscription m_click;
};

}  // namespace Zorvan
