/*
 * Plays synthesised clips through the SDL audio backend and checks when their voices start and
 * end. Voices are polled through `WaitFor`, which pumps `Update` on the test's thread until a
 * condition holds. The first test expects the dummy driver without a fallback, so the environment
 * must already select that driver when the process starts. Each test's backend is released before
 * the next test opens one, because a second `Open` throws while the first is alive.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl_audio.h"

namespace engine {
namespace {

// The audio thread runs on the wall clock; wait for it (generously), never time it.
bool WaitFor(SdlAudioBackend& backend, const std::function<bool()>& done) {
    // 500 polls with 10 ms sleeps give a condition at least 5 s to come true. `Update` runs before
    // each check, so the last check also sees a freshly updated backend.
    for (int i = 0; i < 500; ++i) {
        backend.Update(0.f);
        if (done()) {
            return true;
        }
        SDL_Delay(10);
    }
    return false;
}

TEST(SdlAudio, PlaysOnTheDummyDriver) {
    auto backend = SdlAudioBackend::Open();
    EXPECT_EQ(backend->driver(), "dummy");
    EXPECT_FALSE(backend->fellBack());
    // `backend` still holds the device here, so this second `Open` has to throw instead of sharing
    // it.
    EXPECT_THROW(SdlAudioBackend::Open(), AudioDeviceError);

    const VoiceId coin = backend->Play(ClipSynth::Make("coin"), VoiceParams{0.8f, 1.f, false});
    const VoiceId siren = backend->Play(ClipSynth::Make("siren"), VoiceParams{0.5f, 1.2f, true});
    ASSERT_NE(coin, kNoVoice);
    ASSERT_NE(siren, kNoVoice);
    EXPECT_TRUE(backend->IsPlaying(coin));
    // The coin ends by itself; the looping siren outlives it until stopped.
    EXPECT_TRUE(WaitFor(*backend, [&] { return !backend->IsPlaying(coin); }));
    EXPECT_TRUE(backend->IsPlaying(siren));
    EXPECT_EQ(backend->voiceCount(), 1u);
    backend->Stop(siren);
    EXPECT_FALSE(backend->IsPlaying(siren));
    EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST(SdlAudio, ManyVoicesGetChannels) {
    auto backend = SdlAudioBackend::Open(SdlAudioConfig{48000, 512, 2});
    const ClipPtr click = ClipSynth::Make("click");
    std::vector<VoiceId> voices;
    // All twenty plays are started with no `Update` between them, so none can count on an earlier
    // click having been collected first.
    for (int i = 0; i < 20; ++i) {
        voices.push_back(backend->Play(click, VoiceParams{}));
    }
    EXPECT_EQ(std::count(voices.begin(), voices.end(), kNoVoice), 0);
    EXPECT_TRUE(WaitFor(*backend, [&] { return backend->voiceCount() == 0; }));
}

TEST(SdlAudio, SourcesPlayThroughTheSdlBackend) {
    World world;
    AudioSystem& audio = world.Get<AudioSystem>();
    audio.SetBackend(SdlAudioBackend::Open());
    auto& src = world.CreateObject("sfx").AddComponent<AudioSource>();
    src.SetClip(ClipSynth::Make("jump"));
    src.Play();
    EXPECT_TRUE(src.isPlaying());
    // The audio system now owns the backend, so the test borrows it back by its concrete type for
    // `WaitFor`. No world frame runs during the wait: `isPlaying` has to turn false from the
    // backend's updates alone.
    auto& sdl = *audio.backendAs<SdlAudioBackend>();
    EXPECT_TRUE(WaitFor(sdl, [&] { return !src.isPlaying(); }));
}

// Runs last: it leaves SDL's driver hint overridden to "dummy" for the process.
TEST(SdlAudio, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "no-such-driver", 1), 0);
    // The capture must exist before `Open`, which logs the warning while it falls back.
    LogCapture log;
    auto backend = SdlAudioBackend::Open();
    EXPECT_TRUE(backend->fellBack());
    EXPECT_EQ(backend->driver(), "dummy");
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u);
    EXPECT_NE(log.texts(LogLevel::Warning)[0].find("using SDL's dummy driver"), std::string::npos);
    const VoiceId v = backend->Play(ClipSynth::Make("click"), VoiceParams{});
    EXPECT_TRUE(WaitFor(*backend, [&] { return !backend->IsPlaying(v); }));
}

}  // namespace
}  // namespace engine
