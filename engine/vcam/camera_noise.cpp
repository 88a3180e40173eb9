/*
 * Keeps a running noise clock and samples the profile at that time, so reading the offset never
 * advances it.
 */
#include "engine/vcam/camera_noise.h"

namespace engine {

void CameraNoise::Advance(float seconds) {
    time_ += static_cast<double>(seconds) * frequencyGain;
}

NoiseSample CameraNoise::Current() const {
    if (amplitudeGain == 0.f) {
        return {};
    }
    NoiseSample s = profile.Sample(time_);
    s.position *= amplitudeGain;
    s.rotation *= amplitudeGain;
    return s;
}

}  // namespace engine
