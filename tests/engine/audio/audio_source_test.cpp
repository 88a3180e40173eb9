/*
 * Checks how audio sources turn volume, group and master settings into voices, using a backend
 * that records plays instead of sounding them. Sources are created in the world, started through
 * their own methods, and then judged by what the recorder holds: the log of plays and the voices
 * still running. Voices age only as the world runs frames, so tests about clip length step the
 * world past the end and ask again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

// A silent clip of the given length, at 1000 Hz so lengths are exact.
ClipPtr Clip(const char* name, float seconds) {
    return AudioClip::FromFloat(name, 1000, 1,
                                std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.f));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // These three initialise in declaration order, each from the one above, so they must not be
    // reordered.
    World world;
    AudioSystem& audio = world.Get<AudioSystem>();
    RecordingAudioBackend& rec = *audio.backendAs<RecordingAudioBackend>();

    AudioSource& MakeSource(AudioGroup group, float volume, ClipPtr clip, bool playOnEnable = false) {
        Object& o = world.CreateObject("source");
        // Switched off while it is being set up, so the enable at the end sees the clip, volume
        // and group already in place. With playOnEnable set, that last call starts the sound.
        o.SetActive(false);
        auto& s = o.AddComponent<AudioSource>();
        s.SetGroup(group);
        s.SetVolume(volume);
        s.SetClip(std::move(clip));
        s.playOnEnable = playOnEnable;
        o.SetActive(true);
        return s;
    }
    float GainOf(VoiceId id) const {
        const auto* v = rec.voice(id);
        // The recorder returns null for a voice that is no longer running; -1 cannot be mistaken
        // for a real gain, not even a muted one.
        return v != nullptr ? v->gain : -1.f;
    }
    // Needs at least one recorded play, since back() on an empty list is undefined.
    VoiceId LastVoice() const { return rec.plays().back().voice; }
};

TEST_F(AudioSourceTest, GainFollowsVolumeGroupAndMasterWhilePlaying) {
    AudioSource& music = MakeSource(AudioGroup::Music, 0.5f, Clip("theme", 10.f));
    AudioSource& sfx = MakeSource(AudioGroup::Sfx, 1.f, Clip("siren", 10.f));
    music.Play();
    const VoiceId m = LastVoice();
    sfx.Play();
    const VoiceId s = LastVoice();
    sfx.PlayOneShot(Clip("coin", 1.f), 0.5f);
    const VoiceId shot = LastVoice();
    EXPECT_FLOAT_EQ(GainOf(m), 0.5f);
    EXPECT_FLOAT_EQ(GainOf(s), 1.f);
    EXPECT_FLOAT_EQ(GainOf(shot), 0.5f);

    struct Step {
        const char* parameter;
        float db;
        float music, sfx, shot;
    };
    // The steps build on each other: each sets one parameter and the others keep their values.
    // After "Sfx" goes to -20 dB the one-shot is at 0.5 * 0.1 = 0.05, master at -80 silences
    // everything, and master at 0 brings the earlier gains back.
    const Step steps[] = {
        {"Music", -6.f, 0.5f * 0.50119f, 1.f, 0.5f},
        {"Sfx", -20.f, 0.5f * 0.50119f, 0.1f, 0.05f},
        {"Master", -80.f, 0.f, 0.f, 0.f},
        {"Master", 0.f, 0.5f * 0.50119f, 0.1f, 0.05f},
        {"Music", -80.f, 0.f, 0.1f, 0.05f},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(audio.mixer().SetFloat(step.parameter, step.db));
        EXPECT_NEAR(GainOf(m), step.music, 1e-5f) << step.parameter << " " << step.db;
        EXPECT_NEAR(GainOf(s), step.sfx, 1e-5f) << step.parameter << " " << step.db;
        EXPECT_NEAR(GainOf(shot), step.shot, 1e-5f) << step.parameter << " " << step.db;
    }
    EXPECT_NEAR(sfx.effectiveGain(), 0.1f, 1e-6f);

    // Music is still muted by the last step, so the new volume shows only once the group is
    // raised: 1 * 0.50119.
    music.SetVolume(1.f);
    audio.mixer().SetFloat("Music", -6.f);
    EXPECT_NEAR(GainOf(m), 0.50119f, 1e-5f);
    // A new play starts at the current gain.
    sfx.PlayOneShot(Clip("click", 1.f));
    EXPECT_NEAR(rec.plays().back().params.gain, 0.1f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayStopLoopAndOneShots) {
    AudioSource& src = MakeSource(AudioGroup::Sfx, 1.f, Clip("jump", 0.5f));
    EXPECT_FALSE(src.isPlaying());
    src.Play();
    const VoiceId first = LastVoice();
    src.Play();  // restarts: the first voice stops
    EXPECT_EQ(rec.voice(first), nullptr);
    EXPECT_TRUE(src.isPlaying());

    src.PlayOneShot(Clip("blast", 2.f));
    const VoiceId shot = LastVoice();
    // 31 frames at 1/60 s are about 0.517 s, past the 0.5 s jump but well short of the 2 s blast.
    for (int i = 0; i < 31; ++i) {  // a little over 0.5 s
        world.RunFrame(kDt);
    }
    EXPECT_FALSE(src.isPlaying());
    EXPECT_NE(rec.voice(shot), nullptr);  // the one-shot is longer and goes on

    src.SetLoop(true);
    src.SetPitch(2.f);
    src.Play();
    const VoiceId loop = LastVoice();
    EXPECT_TRUE(rec.plays().back().params.loop);
    EXPECT_EQ(rec.plays().back().params.pitch, 2.f);
    // Two seconds at double pitch is several times the clip's length, so only looping can keep it
    // playing.
    for (int i = 0; i < 120; ++i) {
        world.RunFrame(kDt);
    }
    EXPECT_TRUE(src.isPlaying());
    src.SetPitch(0.5f);
    EXPECT_EQ(rec.voice(loop)->pitch, 0.5f);

    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    // The blast has run out by now, after 151 frames or about 2.5 s, so the loop was the last
    // voice left.
    EXPECT_EQ(rec.playingCount(), 0u);
}

TEST_F(AudioSourceTest, EnablingPlaysAndDisablingStops) {
    AudioSource& src = MakeSource(AudioGroup::Music, 1.f, Clip("engine", 1.f), /*playOnEnable=*/true);
    ASSERT_EQ(rec.plays().size(), 1u);
    EXPECT_EQ(rec.plays()[0].clip, "engine");
    EXPECT_TRUE(src.isPlaying());

    src.object().SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(rec.playingCount(), 0u);
    src.Play();  // an inactive source stays silent
    src.PlayOneShot(Clip("coin", 1.f));
    // The log keeps ended plays too, so an unchanged size proves that neither call started
    // anything.
    EXPECT_EQ(rec.plays().size(), 1u);

    src.object().SetActive(true);
    EXPECT_EQ(rec.plays().size(), 2u);
    world.Destroy(src.object());
    world.RunFrame(kDt);
    EXPECT_EQ(rec.playingCount(), 0u);
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeAndPauses) {
    AudioSource& src = MakeSource(AudioGroup::Sfx, 1.f, Clip("win", 0.5f));
    world.time().timeScale = 0.f;
    src.Play();
    audio.SetPaused(true);
    // 40 frames are about 0.67 s, enough to finish the 0.5 s clip if the pause did not hold it.
    // The second run finishes it although timeScale is still 0.
    for (int i = 0; i < 40; ++i) {
        world.RunFrame(kDt);
    }
    EXPECT_TRUE(src.isPlaying());
    audio.SetPaused(false);
    for (int i = 0; i < 40; ++i) {
        world.RunFrame(kDt);
    }
    EXPECT_FALSE(src.isPlaying());
}

TEST(AudioClip, FormatsAndValidation) {
    // 16-bit samples are divided by 32768, so 16384 becomes 0.5 and -32768 becomes -1. Four
    // interleaved values in two channels make two frames; reading frame 2, one past the end, gives
    // 0.
    auto stereo = AudioClip::FromInt16("s", 48000, 2, {16384, -32768, 0, 32767});
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo->Sample(0, 1), -1.f);
    EXPECT_EQ(stereo->Sample(2, 0), 0.f);
    EXPECT_FLOAT_EQ(stereo->Peak(), 1.f);
    EXPECT_FLOAT_EQ(AudioClip::FromFloat("m", 44100, 1, std::vector<float>(22050))->length(), 0.5f);

    // Nine samples divide evenly by three, so it is the channel count that is refused. The next
    // call has a valid count but an incomplete last frame.
    EXPECT_THROW(AudioClip::FromFloat("x", 44100, 3, std::vector<float>(9)), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromFloat("x", 44100, 2, std::vector<float>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromInt16("x", 0, 1, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
