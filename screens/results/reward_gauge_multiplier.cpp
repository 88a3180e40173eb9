/*
 * Sweeps a cursor along a bar of zones and keeps currentMultiplier equal to the value of the zone
 * under it. CursorLoopCR waits for a pressable button, starts three endless tweens and calls
 * TrackZone each frame until m_isLooping falls. TrackZone turns the cursor's x into a ratio, the
 * ratio into a zone, and announces a change. StopLoopOnClick takes a last reading before it
 * freezes the cursor, so read currentMultiplier after that call. OnCreate must run first, since it
 * computes the span and sizes the bounce slots.
 */
#include "screens/results/reward_gauge_multiplier.h"

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

namespace {

constexpr float kPunch = 0.2f;
constexpr int kPunchVibrato = 2;
constexpr float kPunchElasticity = 0.4f;

// While this holds, the sweep starts without asking whether a video is available.
bool FreeMultiplierOnOffer() {
    return !Zorvan::ApplicationManager::datas().fakeRVclaimMultiplierUsed() &&
           Zorvan::ApplicationManager::config().application.enableFakeRV;
}

}  // namespace

float RewardGaugeMultiplier::m_animationDuration() const {
    return Zorvan::ApplicationManager::config().ui.gaugeMultiplierRVLoopDuration;
}

// A ratio equal to a boundary stays in the lower zone: with boundaries 0.25 and 0.5, a ratio of
// 0.5 is above one of them and gives zone 1, while 0.6 gives zone 2.
std::int32_t RewardGaugeMultiplier::ZoneOf(float ratio, const std::vector<float>& boundaries) {
    std::int32_t zone = 0;
    for (float boundary : boundaries) {
        if (ratio > boundary) {
            ++zone;
        }
    }
    return zone;
}

void RewardGaugeMultiplier::OnCreate() {
    // The tilt ends as the mirror of its start: 10 degrees becomes -10.
    m_endRot = engine::Vec3(0.f, 0.f, -m_startRot.z);
    // Signed span of the sweep, negative when the start lies left of centre: a start x of -200
    // gives -400. TrackZone divides by it, and the two signs cancel.
    m_totalXOffset = 2.f * m_xLocalPoses.x;
    // One slot per text, sized once. KillTextBounce indexes it without a check, so the text array
    // must not grow after this.
    m_txtBounceTweenArray.assign(m_multiplierTextRectArray.size(), engine::Tween{});
}

void RewardGaugeMultiplier::OnEnable() {
    alreadyClicked = false;
}

bool RewardGaugeMultiplier::RewardPushBtnActiveisInteractable() const {
    if (FreeMultiplierOnOffer()) {
        return true;
    }
    // The first active button decides and later ones are not looked at. With no active button the
    // answer is false, and the cursor keeps waiting.
    for (const engine::Ref<Zorvan::UI::PushButton>& button : m_rewardPushBtnArray) {
        if (button && button->object().activeSelf()) {
            // What the button takes now: an ad button without a video does not.
            return button->interactable();
        }
    }
    return false;
}

void RewardGaugeMultiplier::StartCursorLoop() {
    StartRoutine(CursorLoopCR());
}

void RewardGaugeMultiplier::KillTextBounce(std::size_t index) {
    m_txtBounceTweenArray[index].Pause();
    m_txtBounceTweenArray[index].Kill();
}

void RewardGaugeMultiplier::ResetCursor() {
    // Old tweens must be gone before the cursor is put back, or they would go on moving it and
    // fight with the new sweep.
    for (engine::Tween* tween : {&m_xTween, &m_yTween, &m_rotTween, &m_cursorScaleTween}) {
        tween->Pause();
        tween->Kill();
    }
    engine::RectTransform& cursor = *m_cursorRectTfm;
    cursor.SetAnchoredPosition({m_xLocalPoses.x, m_yLocalPoses.x});
    cursor.transform().SetLocalEulerAngles(m_startRot);
    m_currentRatio = 0.f;
    cursor.transform().SetLocalScale(engine::Vec3(1.f));
    for (std::size_t i = 0; i < m_multiplierTextRectArray.size(); ++i) {
        KillTextBounce(i);
        m_multiplierTextRectArray[i]->transform().SetLocalScale(engine::Vec3(1.f));
    }
}

