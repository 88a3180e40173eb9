#include "game/fx/fx_manager.h"

#include "app/app_state.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace Zorvan {

void FXManager::OnCreate() {
    if (s_instance && s_instance.get() != this) {
        isDuplicate_ = true;
        world().Destroy(object());
        return;
    }
    s_instance = this;
    if (engine::Graphic* curtain = m_fadeImg.get()) {
        curtain->SetColor(m_fadeColors[0]);
        curtain->object().SetActive(false);
    }
}

void FXManager::OnDestroy() {
    if (isDuplicate_) {
        return;
    }
    m_fadeTween.Kill();
    // Whatever waited for a fade of this manager can no longer be told: the fade is gone,
    // and what registered most likely went with the same scene.
    onFadeInFinishedAction.Clear();
    onFadeOutFinishedAction.Clear();
}

void FXManager::FadeTo(FadeDirection direction, const engine::Color& color, float delay,
                       std::function<void()> onDone) {
    // A fade in the other direction never reaches the state the running one's listeners
    // wait for: they are dropped rather than left to run on some later, unrelated fade.
    // A fade in the same direction still reaches it, so its listeners stay for it.
    if (m_fadeTween.IsActive() && m_fadeDirection != FadeDirection::None && m_fadeDirection != direction) {
        (m_fadeDirection == FadeDirection::In ? onFadeInFinishedAction : onFadeOutFinishedAction).Clear();
    }
    engine::Graphic* curtain = m_fadeImg.get();
    if (curtain == nullptr) {
        // Nothing to animate: the change the caller waits for happens at once.
        m_fadeTween.Kill();
        m_fadeDirection = FadeDirection::None;
        onDone();
        return;
    }
    // A new fade takes over from one still running, so two never fight over the curtain.
    m_fadeTween.Kill();
    m_fadeDirection = direction;
    const float duration = AppStateOf(world()).config().ui.fadeTransitionDuration;
    m_fadeTween = engine::ColorTo(*curtain, color, duration)
                      .SetDelay(delay)
                      .OnComplete([this, onDone = std::move(onDone)] {
                          // Finished before its listeners run: a fade they start is a new one.
                          m_fadeDirection = FadeDirection::None;
                          onDone();
                      });
}

void FXManager::FadeIn(float delay) {
    if (engine::Graphic* curtain = m_fadeImg.get()) {
        curtain->object().SetActive(true);
    }
    FadeTo(FadeDirection::In, m_fadeColors[1], delay, [] { onFadeInFinishedAction.InvokeAndClear(); });
}

void FXManager::FadeOut() {
    FadeTo(FadeDirection::Out, m_fadeColors[0], 0.f, [this] {
        if (engine::Graphic* curtain = m_fadeImg.get()) {
            curtain->object().SetActive(false);
        }
        onFadeOutFinishedAction.InvokeAndClear();
    });
}

void FXManager::LaunchVibration(engine::HapticType type) {
    if (!AppStateOf(world()).datas().isVibrationActive()) {
        return;
    }
    world().Get<engine::Platform>().haptics.Pulse(type);
}

void FXManager::LaunchVibrationOnFrame(engine::HapticType type) {
    ContinuousVibration(type, time().frameDeltaTime);
}

void FXManager::LaunchVibrationOnPhysicsStep(engine::HapticType type) {
    ContinuousVibration(type, time().fixedDeltaTime);
}

void FXManager::ContinuousVibration(engine::HapticType type, float elapsed) {
    if (!AppStateOf(world()).datas().isVibrationActive()) {
        return;
    }
    const ApplicationConfig& settings = AppStateOf(world()).config().application;
    m_currentVibrationSpamTime += elapsed;
    if (m_currentVibrationSpamTime >= settings.vibrationOnUpdateTick) {
        m_currentVibrationSpamTime -= settings.vibrationOnUpdateTick;
        LaunchVibration(type);
    }
    if (m_currentVibrationResetTimer <= 0.f) {
        m_currentVibrationResetTimer = settings.vibrationOnUpdateResetTimer;
        StartRoutine(VibrationResetCR());
    } else {
        m_currentVibrationResetTimer = settings.vibrationOnUpdateResetTimer;
    }
}

// Once the calls have stopped for the reset time, primes the accumulator so that the
// next call pulses at once.
engine::Routine FXManager::VibrationResetCR() {
    while (m_currentVibrationResetTimer > 0.f) {
        m_currentVibrationResetTimer -= time().frameDeltaTime;
        co_await engine::NextFrame();
    }
    m_currentVibrationResetTimer = 0.f;
    m_currentVibrationSpamTime = AppStateOf(world()).config().application.vibrationOnUpdateTick;
}

void FXManager::SpawnConffetiOnCameraPos() {
    engine::Object* camera = AppStateOf(world()).mainCamera();
    if (!m_confettiPSPrefab || camera == nullptr) {
        return;
    }
    engine::Object& burst = world().Instantiate(*m_confettiPSPrefab, camera);
    world().Destroy(burst, kConfettiLifetime);
}

void FXManager::ShakeScreen(Helpers::ShakePreset preset) {
    if (Helpers::ScreenShakeHelper* shake = m_screenShakeHelper.get()) {
        shake->Shake(preset);
    }
}

}  // namespace Zorvan
