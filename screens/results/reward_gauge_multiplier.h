// RewardGaugeMultiplier: the multiplier gauge above the win panel's multiplied collect.
//
//   gauge.StartCursorLoop();             // the cursor waits for a clickable button, then sweeps
//   gauge.StopLoopOnClick();             // freeze it on the zone to pay
//   pay(amount * gauge.currentMultiplier);
//
// A cursor sweeps back and forth along a bar of zones (with a vertical bob and a tilt);
// the zone under it gives currentMultiplier, and onMultiplierUpdateAction is raised each
// time the cursor enters another zone. The cursor's ratio is 1 at the start position
// (m_xLocalPoses.x) and 0 at its mirror (-m_xLocalPoses.x, expected as the end
// position); zone k is the number of boundaries the ratio is strictly above. The sweep
// waits, without moving, until the multiplied collect can be pressed, and pauses while
// the rewarded-video button is not interactable. Fields the template sets: everything
// up to m_blackVeilGO; the boundaries ascend and there is one multiplier and one text
// per zone (boundaries + 1).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"
#include "ui/push_button.h"

class RewardGaugeMultiplier : public engine::Component {
  public:
    engine::Event<> onMultiplierUpdateAction;

    std::vector<engine::Ref<Zorvan::UI::PushButton>> m_rewardPushBtnArray;
    engine::Ref<engine::RectTransform> m_cursorRectTfm;
    engine::Vec3 m_startRot{0.f, 0.f, 10.f};
    engine::Vec2 m_xLocalPoses{0.f};
    engine::Vec2 m_yLocalPoses{0.f};
    engine::AnimationCurve m_yAnimationCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    std::vector<engine::Ref<engine::RectTransform>> m_multiplierTextRectArray;
    std::vector<float> m_ratioStepValuesArray;
    std::vector<std::int32_t> m_multiplierValueArray;
    engine::Ref<engine::Object> m_blackVeilGO;
    float m_currentRatio = 0.f;

    std::int32_t currentMultiplier = 1;
    bool alreadyClicked = false;

    // The configuration's sweep time, read each time.
    float m_animationDuration() const;
    std::int32_t currentIndex() const { return m_currentIndex; }
    bool isLooping() const { return m_isLooping; }

    void StartCursorLoop();
    void StopLoopOnClick();
    void PauseLoop();
    void OnRVMultiplyInteractableChange(bool p_btnIsInteractable);
    void ResetCursor();

    // The zone of a ratio: how many boundaries it is strictly above.
    static std::int32_t ZoneOf(float ratio, const std::vector<float>& boundaries);

    // Built once: the end tilt, the sweep's span, a bounce slot per text.
    void OnCreate() override;
    // Each time shown: a new win starts unclicked.
    void OnEnable() override;

  private:
    bool RewardPushBtnActiveisInteractable() const;
    std::int32_t GetCurrentMultiplierIndex() const { return ZoneOf(m_currentRatio, m_ratioStepValuesArray); }
    void BounceMultiplier(std::int32_t p_index);
    void SetCursorVisible(bool p_btnIsInteractable);
    // Reads the cursor's zone and announces a change.
    void TrackZone();
    void KillTextBounce(std::size_t index);
    engine::Routine CursorLoopCR();

    engine::Vec3 m_endRot{0.f};
    engine::Tween m_xTween, m_yTween, m_rotTween;
    engine::Tween m_cursorScaleTween;
    std::vector<engine::Tween> m_txtBounceTweenArray;
    bool m_isLooping = false;
    float m_currentXOffset = 0.f;
    float m_totalXOffset = 0.f;
    std::int32_t m_currentIndex = 0;
};
