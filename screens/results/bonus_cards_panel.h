// BonusCardsPanel: the three-card draw after a win. The player taps one of three
// bouncing face-down cards; only then are the rewards drawn (a small coin amount, a big
// one and an item, or a second big amount when no item is left), the two other cards
// flip open, and the tapped one zooms to the centre to be taken with the get button.
// With ads on, each other card then offers an extra-card button (granted at once) and a
// continue button leads home; the last claim leaves by itself. With ads off the first
// claim leaves. Leaving goes home behind the fade, where the next level is loaded.
//
//   auto& cards = ui.OpenPanel<BonusCardsPanel>(0.f, false, true, false, false, false);
//   cards.Init();
//
// Fields the template sets: the banner mask, the three cards, the zoom parent and its
// modal, the reveal effects by reward type, the claim effect, the get and auto-equip
// buttons in their group, the tick, the continue button and its label; m_routes.
#pragma once

#include <array>
#include <vector>

#include "app/ads_management.h"
#include "app/config/game_assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/tween.h"
#include "screens/results/bonus_card.h"
#include "screens/results/result_routes.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"

namespace Zorvan::Scene::MainScene::UI {

// What the three cards hold, by card index.
struct BonusCardDraw {
    struct Card {
        BonusCard::ECardRewardType type = BonusCard::ECardRewardType::SMALL_SOFT;
        std::int32_t amount = 0;  // coins; 0 for the item
    };
    std::array<Card, 3> cards;
};

// Draws the three rewards for a tap on card `tapped`: one small amount, one big amount
// and the item (a second big amount when `hasItem` is false); the tapped card holds the
// item with chance `itemRate`, else the big amount with chance `bestRate`.
BonusCardDraw DrawBonusCards(engine::Random& random, int tapped, bool hasItem, float itemRate, float bestRate,
                             const std::vector<std::int32_t>& small, const std::vector<std::int32_t>& big);

class BonusCardsPanel : public Zorvan::UI::AUIPanel {
  public:
    engine::Ref<engine::RectTransform> m_bannerMaskRectTfm;
    std::vector<engine::Ref<BonusCard>> m_bonusCardArray;
    engine::Ref<engine::RectTransform> m_zoomedCardParent;
    engine::Ref<engine::UiImage> m_zoomModal;
    std::vector<engine::Ref<engine::ParticleSystemComponent>> m_revealPSArray;
    engine::Ref<engine::ParticleSystemComponent> m_claimPS;
    engine::Ref<engine::CanvasGroup> m_zoomBtnCanvasGroup;
    engine::Ref<engine::RectTransform> m_zoomBtnContainerRect;
    engine::Ref<Zorvan::UI::PushButton> m_autoEquipBtn;
    engine::Ref<engine::Object> m_autoEquipTickGO;
    engine::Ref<Zorvan::UI::PushButton> m_getBtn;
    engine::Ref<Zorvan::UI::PushButton> m_continueBtn;
    engine::Ref<engine::Text> m_continueBtnText;

    ResultRoutes m_routes;

    void Init() {}
    void OnCreate() override;
    void OnEnable() override;
    bool OnBackAction() override { return false; }
    engine::Routine ShowPanelCR(float p_delay, bool p_instant) override;
    engine::Routine HidePanelCR(float p_delay, bool p_instant) override;

    void OnFirstChoiceRevealed(int p_indexRevealed);
    void onCardZoomFinishedAction();
    void OnClickGetBtn();
    void OnClickGetFreeRV(BonusCard& p_cardClicked);
    void ZoomOnOtherCard();
    void GetFreeRV(AdsManagement::RewardedVideoEvent adEvent);
    void OnClickAutoEquip();
    void OnClickContinueBtn();
    void OnFadeInComplete();
    void ShowInterstitial() {}

    BonusCard* currentCard() const { return m_currentCardSelected.get(); }
    const UnlockableContent* currentItemReward() const { return m_currentItemReward; }

  private:
    void ResetToHiddenCards();
    engine::Routine CardLoopCR();
    engine::Routine RevealCR(BonusCard& tapped);
    engine::Routine ClaimCR();
    void ZoomCard(BonusCard& card);
    void PlayRevealPS();
    void PlayGetPS();
    void DisableZoomBtns();
    void DisableZoomModal();
    bool AutoEquip() const { return m_autoEquipTickGO && m_autoEquipTickGO->activeSelf(); }

    engine::Ref<BonusCard> m_currentCardSelected;
    const UnlockableContent* m_currentItemReward = nullptr;
    engine::Tween m_zoomBtnMoveTween;
    engine::Tween m_zoomBtnFadeTween;
    engine::Tween m_zoomModalFadeTween;
    engine::Tween m_cardMoveTween;
    engine::Tween m_textColorTween;
    engine::Color m_zoomModalColor = engine::Color(0.f, 0.f, 0.f, 0.7f);
    engine::Color m_zoomModalClearColor = engine::Color(0.f, 0.f, 0.f, 0.f);
    engine::Vec2 m_btnGroupPos{0.f};
    engine::Vec2 m_maskSizeDelta{0.f};
    engine::Color m_tempTextColor = engine::Color(1.f, 1.f, 1.f, 0.f);
    std::vector<engine::Subscription> m_subscriptions;
};

}  // namespace Zorvan::Scene::MainScene::UI
