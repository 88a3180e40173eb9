// Camera noise: a few octaves of smooth 1-D noise per axis, for position and rotation.
//
//   NoiseProfile p = NoiseProfile::Shake();
//   NoiseSample s = p.Sample(t);   // offsets at noise time t (seconds)
//
// Each of the six channels (position along the camera's own x, y, z in metres; rotation
// about its own x, y, z in degrees) sums its octaves: amplitude x SmoothNoise(frequency
// x t). Channels and octaves get their own seeds and phases, so they do not move in
// step. The same time always gives the same sample. CameraNoise plays a profile on a
// virtual camera with run-time gains.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct NoiseOctave {
    float frequency = 1.f;  // cycles per second
    float amplitude = 0.f;  // metres or degrees
};

struct NoiseSample {
    Vec3 position{0.f};  // metres, in the camera's own axes
    Vec3 rotation{0.f};  // Euler degrees, in the camera's own axes
};

class NoiseProfile {
  public:
    std::array<std::vector<NoiseOctave>, 3> position;
    std::array<std::vector<NoiseOctave>, 3> rotation;

    NoiseSample Sample(double time) const;
    bool empty() const;

    // A slow sway, as of a camera held by hand.
    static NoiseProfile Handheld();
    // Quick jolts of position and rotation, meant to be scaled by a shake's gain.
    static NoiseProfile Shake();
};

// Smooth gradient noise in [-1, 1]: continuous with a continuous slope, 0 at integers.
float SmoothNoise(double x, std::uint32_t seed);

}  // namespace engine
