/*
 * Checks the mixer's arithmetic and its named parameters without playing sound. Levels are set in
 * decibels, clamped, and turned into linear gains; a group's gain is its own multiplied by the
 * master's. Listeners hear only about real changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

TEST(AudioMixer, DecibelsToGain) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10^(dB / 20), so -20 dB gives 0.1 and +20 dB gives 10. At -80 and below it drops to
    // zero, while -79.9 still gives a tiny gain; NaN counts as silence.
    const Case cases[] = {
        {0.f, 1.f},     {-6.f, 0.50119f},     {-20.f, 0.1f},
        {-40.f, 0.01f}, {-79.9f, 1.0116e-4f}, {-80.f, 0.f},
        {-120.f, 0.f},  {20.f, 10.f},         {std::numeric_limits<float>::quiet_NaN(), 0.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
    }
    EXPECT_EQ(AudioMixer::DbToGain(-80.f), 0.f);  // exactly silent, not merely tiny
}

TEST(AudioMixer, ParametersSetGetAndUnknownNames) {
    AudioMixer mixer;
    int changes = 0;
    Subscription s = mixer.onChanged.Subscribe([&] { ++changes; });

    for (const char* name : {"Master", "Music", "Sfx"}) {
        // Starts at a value the mixer would not hold, so reading 0 proves it was written.
        float db = 99.f;
        ASSERT_TRUE(mixer.GetFloat(name, db)) << name;
        EXPECT_EQ(db, 0.f) << name;
    }
    EXPECT_TRUE(mixer.SetFloat("Music", -40.f));  // volume 0.5 in the game's mapping
    // Values are clamped to -80..20 before being stored and compared: 35 becomes 20, so setting 20
    // next notifies nobody and the count stays at three.
    EXPECT_TRUE(mixer.SetFloat("Sfx", -200.f));
    EXPECT_TRUE(mixer.SetFloat("Master", 35.f));
    EXPECT_TRUE(mixer.SetFloat("Master", 20.f));  // the same value after clamping: no change
    float db = 0.f;
    mixer.GetFloat("Music", db);
    EXPECT_EQ(db, -40.f);
    mixer.GetFloat("Sfx", db);
    EXPECT_EQ(db, -80.f);
    mixer.GetFloat("Master", db);
    EXPECT_EQ(db, 20.f);
    EXPECT_EQ(changes, 3);

    db = 7.f;
    EXPECT_FALSE(mixer.SetFloat("master", -10.f));  // names are case-sensitive
    EXPECT_FALSE(mixer.GetFloat("Voice", db));
    // A failed read leaves the caller's variable alone.
    EXPECT_EQ(db, 7.f);
    EXPECT_EQ(changes, 3);
}

TEST(AudioMixer, GroupsSitUnderMaster) {
    AudioMixer mixer;
    mixer.SetFloat("Music", -6.f);
    mixer.SetFloat("Master", -20.f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Music), 0.50119f * 0.1f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(AudioGroup::Sfx), 0.1f, 1e-6f);
    mixer.SetFloat("Master", -80.f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Music), 0.f);
    EXPECT_EQ(mixer.GroupGain(AudioGroup::Sfx), 0.f);
}

}  // namespace
}  // namespace engine
