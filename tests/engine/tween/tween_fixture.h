// A world on a fixed 0.1 s clock and a few probes for tween tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine::test {

inline constexpr float kDt = 0.1f;

struct TweenFixture : ::testing::Test {
    World world;
    std::vector<std::string> journal;

    void Run(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            world.RunFrame(dt);
        }
    }
    // Tweens `value` (a float owned by the test) and journals every write.
    Tween FloatTween(float& value, float end, float duration) {
        return Tween::To(
            world, [&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
    std::function<void()> Note(std::string what) {
        return [this, what = std::move(what)] { journal.push_back(what); };
    }
};

}  // namespace engine::test
