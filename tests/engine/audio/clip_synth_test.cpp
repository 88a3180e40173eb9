/*
 * Runs every built-in synthesized sound through the same checks on its raw samples: loudness,
 * length, range, repeatability and how its ends behave. Two helpers reduce a sample list to one
 * number, and the tests walk the synthesizer's own list, so a newly added sound is checked as
 * well. Names unknown to it must throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_synth.h"

namespace engine {
namespace {

// Summed in double so that many small squares are not lost. The list must not be empty, or this
// divides zero by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) {
        sum += static_cast<double>(v) * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float LargestStep(const std::vector<float>& s) {
    float step = 0.f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    return step;
}

TEST(ClipSynth, EverySoundIsAudibleBoundedAndRepeatable) {
    const auto clips = ClipSynth::MakeAll();
    ASSERT_EQ(clips.size(), 10u);
    for (const auto& [name, clip] : clips) {
        SCOPED_TRACE(name);
        const auto& s = clip->floatSamples();
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.04f);
        EXPECT_LE(clip->length(), 2.f);
        EXPECT_GT(Rms(s), 0.02f);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LE(clip->Peak(), 1.f);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        // Compared exactly, sample by sample, so any noise in a sound has to come out the same
        // each time it is made.
        EXPECT_EQ(ClipSynth::Make(name)->floatSamples(), s);
    }
}

TEST(ClipSynth, OneShotsFadeAndLoopsJoinSmoothly) {
    for (const std::string& name : ClipSynth::Names()) {
        SCOPED_TRACE(name);
        const auto clip = ClipSynth::Make(name, 48000);
        const auto& s = clip->floatSamples();
        // The 1% slack only absorbs rounding.
        if (ClipSynth::IsLoopable(name)) {
            // Wrapping from the last sample to the first is no bigger a step than any inside.
            EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s) * 1.01f);
        } else {
            EXPECT_EQ(s.front(), 0.f);
            EXPECT_LT(std::abs(s.back()), 0.01f);
        }
    }
    EXPECT_TRUE(ClipSynth::IsLoopable("engine"));
    EXPECT_TRUE(ClipSynth::IsLoopable("screech"));
    EXPECT_FALSE(ClipSynth::IsLoopable("coin"));
    // Changing the sample rate must not change the duration.
    EXPECT_NEAR(ClipSynth::Make("siren", 48000)->length(), ClipSynth::Make("siren", 44100)->length(), 1e-4f);
    EXPECT_THROW(ClipSynth::Make("moo"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
