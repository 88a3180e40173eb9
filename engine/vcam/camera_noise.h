// The noise stage of a virtual camera: plays a NoiseProfile on the camera it sits beside.
//
//   auto& noise = vcamObject.AddComponent<CameraNoise>();
//   noise.profile = NoiseProfile::Shake();
//   noise.amplitudeGain = 3.f;   // 0 = still
//   noise.frequencyGain = 2.f;   // 1 = the profile's own speed
//
// Put it on the same object as a VirtualCamera; the camera adds the current sample to
// its pose each frame. Both gains may change at any time (screen shakes drive them):
// the frequency gain scales how fast the noise's own clock runs, so changing it never
// jumps the offset; the amplitude gain scales the offset.
#pragma once

#include "engine/core/component.h"
#include "engine/vcam/noise_profile.h"

namespace engine {

class CameraNoise : public Component {
  public:
    NoiseProfile profile;
    float amplitudeGain = 1.f;
    float frequencyGain = 1.f;

    // Runs the noise clock on by `seconds` x frequencyGain (the virtual camera does this).
    void Advance(float seconds);
    // The current offsets, scaled by amplitudeGain; exactly zero at gain 0.
    NoiseSample Current() const;
    double noiseTime() const { return time_; }

  private:
    double time_ = 0.0;
};

}  // namespace engine
