// ScreenShakeHelper: shakes whichever virtual camera is live, through its noise stage.
//
//   auto& shake = mainCamera.AddComponent<Helpers::ScreenShakeHelper>();   // beside the CameraBrain
//   shake.Shake(ShakePreset::Hard);
//   shake.Shake(2.f, 0.3f, 3.f);                     // constant: gain 2 for 0.3 s at 3x speed
//   shake.Shake(4.f, 1.f, engine::Ease::OutSine, 1.f);  // decaying from gain 4 to 0 over 1 s
//
// Each virtual camera that goes live is given a CameraNoise stage (added when it has
// none) playing m_noiseProfile, still until a shake drives its amplitude gain. When the
// live camera changes, a running shake moves to the new camera's stage with its current
// gains and the old stage is stilled. A request weaker than the amplitude on screen is
// ignored, so a light shake never cuts a strong one short. Fields the template may set:
// m_noiseProfile, m_masterGain.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/camera_noise.h"
#include "engine/vcam/noise_profile.h"
#include "engine/vcam/virtual_camera.h"
#include "game/fx/shake_preset.h"

namespace Zorvan::Helpers {

class ScreenShakeHelper : public engine::Component {
  public:
    // A virtual camera already prepared, and its noise stage.
    struct ShakeCamera {
        engine::Ref<engine::Object> gameObject;
        engine::Ref<engine::CameraNoise> noise;
        engine::Subscription destroyed;
    };

    engine::NoiseProfile m_noiseProfile = engine::NoiseProfile::Shake();
    float m_masterGain = 1.f;

    engine::CameraNoise* CurrentMultiChannelPerlin() const { return m_currentMultiChannelPerlin.get(); }
    // Moves the gains of the current stage (a running shake) onto `stage`.
    void SetCurrentMultiChannelPerlin(engine::CameraNoise* stage);

    // Constant: amplitude m_masterGain x gain and the given frequency gain for `duration`.
    void Shake(float gain, float duration, float frequency);
    // Decaying: amplitude from m_masterGain x gain down to 0 over `duration`, shaped by `ease`.
    void Shake(float gain, float duration, engine::Easing ease, float frequency);
    void Shake(ShakePreset preset);
    void Shake(ShakePreset preset, float overrideGain);
    // Stops any shake and stills the current stage.
    void CancelShake();

    // The brain's camera-activated listener.
    void OnVirtualCameraActivated(engine::VirtualCamera& to, engine::VirtualCamera* from);

    const std::vector<ShakeCamera>& cameraSetupList() const { return m_cameraSetupList; }
    engine::CameraBrain* brain() const { return m_brain.get(); }
    bool isShaking() const;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    struct PresetValues;
    static PresetValues Preset(ShakePreset preset);

    float CurrentAmplitude() const;
    void SetGains(float amplitude, float frequency);
    bool ConstantShakeRunning() const;
    engine::Routine ConstantShakeCR(float amplitude, float duration, float frequency);

    engine::Ref<engine::CameraBrain> m_brain;
    std::vector<ShakeCamera> m_cameraSetupList;
    engine::Ref<engine::CameraNoise> m_currentMultiChannelPerlin;
    engine::RoutineHandle m_currentShakeCoroutine;
    engine::Tween m_currentShakeTween;
    float m_decayingAmplitude = 0.f;
    engine::Subscription m_brainActivated;
};

}  // namespace Zorvan::Helpers
