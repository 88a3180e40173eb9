// WebVibrationHaptics: haptic pulses played on a phone's vibration motor through the
// browser's Vibration API, in the web build.
//
//   platform.haptics.SetDevice(std::make_unique<WebVibrationHaptics>());
//
// The motor has one strength, so each pulse type becomes a duration: the lighter the
// pulse, the shorter. A browser without the API (desktops, some phones) plays nothing.
// The game's vibration switch and its throttle act before any device (haptics.h).
#pragma once

#include "engine/platform/haptics.h"

namespace engine {

class WebVibrationHaptics final : public HapticsDevice {
  public:
    static int MillisecondsFor(HapticType type);
    void Play(HapticType type) override;
};

}  // namespace engine
