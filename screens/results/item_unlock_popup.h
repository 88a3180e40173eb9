// ItemUnlockPopup: grants one unlockable item (optionally equipping it), or the daily
// coin gift when it is opened without an item.
//
//   auto& popup = ui.OpenPopup<ItemUnlockPopup>(0.f, false);
//   popup.Init(ClaimType::Shop, &item, &ui, /*isOneTimeOffer=*/false, /*noRVClaim=*/true);
//   popup.onClosed += [] { ... };            // runs once the popup has closed
//
// The claim buttons offered depend on the player and the offer: a plain claim when the
// opener asks for no rewarded-video claim or ads are off, else the VIP claim for a
// subscriber and the rewarded-video claim (which grants at once) for anyone else, who
// also gets the lose-it button after noThankBtnApparitionDelay seconds. A claim unlocks
// the item (and equips it while the auto-equip tick is on) or pays the gift, then
// closes after a moment; lose-it closes at once and grants nothing. The popup scales
// its body in and out and fades its dark modal. Fields the template sets: the images,
// the body, the titles, the coin counter and the plain claim button (required); the
// effects and the other buttons are optional.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/ads_management.h"
#include "app/config/enums.h"
#include "app/config/game_assets.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"
#include "ui/currency/currency_counter.h"
#include "ui/kit/modal_pop_animation.h"
#include "ui/push_button.h"
#include "ui/ui_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class ItemUnlockPopup : public Zorvan::UI::AUIPopup {
  public:
    static constexpr std::size_t kClaimTypeCount = static_cast<std::size_t>(ClaimType::COUNT);
    using ButtonNames = std::array<std::string, kClaimTypeCount>;

    bool AutoEquip() const;
    void SetAutoEquip(bool equip);

    engine::Ref<engine::UiImage> m_modalImg;
    engine::Ref<engine::RectTransform> m_mainContainerRectTfm;
    engine::AnimationCurve m_showCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    engine::Ref<engine::ParticleSystemComponent> m_openPS;
    engine::Ref<engine::Object> m_classicTitleGO;
    engine::Ref<engine::Object> m_oneTimeOfferTitleGO;
    engine::Ref<engine::UiImage> m_icon;
    engine::Ref<engine::Object> m_softCurrencyContainer;
    engine::Ref<CurrencyCounter> m_softCounter;
    engine::Ref<engine::ParticleSystemComponent> m_claimPS;
    engine::Ref<Zorvan::UI::PushButton> m_autoEquipBtn;
    engine::Ref<engine::Object> m_tickAutoEquipGO;
    engine::Ref<Zorvan::UI::PushButton> m_claimRVBtn;
    engine::Ref<Zorvan::UI::PushButton> m_simpleClaimBtn;
    engine::Ref<Zorvan::UI::PushButton> m_claimVIPBtn;
    engine::Ref<Zorvan::UI::PushButton> m_loseItBtn;

    // The names the buttons take for each claim type: "ItemUnlockPopup_" + the claim
    // type's name + "Type_SimpleClaimBtn" (and the other suffixes).
    static ButtonNames PrepareNames(const std::string& suffix);

    ClaimType claimType() const { return m_claimType; }
    std::int32_t unlockableContentId() const { return m_unlockableContentId; }
    UnlockableContentType unlockItemType() const { return m_unlockItemType; }

    virtual void Init(ClaimType popupType, const UnlockableContent* content,
                      Zorvan::UI::AUIManager* uiManager, bool isOneTimeOffer, bool noRVClaim);
    virtual void GetRewards();
    virtual void OnClickLoseBtn();
    void OnClickClaimBtn();
    void OnClickSimpleOrVIPClaimBtn();
    void OnClickEquipBtn();
    // The result of a rewarded video watched for the claim (no video is ever requested).
    void OnClickClaimRVBtn();
    void ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent adEvent);

    // Built once: the modal's colour, the name tables, the button handlers.
    void OnCreate() override;
    // Each time shown: hidden values, the tick on, the lose-it button hidden.
    void OnEnable() override;
    void OnDestroy() override;
    void ResetToHiddenValue() override;
    engine::Routine ShowPopupCR(float delay, bool instant) override;
    engine::Routine HidePopupCR(float delay, bool instant) override;

  private:
    engine::Routine LoseItCountdownCR(float delay);
    // The lose-it countdown of an Init made while the popup waited in the queue (inactive,
    // so it could not run yet); it starts when the popup is shown.
    std::optional<float> m_pendingLoseItDelay;
    static void Activate(const engine::Ref<Zorvan::UI::PushButton>& button, bool active);
    static void Rename(const engine::Ref<Zorvan::UI::PushButton>& button, const std::string& name);

    ClaimType m_claimType = ClaimType::Shop;
    std::int32_t m_unlockableContentId = 0;
    UnlockableContentType m_unlockItemType = UnlockableContentType::TYPE1;
    engine::Tween m_itemScaleTween;
    ButtonNames m_claimBtnNames, m_claimRVBtnNames, m_claimVIPBtnNames, m_loseItBtnNames, m_autoEquipBtnNames;
    Zorvan::UI::ModalPopAnimation m_pop{m_modalImg, m_mainContainerRectTfm, m_openPS,
                                        engine::Color(0.f, 0.f, 0.f, 0.7f)};
    engine::Subscription m_equipClicked, m_claimRVClicked, m_simpleClicked, m_vipClicked, m_loseItClicked;
    Zorvan::UI::AUIManager* m_uiManager = nullptr;
};

}  // namespace Zorvan::Scene::MainScene::UI
