/*
 * Gains raise a round gauge, time drains it, and a nearly full ring starts a timed fever during
 * which the same ring runs back down as the countdown. m_targetFillAmount is the value the gauge
 * is heading for, while the image's fill amount is what is shown. m_maskFillTweenActive tells
 * OnFrame to leave the image to a running tween, and m_feverModeActive shuts out both gains and
 * decay. StartFever and EndFever bracket the fever and announce it through
 * OnFeverStatusChangeAction. The remaining code plays effects, whose tweens are kept so that a
 * reset can stop them.
 */
#include "screens/hud/circular_fever_gauge.h"

#include <algorithm>

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/value_tween.h"
#include "game/game_manager.h"

namespace Zorvan {

namespace {

void Alpha(const engine::Ref<engine::Graphic>& g, float alpha) {
    if (engine::Graphic* graphic = g.get()) {
        graphic->SetAlpha(alpha);
    }
}

void Scale(engine::Component* c, float scale) {
    if (c != nullptr) {
        c->transform().SetLocalScale(engine::Vec3(scale, scale, 1.f));
    }
}

// A zero duration sets the alpha at once and returns an empty tween, which lets SetFeverFX use the
// same calls for fading and for snapping.
engine::Tween Fade(const engine::Ref<engine::Graphic>& g, float alpha, float duration) {
    engine::Graphic* graphic = g.get();
    if (graphic == nullptr) {
        return {};
    }
    if (duration <= 0.f) {
        graphic->SetAlpha(alpha);
        return {};
    }
    return engine::FadeTo(*graphic, alpha, duration, engine::Ease::Linear);
}

engine::Color FromVec(const glm::vec4& v) {
    return {v.x, v.y, v.z, v.w};
}

}  // namespace

float CircularFeverGauge::shownFill() const {
    const engine::UiImage* fill = m_fillMaskImg.get();
    // With no fill image this stays at 0, below the fever threshold, so OnFrame never starts a
    // fever.
    return fill != nullptr ? fill->fillAmount() : 0.f;
}

void CircularFeverGauge::OnCreate() {
    // The share of the ring one gain adds: a count of 5 gives 0.2. A count of zero or less gives
    // 1, so a single gain fills the ring.
    m_feverIncreaseValue = m_incCountToMaxFill > 0 ? 1.f / static_cast<float>(m_incCountToMaxFill) : 1.f;
}

void CircularFeverGauge::OnDestroy() {
    m_maskFillTween.Kill();
    KillEffects();
    m_fillBackColorCancelSeq.Kill();
}

// Stops only the decorative tweens. The ring's own tween and the cancel sequence are not in the
// list, so callers handle those themselves; a new effect tween has to be added here to be stopped
// by a reset.
void CircularFeverGauge::KillEffects() {
    for (engine::Tween* t :
         {&m_iconScale, &m_iconFade, &m_fillFxTurn, &m_fillFxFade, &m_feverFillFade, &m_feverIconFade,
          &m_iconBackFade, &m_feverIconAddRawImgFade, &m_feverIconAddRectScale, &m_feverTMPScale,
          &m_feverTMPFade, &m_feverAddTxtScale, &m_feverAddTxtFade}) {
        t->Kill();
    }
}

void CircularFeverGauge::ResetAll() {
    // Cleared first, because SetFillColor below leaves the ring and the icon back alone while this
    // flag is set.
    m_inCancelAnimation = false;
    m_feverModeActive = false;
    m_maskFillTweenActive = false;
    m_maskFillTween.Kill();
    m_targetFillAmount = 0.f;
    if (engine::UiImage* fill = m_fillMaskImg.get()) {
        fill->SetFillAmount(0.f);
    }
    // Comes after the fill is emptied, so the colour is taken from the start of the gradient.
    SetFillColor();
    KillEffects();
    Scale(m_iconAddImg.get(), 1.f);
    Alpha(m_iconAddImg, 0.f);
    if (engine::Graphic* flash = m_fillFXImg.get()) {
        flash->transform().SetLocalEulerAngles(engine::Vec3(0.f));
        flash->SetAlpha(0.f);
    }
    Alpha(m_feverfillImg, 0.f);
    Alpha(m_feverIconRawImg, 0.f);
    if (engine::Graphic* back = m_iconBackImg.get()) {
        // Sets the whole colour, alpha included. A fever fades this image out and SetFillColor
        // keeps whatever alpha it finds, so this is what makes it visible again.
        back->SetColor(m_iconBackColor);
    }
    Scale(m_feverIconAddRectTfm.get(), 1.f);
    Alpha(m_feverIconAddRawImg, 0.f);
    Scale(m_feverTMP.get(), 1.f);
    if (engine::Text* title = m_feverTMP.get()) {
        title->SetAlpha(0.f);
    }
    Scale(m_feverAddTxt.get(), 1.f);
    if (engine::Text* burst = m_feverAddTxt.get()) {
        burst->SetAlpha(0.f);
    }
}

// A newFillAmount of -1 means "add one step"; other values are the new fill itself, capped at 1.
// With a step of 0.2, a target of 0.4 becomes 0.6, and 0.9 becomes 1 rather than 1.1. Calls during
// a fever are ignored.
void CircularFeverGauge::UpdateGaugeFill(float newFillAmount, bool instant, bool playFillFX) {
    if (m_feverModeActive) {
        return;
    }
    m_maskFillTween.Kill();
    // Cleared by hand, since the instant path starts no new tween whose completion would do it;
    // left set, it would stop the decay.
    m_maskFillTweenActive = false;
    const float value =
        std::min(newFillAmount == -1.f ? m_targetFillAmount + m_feverIncreaseValue : newFillAmount, 1.f);
    // Steps add to the target and not to the shown fill, so quick gains are not lost: two steps of
    // 0.2 from empty aim at 0.4 even if the first tween has barely moved.
    m_targetFillAmount = value;
    engine::UiImage* fill = m_fillMaskImg.get();
    if (fill != nullptr && instant) {
        fill->SetFillAmount(value);
        SetFillColor();
    } else if (fill != nullptr) {
        // Keeps OnFrame from writing its own fill amount over the tween's until the tween
        // completes.
        m_maskFillTweenActive = true;
        m_maskFillTween = engine::FillAmountTo(*fill, value, m_fillTweenDuration, m_fillTweenEase)
                              .OnComplete([self = engine::Ref<CircularFeverGauge>(this)] {
                                  if (self) {
                                      self->m_maskFillTweenActive = false;
                                  }
                              });
    }
    if (playFillFX) {
        OnFillFx();
    }
}

void CircularFeverGauge::OnFillFx() {
    if (engine::Graphic* add = m_iconAddImg.get()) {
        m_iconScale.Kill();
        m_iconFade.Kill();
        // Each effect is put back to its starting pose before it plays, so gains in quick
        // succession restart it instead of continuing from a half-finished one.
        Scale(add, 1.f);
        m_iconScale =
            engine::ScaleTo(add->transform(), engine::Vec3(1.3f, 1.3f, 1.f), 0.5f, engine::Ease::OutQuad);
        add->SetAlpha(0.5f);
        m_iconFade = engine::FadeTo(*add, 0.f, 0.5f, engine::Ease::Linear);
    }
    if (engine::Graphic* flash = m_fillFXImg.get()) {
        m_fillFxTurn.Kill();
        m_fillFxFade.Kill();
        flash->transform().SetLocalEulerAngles(engine::Vec3(0.f));
        // One full turn plus 10 degrees; the rotate mode is what allows an angle past 360 to be
        // travelled in full.
        m_fillFxTurn = engine::LocalRotateTo(flash->transform(), engine::Vec3(0.f, 0.f, -370.f), 1.f,
                                             engine::Ease::Linear, engine::RotateMode::FastBeyond360);
        // The last run faded the alpha to 0, so the full colour is needed to make the flash
        // visible again.
        flash->SetColor(m_fillFXColor);
        m_fillFxFade = engine::FadeTo(*flash, 0.f, 1.f, engine::Ease::Linear);
    }
}

void CircularFeverGauge::OnFrame() {
    if (m_feverModeActive) {
        return;
    }
    engine::UiImage* fill = m_fillMaskImg.get();
    if (m_gaugeDecreaseOnTime && !m_maskFillTweenActive && fill != nullptr) {
        if (fill->fillAmount() > 0.f) {
            // At a speed of 0.1 and a frame of 0.02 s the target loses 0.002.
            m_targetFillAmount -= m_gaugeDecreaseSpeed * time().frameDeltaTime;
        } else {
            // The last decay step can carry the target slightly below zero. Bringing it back to 0
            // keeps the next gain from starting short.
            m_targetFillAmount = 0.f;
        }
        fill->SetFillAmount(m_targetFillAmount);
    }
    SetFillColor();
    // The threshold sits just under 1 because the decay above runs before this test: a ring set
    // instantly to 1 may already read 0.998 here and must still count as full.
    if (shownFill() >= 0.99f) {
        StartFever();
    }
}

void CircularFeverGauge::StartFever() {
    const GameManager* game = GameManager::Instance();
    // Outside play the request is dropped without changing anything; OnFrame asks again each frame
    // while the ring is still full enough.
    if (game == nullptr || game->gameState() != GameManager::GameState::InGame) {
        return;
    }
    // Must come before the fever state is set, since it clears the flags and empties the ring. It
    // also kills the gain tween that may still be running when the threshold is crossed.
    ResetAll();
    engine::UiImage* fill = m_fillMaskImg.get();
    // Used without a test: OnFrame gets here only when shownFill is at least 0.99, which requires
    // the image.
    fill->SetFillAmount(1.f);
    m_targetFillAmount = 1.f;
    m_feverModeActive = true;
    SetFeverFX(true, true);
    m_maskFillTween.Kill();
    // The gauge counts as empty from here on, so the first gain after the fever starts from 0
    // while the ring shows the countdown.
    m_targetFillAmount = 0.f;
    m_maskFillTweenActive = true;
    // Linear, so the ring reads as a clock: half full means half of m_feverDuration is left.
    m_maskFillTween = engine::FillAmountTo(*fill, 0.f, m_feverDuration, engine::Ease::Linear)
                          .OnComplete([self = engine::Ref<CircularFeverGauge>(this)] {
                              if (self) {
                                  self->EndFever();
                              }
                          });
    OnFeverStatusChangeAction.Invoke(true);
}

void CircularFeverGauge::EndFever() {
    m_maskFillTweenActive = false;
    // Both flags drop before the event is raised, so a listener may call UpdateGaugeFill and have
    // it accepted.
    m_feverModeActive = false;
    SetFeverFX(false, false);
    OnFeverStatusChangeAction.Invoke(false);
}

void CircularFeverGauge::SetFeverFX(bool active, bool playFX) {
    // Without effects the duration is 0, and Fade then snaps to the final alpha, as at the end of
    // a fever.
    const float d = playFX ? 0.3f : 0.f;
    m_feverFillFade.Kill();
    m_feverIconFade.Kill();
    m_iconBackFade.Kill();
    m_feverFillFade = Fade(m_feverfillImg, active ? 1.f : 0.f, d);
    m_feverIconFade = Fade(m_feverIconRawImg, active ? 1.f : 0.f, d);
    // Runs opposite to the two fades above: the normal icon back leaves as the fever icon arrives.
    m_iconBackFade = Fade(m_iconBackImg, active ? 0.f : 1.f, d);
    // What follows are one-shot effects for the start of a fever. They are not killed before being
    // replaced, because StartFever has just done so through ResetAll.
    if (!(active && playFX)) {
        return;
    }
    if (engine::Graphic* flash = m_feverIconAddRawImg.get()) {
        flash->SetColor(m_feverIconAddColor);
        m_feverIconAddRawImgFade = engine::FadeTo(*flash, 0.f, 1.f, engine::Ease::Linear);
    }
    if (engine::RectTransform* flashRect = m_feverIconAddRectTfm.get()) {
        Scale(flashRect, 1.f);
        // Not kept: a reset lets this one run out.
        engine::ScaleTo(flashRect->transform(), engine::Vec3(3.f, 3.f, 1.f), 1.f, engine::Ease::OutQuad);
    }
    if (engine::Text* title = m_feverTMP.get()) {
        title->SetColor(engine::Color::White());
        Scale(title, 1.f);
        // The title stays for 1.5 s and then fades for 1 s, so it is gone 2.5 s after the start.
        m_feverTMPFade = engine::FadeTo(*title, 0.f, 1.f, engine::Ease::Linear).SetDelay(1.5f);
        m_feverTMPScale = engine::PunchScale(title->transform(), engine::Vec3(0.1f), 0.5f, 5, 0.5f);
    }
    if (engine::Text* burst = m_feverAddTxt.get()) {
        burst->SetColor(m_feverAddTxtColor);
        Scale(burst, 1.f);
        m_feverAddTxtFade = engine::FadeTo(*burst, 0.f, 0.5f, engine::Ease::Linear);
        m_feverAddTxtScale =
            engine::ScaleTo(burst->transform(), engine::Vec3(3.f, 3.f, 1.f), 0.5f, engine::Ease::OutQuad);
    }
}

void CircularFeverGauge::SetFillColor() {
    if (!m_colorizeIcon) {
        return;
    }
    const engine::Color c = FromVec(m_fillColorGradient.Evaluate(shownFill()));
    m_currentFillColor = c;
    // During the cancel flash the ring and the icon back belong to that sequence.
    // m_currentFillColor is still updated above, and the additive icon below is still coloured.
    if (!m_inCancelAnimation) {
        if (engine::Graphic* ring = m_fillBackColorImg.get()) {
            ring->SetColor(c);
        }
        if (engine::Graphic* back = m_iconBackImg.get()) {
            // Only the hue changes; the image keeps its own alpha, so a fade in progress is not
            // undone by the colouring done each frame.
            back->SetColor(c.WithAlpha(back->color().a));
        }
    }
    if (engine::Graphic* add = m_iconAddImg.get()) {
        add->SetColor(c.WithAlpha(add->color().a));
    }
}

void CircularFeverGauge::CancelGaugeFX() {
    m_fillBackColorCancelSeq.Kill();
    engine::Graphic* ring = m_fillBackColorImg.get();
    engine::Graphic* back = m_iconBackImg.get();
    if (ring != nullptr) {
        // Back to the base colour before the new tween starts. If the flash were restarted at 0.35
        // s, when the ring has reached m_badColor, it would otherwise go from that colour to
        // itself and show nothing.
        ring->SetColor(m_currentFillColor);
    }
    if (back != nullptr) {
        back->SetColor(m_colorizeIcon ? m_currentFillColor : m_iconBackColor);
    }
    m_inCancelAnimation = true;
    m_fillBackColorCancelSeq = engine::Sequence::Create(world());
    if (ring != nullptr) {
        m_fillBackColorCancelSeq.Join(
            engine::ColorTo(*ring, m_badColor, 0.35f).SetLoops(2, engine::LoopType::Yoyo));
    }
    if (back != nullptr) {
        m_fillBackColorCancelSeq.Join(
            engine::ColorTo(*back, m_badColor, 0.35f).SetLoops(2, engine::LoopType::Yoyo));
    }
    m_fillBackColorCancelSeq.OnComplete([self = engine::Ref<CircularFeverGauge>(this)] {
        if (self) {
            // Hands the ring and the icon back to SetFillColor, which paints them from the
            // gradient again on its next call.
            self->m_inCancelAnimation = false;
        }
    });
}

}  // namespace Zorvan
