// The device's wall clock in UTC Unix seconds. Tests and headless runs install a
// manual clock so date arithmetic is deterministic.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class UtcClock {
  public:
    virtual ~UtcClock() = default;
    virtual std::int64_t NowUnixSeconds() const = 0;
};

class SystemUtcClock final : public UtcClock {
  public:
    std::int64_t NowUnixSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

class ManualUtcClock final : public UtcClock {
  public:
    explicit ManualUtcClock(std::int64_t now = 0) : now_(now) {}
    std::int64_t NowUnixSeconds() const override { return now_; }
    void Set(std::int64_t now) { now_ = now; }
    void Advance(std::int64_t seconds) { now_ += seconds; }

  private:
    std::int64_t now_;
};

}  // namespace engine
