// FXManager: the screen fade, throttled haptics, confetti and the screen-shake entry.
//
//   FXManager::onFadeInFinishedAction += [this] { SwapPanels(); };   // one-shot
//   FXManager::Instance()->FadeIn(0.2f);          // covers the screen after 0.2 s
//   FXManager::Instance()->FadeOut();             // uncovers it
//   fx.LaunchVibrationOnFrame(engine::HapticType::LightImpact);   // each frame while it lasts
//
// One per scene (a second one destroys its own object). The curtain is a full-screen
// image that is inactive except while a fade-in runs and while the screen is covered.
// The two finished notifications are one-shot: each completed fade runs what was
// registered when it ended and empties the list, so every faded change registers again.
// A fade superseded by one in the other direction drops its listeners (what they waited
// for never happens); one superseded by a fade in the same direction hands them on.
// The continuous vibration pulses at most once per vibrationOnUpdateTick while the calls
// go on; after a pause longer than vibrationOnUpdateResetTimer the next call pulses at
// once. Fields the template sets: m_fadeImg, m_fadeColors, m_screenShakeHelper and
// optionally m_confettiPSPrefab.
#pragma once

#include <array>

#include "engine/canvas/graphic.h"
#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/platform/haptics.h"
#include "engine/tween/tween.h"
#include "game/fx/screen_shake_helper.h"
#include "game/fx/shake_preset.h"

namespace Zorvan {

class FXManager : public engine::Component {
  public:
    static FXManager* Instance() { return s_instance.get(); }

    static inline engine::Action onFadeInFinishedAction;
    static inline engine::Action onFadeOutFinishedAction;

    engine::TemplateRef m_confettiPSPrefab;
    engine::Ref<engine::Graphic> m_fadeImg;
    // 0: the uncovered colour (transparent), 1: the covering colour.
    std::array<engine::Color, 2> m_fadeColors{engine::Color::Clear(), engine::Color::Black()};
    engine::Ref<Helpers::ScreenShakeHelper> m_screenShakeHelper;

    // Covers the screen after `delay` seconds, over the configured fade duration.
    void FadeIn(float delay = 0.f);
    // Uncovers the screen over the configured fade duration.
    void FadeOut();
    bool isFading() const { return m_fadeTween.IsActive(); }

    // One pulse, only when the player has vibration on.
    void LaunchVibration(engine::HapticType type);
    // Continuous vibration: call once per frame, or once per physics step, while it lasts.
    void LaunchVibrationOnFrame(engine::HapticType type);
    void LaunchVibrationOnPhysicsStep(engine::HapticType type);

    // The confetti burst, as a child of the main camera; it is removed once it has rained down.
    static constexpr float kConfettiLifetime = 4.f;
    void SpawnConffetiOnCameraPos();
    void ShakeScreen(Helpers::ShakePreset preset);

    float currentVibrationSpamTime() const { return m_currentVibrationSpamTime; }
    float currentVibrationResetTimer() const { return m_currentVibrationResetTimer; }

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void ContinuousVibration(engine::HapticType type, float elapsed);
    engine::Routine VibrationResetCR();
    enum class FadeDirection { None, In, Out };
    void FadeTo(FadeDirection direction, const engine::Color& color, float delay,
                std::function<void()> onDone);

    static inline engine::Ref<FXManager> s_instance;

    float m_currentVibrationSpamTime = 0.f;
    float m_currentVibrationResetTimer = 0.f;
    engine::Tween m_fadeTween;
    FadeDirection m_fadeDirection = FadeDirection::None;
    bool isDuplicate_ = false;
};

}  // namespace Zorvan