engine::Routine RewardGaugeMultiplier::CursorLoopCR() {
    // Polls once per frame, so the sweep also starts when a video becomes available later.
    while (!RewardPushBtnActiveisInteractable()) {
        co_await engine::NextFrame();
    }
    ResetCursor();
    const float d = m_animationDuration();
    engine::RectTransform& cursor = *m_cursorRectTfm;
    m_xTween = engine::AnchoredPositionXTo(cursor, m_xLocalPoses.y, d, engine::Ease::Linear)
                   .SetLoops(-1, engine::LoopType::Yoyo);
    // Runs at half the sweep time: with a sweep of 1 second, y reaches its far value at 0.5 and is
    // back at 1, just as x arrives at the other end.
    m_yTween = engine::AnchoredPositionYTo(cursor, m_yLocalPoses.y, d * 0.5f)
                   .SetEase(m_yAnimationCurve)
                   .SetLoops(-1, engine::LoopType::Yoyo);
    m_rotTween = engine::LocalRotateTo(cursor.transform(), m_endRot, d, engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    m_isLooping = true;
    // PauseLoop ends this loop by lowering the flag, and the routine notices on its next pass.
    while (m_isLooping) {
        TrackZone();
        co_await engine::NextFrame();
    }
}

void RewardGaugeMultiplier::TrackZone() {
    // Adds the start x to the current x. With a start of -200 and a span of -400, x = -200 gives
    // -400 / -400 = 1, x = 0 gives 0.5 and x = 200 gives 0.
    m_currentXOffset = m_cursorRectTfm->anchoredPosition().x + m_xLocalPoses.x;
    // A start x of zero leaves no span, so the ratio is held at 0 instead of dividing by zero.
    m_currentRatio = m_totalXOffset != 0.f ? m_currentXOffset / m_totalXOffset : 0.f;
    const std::int32_t k = GetCurrentMultiplierIndex();
    // Bounce and event happen on a change of zone, not on each frame.
    if (k != m_currentIndex) {
        m_currentIndex = k;
        // Needs one value per zone; at() throws when the array is shorter. The new value is stored
        // before the event, because listeners read it.
        currentMultiplier = m_multiplierValueArray.at(static_cast<std::size_t>(k));
        BounceMultiplier(k);
        onMultiplierUpdateAction.Invoke();
    }
}

// Pauses the tweens without killing them, so the cursor stays where it is.
void RewardGaugeMultiplier::PauseLoop() {
    m_isLooping = false;
    m_xTween.Pause();
    m_yTween.Pause();
    m_rotTween.Pause();
}

void RewardGaugeMultiplier::StopLoopOnClick() {
    // The zone is tracked in the routine pass, before the tweens move the cursor: a press
    // can land after the cursor crossed into the next zone. Pay the zone it stops on.
    if (m_isLooping) {
        // Skipped when the loop has already stopped, so a second call keeps the zone of the first.
        TrackZone();
    }
    PauseLoop();
    const engine::Vec3 punch(kPunch);
    m_cursorScaleTween =
        engine::PunchScale(m_cursorRectTfm->transform(), punch, 0.4f, kPunchVibrato, kPunchElasticity);
    const auto index = static_cast<std::size_t>(m_currentIndex);
    if (index < m_multiplierTextRectArray.size()) {
        // Ends a running bounce first, so two tweens do not scale the same text.
        KillTextBounce(index);
        m_txtBounceTweenArray[index] = engine::PunchScale(m_multiplierTextRectArray[index]->transform(),
                                                          punch, 0.4f, kPunchVibrato, kPunchElasticity);
    }
}

void RewardGaugeMultiplier::BounceMultiplier(std::int32_t p_index) {
    const auto index = static_cast<std::size_t>(p_index);
    if (index >= m_multiplierTextRectArray.size()) {
        return;
    }
    KillTextBounce(index);
    engine::Transform& text = m_multiplierTextRectArray[index]->transform();
    // A killed bounce can leave the text at an in-between size. Starting again from 1 keeps quick
    // zone changes from adding up.
    text.SetLocalScale(engine::Vec3(1.f));
    m_txtBounceTweenArray[index] =
        engine::PunchScale(text, engine::Vec3(kPunch), 0.3f, kPunchVibrato, kPunchElasticity);
}

void RewardGaugeMultiplier::SetCursorVisible(bool p_btnIsInteractable) {
    if (p_btnIsInteractable) {
        // After a paid click the cursor stays frozen on its zone, even when the button becomes
        // interactable again.
        if (!alreadyClicked) {
            m_xTween.Play();
            m_yTween.Play();
            m_rotTween.Play();
        }
        return;
    }
    m_xTween.Pause();
    m_yTween.Pause();
    m_rotTween.Pause();
}

void RewardGaugeMultiplier::OnRVMultiplyInteractableChange(bool p_btnIsInteractable) {
    SetCursorVisible(p_btnIsInteractable);
    if (engine::Object* veil = m_blackVeilGO.get()) {
        veil->SetActive(!p_btnIsInteractable);
    }
    // Killing a bounce midway would leave a text off size, so all texts go back to full scale
    // under the veil.
    if (!p_btnIsInteractable) {
        for (std::size_t i = 0; i < m_multiplierTextRectArray.size(); ++i) {
            KillTextBounce(i);
            m_multiplierTextRectArray[i]->transform().SetLocalScale(engine::Vec3(1.f));
        }
    }
}
