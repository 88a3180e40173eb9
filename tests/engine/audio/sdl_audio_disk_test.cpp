/*
 * Plays a generated tone through the real SDL backend with its disk driver, which writes the mixed
 * output to a file, and measures that file. Each run opens a device, waits for the voice to end,
 * closes the device and reads the samples back as stereo floats. Loudness shows the gain, and the
 * number of audible frames shows the pitch. Each test works in its own temporary directory,
 * removed afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

#include "engine/platform/sdl_audio.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A steady 0.8-amplitude sine of `seconds`, at the device rate so no resampling blurs it.
ClipPtr Tone(float seconds) {
    const int rate = 48000;
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = 0.8f *
               static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / rate));
    }
    return AudioClip::FromFloat("tone", rate, 1, std::move(s));
}

struct Output {
    float peak = 0.f;
    std::size_t audibleFrames = 0;
};

// Plays one voice on the disk driver until it ends, then reads the mixed file back.
Output PlayToFile(const fs::path& file, ClipPtr clip, const VoiceParams& params) {
    // Must be set before the backend opens, because the disk driver looks up its output path when
    // the device is opened. Nothing here selects the driver itself, hence the check on its name.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        auto backend = SdlAudioBackend::Open(SdlAudioConfig{48000, 1024, 4});
        EXPECT_EQ(backend->driver(), "disk");
        const VoiceId v = backend->Play(std::move(clip), params);
        // Waits at most about 5 s (500 * 10 ms), so a voice that never ends fails the test instead
        // of hanging it.
        for (int i = 0; i < 500 && backend->IsPlaying(v); ++i) {
            SDL_Delay(10);
        }
        EXPECT_FALSE(backend->IsPlaying(v));
    }  // closing the device flushes the file
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(fs::file_size(file) / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    Output out;
    // Samples are interleaved left and right; the louder of each pair stands for the frame.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const float frame = std::max(std::abs(samples[i]), std::abs(samples[i + 1]));
        out.peak = std::max(out.peak, frame);
        out.audibleFrames += frame > 1e-3f ? 1 : 0;
    }
    return out;
}

class SdlAudioDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zorvan-audio-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and is used
        // as the path only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SdlAudioDisk, OutputCarriesTheGainAndThePitch) {
    const Output plain = PlayToFile(dir / "plain.raw", Tone(0.25f), VoiceParams{0.5f, 1.f, false});
    // The tone's 0.8 amplitude times the gain of 0.5.
    EXPECT_NEAR(plain.peak, 0.4f, 0.01f);
    // 0.25 s at 48 kHz, less the frames near the sine's zero crossings.
    EXPECT_NEAR(static_cast<double>(plain.audibleFrames), 12000.0, 600.0);

    const Output fast = PlayToFile(dir / "fast.raw", Tone(0.25f), VoiceParams{1.f, 2.f, false});
    EXPECT_NEAR(fast.peak, 0.8f, 0.02f);
    // Double pitch plays the 12000 source frames in half the output frames.
    EXPECT_NEAR(static_cast<double>(fast.audibleFrames), 6000.0, 400.0);

    const Output muted = PlayToFile(dir / "muted.raw", Tone(0.25f), VoiceParams{0.f, 1.f, false});
    EXPECT_EQ(muted.audibleFrames, 0u);
}

}  // namespace
}  // namespace engine
