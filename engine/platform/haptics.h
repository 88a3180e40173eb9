// Haptic feedback: an on/off switch and pulses by type. The desktop build has no
// motor, so pulses are counted (tests and the report read the counts).
#pragma once

#include <array>
#include <cstddef>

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

class Haptics {
  public:
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Ignored while haptics are off.
    void Pulse(HapticType type) {
        if (enabled_) {
            ++counts_[static_cast<std::size_t>(type)];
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

  private:
    bool enabled_ = true;
    std::array<int, static_cast<std::size_t>(HapticType::Count)> counts_{};
};

}  // namespace engine
