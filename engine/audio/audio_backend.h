// AudioBackend: where sounds are actually played.
//
// The audio system hands each playing sound to the backend as a voice with a final
// gain (source volume × group gain × master gain), a pitch (playback-rate factor) and a
// loop flag. Implementations: the SDL_mixer backend in engine/platform/sdl_audio (the
// game), and RecordingAudioBackend (tests, --no-render runs), which plays nothing and
// remembers what it was asked.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float gain = 1.f;
    float pitch = 1.f;
    bool loop = false;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Starts the clip from its beginning; returns kNoVoice when it cannot be played.
    virtual VoiceId Play(ClipPtr clip, const VoiceParams& params) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Stopping a voice that ended or never was is harmless.
    virtual void Stop(VoiceId voice) = 0;
    // True until the voice is stopped or, when not looping, reaches the clip's end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Pauses or resumes every voice (the application went to or left the background).
    virtual void SetPaused(bool paused) = 0;
    // Main-thread housekeeping once a frame, with the real time elapsed.
    virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
