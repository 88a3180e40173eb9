/*
 * Shows one card and reports taps on it; whoever listens to its static events decides what a tap
 * leads to. The listener must fill rewardType, gemValue and the icon before it calls a flip,
 * because ShowFace reads the first two at that moment. A zoom, run by the animator or by a timer,
 * ends in OnZoomFinishedAE, which tells the listener. OnEnable puts the card, its faces and its
 * buttons back for a new draw.
 */
#include "screens/results/bonus_card.h"

#include <string>

#include "engine/canvas/canvas_tweens.h"

namespace Zorvan {

void BonusCard::OnCreate() {
    // Saved before OnEnable shifts the button, since this position is the end point of the slide
    // in ShowRVBtn.
    if (m_AnotherCardFreeRVBtnRect) {
        m_RVBtnPos = m_AnotherCardFreeRVBtnRect->anchoredPosition();
    }
    if (UI::PushButton* rv = m_AnotherCardFreeRVBtn.get()) {
        m_rvClick = rv->onClick.Subscribe([this] { OnClickGetFreeRV(); });
    }
    if (UI::PushButton* face = m_mainCardPushBtn.get()) {
        m_faceClick = face->onClick.Subscribe([this] { OnClickToReveal(); });
    }
    if (engine::Animator* animator = m_cardAnimator.get()) {
        m_animatorEvents = animator->OnEvent("ZoomFinished", [this] { OnZoomFinishedAE(); });
    }
}

void BonusCard::OnEnable() {
    isClaimed = false;
    // A zoom leaves the card under the panel's zoom parent and a claim slides it to y 2200, so it
    // is brought home and centred.
    if (m_cardTfm && m_cardParentRect) {
        m_cardTfm->object().SetParent(&m_cardParentRect->object(), false);
        m_cardTfm->SetAnchoredPosition({0.f, 0.f});
    }
    if (m_mainCardPushBtn) {
        m_mainCardPushBtn->object().SetActive(true);
    }
    for (const auto& face : m_frontFaceGOArray) {
        if (face) {
            face->SetActive(false);
        }
    }
    // A slide still running would overwrite the start position set next.
    m_rvBtnTween.Kill();
    if (m_AnotherCardFreeRVBtnRect) {
        m_AnotherCardFreeRVBtnRect->SetAnchoredPosition(m_RVBtnPos + engine::Vec2(0.f, kRVBtnDrop));
    }
    if (m_AnotherCardFreeRVBtn) {
        m_AnotherCardFreeRVBtn->object().SetActive(false);
    }
}

void BonusCard::OnClickToReveal() {
    if (!isClaimed) {
        onClickAndRevealAction.Invoke(m_btnIndex);
    }
}

void BonusCard::OnClickGetFreeRV() {
    if (!isClaimed) {
        onTryGetFreeRVAction.Invoke(*this);
    }
}

void BonusCard::SetLoopBounce(bool value) {
    if (engine::Animator* animator = m_cardAnimator.get()) {
        animator->SetBool("loopBounce", value);
    }
}

void BonusCard::QuickBounce() {
    if (engine::Animator* animator = m_cardAnimator.get()) {
        animator->SetTrigger("Bounce");
    }
}

void BonusCard::SetItemIcon(const std::string& spriteName) {
    if (engine::UiImage* image = m_itemImg.get()) {
        image->SetSprite(spriteName);
    }
}

void BonusCard::ShowFace() {
    SetLoopBounce(false);
    for (const auto& text : m_gemValueTxtArray) {
        if (text) {
            std::string caption = "+";
            caption += std::to_string(gemValue);
            text->SetText(caption);
        }
    }
    // The enum value is the index into the front faces: BIG_SOFT is 2, so the third face is shown.
    const auto face = static_cast<std::size_t>(rewardType);
    if (face < m_frontFaceGOArray.size() && m_frontFaceGOArray[face]) {
        m_frontFaceGOArray[face]->SetActive(true);
    }
}

void BonusCard::Zoom() {
    if (engine::Animator* animator = m_cardAnimator.get()) {
        animator->SetTrigger("Zoom");
    } else {
        // Without an animator no clip event would arrive, so a timer calls the same handler;
        // otherwise the panel would keep its clicks blocked.
        Invoke([this] { OnZoomFinishedAE(); }, kZoomSeconds);
    }
}

void BonusCard::FlipAndGetCard() {
    ShowFace();
    Zoom();
}

void BonusCard::SimpleFlipCard() {
    ShowFace();
    if (engine::Animator* animator = m_cardAnimator.get()) {
        animator->SetTrigger("Flip");
    }
}

void BonusCard::ZoomAlreadyFlippedCard() {
    Zoom();
}

void BonusCard::OnZoomFinishedAE() {
    if (m_AnotherCardFreeRVBtn) {
        m_AnotherCardFreeRVBtn->object().SetActive(false);
    }
    onCardZoomFinishedAction.Invoke();
    QuickBounce();
}

void BonusCard::ShowRVBtn() {
    if (m_mainCardPushBtn) {
        m_mainCardPushBtn->object().SetActive(false);
    }
    if (m_AnotherCardFreeRVBtn) {
        m_AnotherCardFreeRVBtn->object().SetActive(true);
    }
    if (engine::RectTransform* rect = m_AnotherCardFreeRVBtnRect.get()) {
        m_rvBtnTween.Kill();
        m_rvBtnTween = engine::AnchoredPositionTo(*rect, m_RVBtnPos, 0.4f, engine::Ease::OutQuad);
    }
}

}  // namespace Zorvan
