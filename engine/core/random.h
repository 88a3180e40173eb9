// The seedable random generator: the same seed gives the same draws on every
// platform (no standard distributions, whose output is implementation-defined).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    }

    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform real in [min, max], both ends included.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Uniform real in [0, 1], both ends included.
    float Value();

  private:
    std::mt19937 engine_;
};

}  // namespace engine
