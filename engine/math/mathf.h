// Scalar helpers with the game's conventions (degrees, clamped interpolation).
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

// Wraps v into [0, length).
inline float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    return r >= length ? 0.f : r;
}

// Shortest signed difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.f);
    return d > 180.f ? d - 360.f : d;
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

inline float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}

}  // namespace engine
