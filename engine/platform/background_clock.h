// The real time the frame clock does not see: the time the application spends in
// the background, measured on the wall clock, and what clamped frames dropped.
//
// The frame clock stops while the game is suspended (no frames run, and the frame
// after a resume is clamped), so real time since start-up is the frame clock plus
// this. The app loop marks each suspend and resume; the wall clock keeps counting
// while the system has the process frozen. A wall clock set back during a suspend
// counts as no time, so real time never runs backwards.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/platform/utc_clock.h"

namespace engine {

class BackgroundClock {
  public:
    void Suspend(const UtcClock& wall) {
        if (!suspendedAt_) {
            suspendedAt_ = wall.NowUnixSeconds();
        }
    }
    void Resume(const UtcClock& wall) {
        if (suspendedAt_) {
            seconds_ += Since(*suspendedAt_, wall);
            suspendedAt_.reset();
        }
    }
    // A frame that took longer than the game may advance in one step (a hitch, a
    // long load) hands the difference over here.
    void AddDroppedSeconds(double seconds) {
        if (seconds > 0.0) {
            dropped_ += seconds;
        }
    }
    bool suspended() const { return suspendedAt_.has_value(); }
    // Seconds spent in the background so far, the current suspension included.
    double Seconds(const UtcClock& wall) const {
        return dropped_ + static_cast<double>(seconds_ + (suspendedAt_ ? Since(*suspendedAt_, wall) : 0));
    }

  private:
    static std::int64_t Since(std::int64_t start, const UtcClock& wall) {
        const std::int64_t now = wall.NowUnixSeconds();
        return now > start ? now - start : 0;
    }

    std::optional<std::int64_t> suspendedAt_;
    std::int64_t seconds_ = 0;
    double dropped_ = 0.0;
};

}  // namespace engine
