// Frame time. The world advances it once per frame by the duration its caller
// passes: real time measured by the app loop in play, a fixed 1/60 s in headless
// runs and tests, so every test is deterministic.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    // Scaled duration of this frame; inside a physics step, the fixed step.
    float deltaTime() const { return inPhysicsStep ? fixedDeltaTime : frameDeltaTime; }

    float frameDeltaTime = 0.f;     // unscaledDeltaTime * timeScale
    float unscaledDeltaTime = 0.f;  // real duration of this frame
    float fixedDeltaTime = 1.f / 60.f;
    float timeScale = 1.f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    double fixedTime = 0.0;     // scaled seconds simulated by physics steps
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;

    // The most physics steps one frame may catch up.
    int maxPhysicsStepsPerFrame = 5;
};

}  // namespace engine
