// SdlAudioBackend: the audio backend that plays through SDL_mixer.
//
//   world.Get<AudioSystem>().SetBackend(SdlAudioBackend::Open());
//
// Open() starts SDL's audio subsystem and opens the device as 32-bit float stereo. When
// that fails (a machine without a sound card: SDL's default driver cannot open a
// device), it logs a warning and opens SDL's "dummy" driver instead, which consumes
// audio in real time without playing it; SDL_AUDIODRIVER=disk with SDL_DISKAUDIOFILE
// writes the mixed samples to a file. Only one backend may be open at a time.
//
// Each voice takes an SDL_mixer channel. The channel plays a silent looping carrier and
// an effect on it renders the clip: resampled from the clip's rate to the device's,
// stepped by the pitch, scaled by the gain. That is how pitch changes and gain changes
// reach a voice while it plays; SDL_mixer itself has neither per-channel pitch nor
// float volumes. Gain, pitch and loop are handed to the audio thread through atomics.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class AudioDeviceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SdlAudioConfig {
    int sampleRate = 48000;
    int bufferFrames = 1024;
    int channels = 16;  // mixer channels to start with; more are added when all are busy
};

class SdlAudioBackend : public AudioBackend {
    struct Key {};

  public:
    // Throws AudioDeviceError when neither the chosen driver nor the dummy one opens, or
    // when another SdlAudioBackend is open.
    static std::unique_ptr<SdlAudioBackend> Open(const SdlAudioConfig& config = {});

    SdlAudioBackend(Key, int deviceRate, std::string driver, bool fellBack, int channels, int bufferFrames);
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    VoiceId Play(ClipPtr clip, const VoiceParams& params) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Update(float unscaledDeltaTime) override;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    const std::string& driver() const { return driver_; }
    // True when the first driver failed and the dummy one was opened instead.
    bool fellBack() const { return fellBack_; }
    int deviceRate() const { return deviceRate_; }
    std::size_t voiceCount() const { return voices_.size(); }

    struct Voice;

  private:
    void Halt(Voice& voice);

    int deviceRate_;
    std::string driver_;
    bool fellBack_;
    std::vector<float> carrierSamples_;
    Mix_Chunk* carrier_ = nullptr;  // SDL_mixer's view of carrierSamples_; freed in the destructor
    std::map<VoiceId, std::unique_ptr<Voice>> voices_;
    VoiceId nextId_ = 1;
    std::vector<bool> channelBusy_;  // per SDL_mixer channel: held by one of our voices
};

}  // namespace engine
