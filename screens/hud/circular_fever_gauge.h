// CircularFeverGauge: the HUD's ring gauge. It fills in equal steps (UpdateGaugeFill(-1)),
// may drain over time, and when it is full during play it starts a fever: the ring turns
// into a fever ring that empties over m_feverDuration, with a burst of text and icon
// effects; OnFeverStatusChangeAction announces the fever's start (true) and end (false).
// Fill requests during a fever are ignored; ResetAll() returns to the calm, empty state
// from anywhere, ending a fever silently. All element references are required.
#pragma once

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/gradient.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class CircularFeverGauge : public engine::Component {
  public:
    static inline engine::Event<bool> OnFeverStatusChangeAction;

    engine::Ref<engine::UiImage> m_fillMaskImg;
    engine::Ref<engine::Graphic> m_fillBackColorImg;
    engine::Ref<engine::Graphic> m_iconBackImg;
    engine::Color m_iconBackColor = engine::Color::White();
    engine::Gradient m_fillColorGradient;
    engine::Ref<engine::Graphic> m_iconAddImg;
    engine::Ref<engine::Graphic> m_fillFXImg;
    engine::Color m_fillFXColor = engine::Color::White();
    engine::Color m_badColor = engine::Color::Hex(0xEB4757);
    engine::Ref<engine::Graphic> m_feverfillImg;
    engine::Ref<engine::Graphic> m_feverIconRawImg;
    engine::Ref<engine::RectTransform> m_feverIconAddRectTfm;
    engine::Ref<engine::Graphic> m_feverIconAddRawImg;
    engine::Color m_feverIconAddColor = engine::Color::White();
    engine::Ref<engine::Text> m_feverTMP;
    engine::Ref<engine::Text> m_feverAddTxt;
    engine::Color m_feverAddTxtColor = engine::Color::White();
    bool m_gaugeDecreaseOnTime = false;
    float m_gaugeDecreaseSpeed = 0.05f;
    bool m_colorizeIcon = true;
    std::int32_t m_incCountToMaxFill = 5;
    float m_fillTweenDuration = 0.5f;
    engine::Easing m_fillTweenEase = engine::Ease::OutQuad;
    float m_feverDuration = 5.f;

    float feverIncreaseValue() const { return m_feverIncreaseValue; }
    bool feverModeActive() const { return m_feverModeActive; }
    bool fillTweenActive() const { return m_maskFillTweenActive; }
    float targetFillAmount() const { return m_targetFillAmount; }
    bool inCancelAnimation() const { return m_inCancelAnimation; }
    // The ring's fill as drawn, 0 to 1.
    float shownFill() const;

    void ResetAll();
    void UpdateGaugeFill(float newFillAmount, bool instant, bool playFillFX);
    void OnFillFx();
    void CancelGaugeFX();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void StartFever();
    void EndFever();
    void SetFeverFX(bool active, bool playFX);
    void SetFillColor();
    void KillEffects();

    float m_feverIncreaseValue = 0.2f;
    engine::Tween m_maskFillTween, m_iconScale, m_iconFade, m_fillFxTurn, m_fillFxFade, m_feverFillFade,
        m_feverIconFade, m_iconBackFade, m_feverIconAddRawImgFade, m_feverIconAddRectScale, m_feverTMPScale,
        m_feverTMPFade, m_feverAddTxtScale, m_feverAddTxtFade;
    engine::Sequence m_fillBackColorCancelSeq;
    bool m_feverModeActive = false;
    engine::Color m_currentFillColor = engine::Color::White();
    bool m_maskFillTweenActive = false;
    float m_targetFillAmount = 0.f;
    bool m_inCancelAnimation = false;
};

}  // namespace Zorvan
