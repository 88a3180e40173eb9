// The optics of a camera: field of view or orthographic size, clip planes and dutch.
#pragma once

namespace engine {

struct Lens {
    float fieldOfView = 60.f;      // vertical, degrees
    float nearClip = 0.3f;         // metres
    float farClip = 1000.f;        // metres
    float orthographicSize = 5.f;  // half the view's height in metres, when orthographic
    float dutch = 0.f;             // roll about the view axis, degrees
    bool orthographic = false;
};

// Interpolates every number; the projection is b's as soon as t > 0 (it cannot blend).
Lens LerpLens(const Lens& a, const Lens& b, float t);

}  // namespace engine
