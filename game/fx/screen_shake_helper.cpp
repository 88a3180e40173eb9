/*
 * Drives the amplitude and frequency gains of one noise stage, the current one, from either a
 * timed routine (constant shake) or a tween (decaying shake). Activation events from the camera
 * brain choose that stage. Both kinds of shake look the stage up at each write instead of holding
 * on to it, which lets them follow a camera change. A new shake must first pass the strength test
 * and then cancels what was running, so the two kinds do not write at the same time.
 */
#include "game/fx/screen_shake_helper.h"

#include <algorithm>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/fx/destroy_notifier.h"

namespace Zorvan::Helpers {

struct ScreenShakeHelper::PresetValues {
    float gain;
    float duration;
    std::optional<engine::Ease> ease;  // none: a constant shake
    float frequency;
};

ScreenShakeHelper::PresetValues ScreenShakeHelper::Preset(ShakePreset preset) {
    switch (preset) {
        case ShakePreset::Light:
            return {0.5f, 0.5f, engine::Ease::InSine, 1.f};
        case ShakePreset::Subtle:
            return {1.f, 0.2f, std::nullopt, 3.f};
        case ShakePreset::Hard:
            return {3.f, 0.5f, engine::Ease::InOutSine, 3.f};
        case ShakePreset::Explosion:
            return {5.f, 2.f, engine::Ease::OutSine, 0.05f};
    }
    // Reached only by a value outside the enum, such as a number cast to it.
    return {1.f, 1.f, std::nullopt, 1.f};
}

void ScreenShakeHelper::OnCreate() {
    m_brain = GetComponent<engine::CameraBrain>();
    // Without a CameraBrain on the same object nothing is subscribed, and shakes have no stage to
    // write to unless one is set directly.
    if (m_brain) {
        m_brainActivated = m_brain->onCameraActivated.Subscribe(
            [this](engine::VirtualCamera& to, engine::VirtualCamera* from) {
                OnVirtualCameraActivated(to, from);
            });
    }
}

void ScreenShakeHelper::OnDestroy() {
    m_brainActivated.Reset();
    m_currentShakeTween.Kill();
    m_cameraSetupList.clear();
}

void ScreenShakeHelper::OnVirtualCameraActivated(engine::VirtualCamera& to, engine::VirtualCamera* /*from*/) {
    engine::Object& cameraObject = to.object();
    for (const ShakeCamera& entry : m_cameraSetupList) {
        if (entry.gameObject.get() == &cameraObject) {
            SetCurrentMultiChannelPerlin(entry.noise.get());
            return;
        }
    }
    engine::CameraNoise* noise = cameraObject.GetComponent<engine::CameraNoise>();
    if (noise == nullptr) {
        noise = &cameraObject.AddComponent<engine::CameraNoise>();
    }
    SetCurrentMultiChannelPerlin(noise);
    noise->profile = m_noiseProfile;

    auto* notifier = cameraObject.GetComponent<DestroyNotifier>();
    if (notifier == nullptr) {
        notifier = &cameraObject.AddComponent<DestroyNotifier>();
    }
    // One entry per prepared camera: the loop above finds it when the camera goes live again, so
    // the destroy listener is not added twice.
    ShakeCamera entry;
    entry.gameObject = &cameraObject;
    entry.noise = noise;
    entry.destroyed = notifier->onDestroyed.Subscribe([this](engine::Object& gone) {
        std::erase_if(m_cameraSetupList,
                      [&gone](const ShakeCamera& e) { return e.gameObject.get() == &gone; });
    });
    m_cameraSetupList.push_back(std::move(entry));
}

// The gains are read before anything is reset, so passing the current stage again leaves its
// values as they were. With a constant shake at amplitude 3 and frequency 3 on camera A, a switch
// to B puts A at 0 and 1 and B at 3 and 3. With no current stage the new one starts at 0 and 1.
void ScreenShakeHelper::SetCurrentMultiChannelPerlin(engine::CameraNoise* stage) {
    float amplitude = 0.f;
    float frequency = 1.f;
    if (engine::CameraNoise* old = m_currentMultiChannelPerlin.get()) {
        amplitude = old->amplitudeGain;
        frequency = old->frequencyGain;
        // The decaying shake is stilled too: its tween only ever writes to the current
        // stage, so the old camera would otherwise keep its last amplitude through the
        // blend away from it.
        if (old != stage && (ConstantShakeRunning() || m_currentShakeTween.IsActive())) {
            old->amplitudeGain = 0.f;
            old->frequencyGain = 1.f;
        }
    }
    m_currentMultiChannelPerlin = stage;
    if (stage != nullptr) {
        stage->amplitudeGain = amplitude;
        stage->frequencyGain = frequency;
    }
}

float ScreenShakeHelper::CurrentAmplitude() const {
    const engine::CameraNoise* stage = m_currentMultiChannelPerlin.get();
    return stage != nullptr ? stage->amplitudeGain : 0.f;
}

void ScreenShakeHelper::SetGains(float amplitude, float frequency) {
    if (engine::CameraNoise* stage = m_currentMultiChannelPerlin.get()) {
        stage->amplitudeGain = amplitude;
        stage->frequencyGain = frequency;
    }
}

bool ScreenShakeHelper::ConstantShakeRunning() const {
    // A set handle is not enough: a routine that ended before its last line would leave it set, so
    // the world is asked as well.
    return m_currentShakeCoroutine && world().routines().IsRunning(m_currentShakeCoroutine);
}

bool ScreenShakeHelper::isShaking() const {
    return ConstantShakeRunning() || m_currentShakeTween.IsActive();
}

void ScreenShakeHelper::Shake(float gain, float duration, float frequency) {
    const float total = m_masterGain * gain;
    // Strictly less, so an equal request restarts the shake with its own duration. With
    // m_masterGain 1, a gain of 1 is dropped while the amplitude is 3, but accepted once a decay
    // has brought it down to 0.8.
    if (total < CurrentAmplitude()) {
        return;
    }
    CancelShake();
    // An inactive component starts no routine, yet the earlier shake has already been cancelled by
    // this point.
    if (!isActiveAndEnabled()) {
        return;
    }
    m_currentShakeCoroutine = StartRoutine(ConstantShakeCR(total, duration, frequency));
}

engine::Routine ScreenShakeHelper::ConstantShakeCR(float amplitude, float duration, float frequency) {
    SetGains(amplitude, frequency);
    co_await engine::Wait(duration);
    // Not reached when a newer shake has stopped this routine, so it cannot zero the gains that
    // shake has set.
    SetGains(0.f, 1.f);
    m_currentShakeCoroutine = {};
}

void ScreenShakeHelper::Shake(float gain, float duration, engine::Easing ease, float frequency) {
    const float total = m_masterGain * gain;
    if (total < CurrentAmplitude()) {
        return;
    }
    CancelShake();
    if (engine::CameraNoise* stage = m_currentMultiChannelPerlin.get()) {
        stage->frequencyGain = frequency;
    }
    // The tween takes its start value from the getter, so the member must hold the full amplitude
    // first. Explosion with m_masterGain 1 runs from 5 to 0 over 2 seconds.
    m_decayingAmplitude = total;
    m_currentShakeTween = engine::Tween::To(
                              world(), [this] { return m_decayingAmplitude; },
                              [this](float v) {
                                  m_decayingAmplitude = v;
                                  if (engine::CameraNoise* stage = m_currentMultiChannelPerlin.get()) {
                                      stage->amplitudeGain = v;
                                  }
                              },
                              0.f, duration)
                              .SetEase(std::move(ease))
                              .SetTarget(object())
                              .OnComplete([this] {
                                  if (engine::CameraNoise* stage = m_currentMultiChannelPerlin.get()) {
                                      stage->frequencyGain = 1.f;
                                  }
                              });
}

void ScreenShakeHelper::Shake(ShakePreset preset) {
    Shake(preset, Preset(preset).gain);
}

void ScreenShakeHelper::Shake(ShakePreset preset, float overrideGain) {
    const PresetValues p = Preset(preset);
    // overrideGain replaces the preset's gain alone. Hard with an override of 2 still decays over
    // 0.5 s at frequency 3, but from 2 x m_masterGain.
    if (p.ease) {
        Shake(overrideGain, p.duration, engine::Easing(*p.ease), p.frequency);
    } else {
        Shake(overrideGain, p.duration, p.frequency);
    }
}

void ScreenShakeHelper::CancelShake() {
    if (m_currentShakeCoroutine) {
        StopRoutine(m_currentShakeCoroutine);
        m_currentShakeCoroutine = {};
    }
    // Killed rather than paused: a paused tween never ends, keeps its callbacks and would
    // count as a running shake for ever.
    m_currentShakeTween.Kill();
    // Stopping the routine early skips its own reset, so the gains are put back here.
    SetGains(0.f, 1.f);
}

}  // namespace Zorvan::Helpers
