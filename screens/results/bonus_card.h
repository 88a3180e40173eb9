// BonusCard: one face-down card of the bonus-card draw. The panel decides what it holds;
// the card shows it, flips, zooms and offers its extra-card button.
//
//   card.rewardType = BonusCard::ECardRewardType::BIG_SOFT;
//   card.gemValue = 300;
//   card.FlipAndGetCard();             // face up, then the zoom (ends in OnZoomFinishedAE)
//
// Taps reach the panel through the three static events shared by every card. The
// animator plays "Bounce", "Flip" and "Zoom" (triggers) and the idle "loopBounce" (bool);
// its zoom clip ends with the event "ZoomFinished". A card without an animator ends its
// zoom after kZoomSeconds instead. Fields the template sets: the index, the face button,
// the front faces by reward type, the item image, the two amount texts, the card and
// parent rectangles, and the extra-card button with its rectangle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/push_button.h"

namespace Zorvan {

class BonusCard : public engine::Component {
  public:
    enum class ECardRewardType : std::int32_t { ITEM = 0, SMALL_SOFT = 1, BIG_SOFT = 2 };
    static constexpr float kZoomSeconds = 1.f;
    static constexpr float kRVBtnDrop = 100.f;

    static inline engine::Event<int> onClickAndRevealAction;
    static inline engine::Event<BonusCard&> onTryGetFreeRVAction;
    static inline engine::Event<> onCardZoomFinishedAction;

    std::int32_t m_btnIndex = 0;
    engine::Ref<UI::PushButton> m_mainCardPushBtn;
    std::vector<engine::Ref<engine::Object>> m_frontFaceGOArray;
    engine::Ref<engine::UiImage> m_itemImg;
    std::vector<engine::Ref<engine::Text>> m_gemValueTxtArray;
    engine::Ref<engine::RectTransform> m_cardTfm;
    engine::Ref<engine::Animator> m_cardAnimator;
    engine::Ref<engine::RectTransform> m_cardParentRect;
    engine::Ref<UI::PushButton> m_AnotherCardFreeRVBtn;
    engine::Ref<engine::RectTransform> m_AnotherCardFreeRVBtnRect;

    ECardRewardType rewardType = ECardRewardType::SMALL_SOFT;
    std::int32_t gemValue = 0;
    bool isClaimed = false;

    void OnCreate() override;
    void OnEnable() override;

    void OnClickToReveal();
    void OnClickGetFreeRV();
    void SetLoopBounce(bool value);
    void QuickBounce();
    void SetItemIcon(const std::string& spriteName);
    void FlipAndGetCard();
    void SimpleFlipCard();
    void ZoomAlreadyFlippedCard();
    void OnZoomFinishedAE();
    void ShowRVBtn();

  private:
    void ShowFace();
    void Zoom();

    engine::Vec2 m_RVBtnPos{0.f};
    engine::Tween m_rvBtnTween;
    engine::Subscription m_faceClick;
    engine::Subscription m_rvClick;
    engine::Subscription m_animatorEvents;
};

}  // namespace Zorvan
