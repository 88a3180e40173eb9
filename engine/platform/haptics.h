// Haptic feedback: an on/off switch and pulses by type.
//
//   platform.haptics.SetEnabled(vibrationOn);
//   platform.haptics.Pulse(HapticType::MediumImpact);   // nothing while switched off
//
// Every pulse played is counted by type (tests and the report read the counts) and
// handed to the device, when one is attached: the desktop attaches SDL's game-controller
// rumble (sdl_haptics.h), a phone its vibration motor. Without a device pulses are only
// counted. The switch is checked here, before any device, so switching off silences
// every device alike.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace engine {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    Count
};

// Something that can play a pulse: a motor, a controller's rumble.
class HapticsDevice {
  public:
    virtual ~HapticsDevice() = default;
    virtual void Play(HapticType type) = 0;
};

class Haptics {
  public:
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Ignored while haptics are off.
    void Pulse(HapticType type) {
        if (!enabled_) {
            return;
        }
        ++counts_[static_cast<std::size_t>(type)];
        if (device_) {
            device_->Play(type);
        }
    }
    int pulseCount(HapticType type) const { return counts_[static_cast<std::size_t>(type)]; }
    int totalPulses() const {
        int n = 0;
        for (int c : counts_) {
            n += c;
        }
        return n;
    }

    // Attaches the device pulses are played on (nullptr: none); returns the previous one.
    std::unique_ptr<HapticsDevice> SetDevice(std::unique_ptr<HapticsDevice> device) {
        device_.swap(device);
        return device;
    }
    HapticsDevice* device() const { return device_.get(); }

  private:
    bool enabled_ = true;
    std::array<int, static_cast<std::size_t>(HapticType::Count)> counts_{};
    std::unique_ptr<HapticsDevice> device_;
};

}  // namespace engine
