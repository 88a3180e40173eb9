// RecordingAudioBackend: a backend that plays nothing and records what it is asked.
//
//   auto& rec = audio.UseRecordingBackend();
//   source.Play();
//   rec.plays().back().clip       // "coin"
//   rec.voice(id)->gain           // the gain it would play at now
//
// Voices advance with the real frame time given to Update, scaled by their pitch, so a
// clip that does not loop stops playing after its length, as on a device.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
  public:
    struct PlayRecord {
        VoiceId voice;
        std::string clip;
        VoiceParams params;
    };
    struct VoiceState {
        ClipPtr clip;
        float gain = 1.f;
        float pitch = 1.f;
        bool loop = false;
        float elapsed = 0.f;  // position in the clip, in seconds
    };

    VoiceId Play(ClipPtr clip, const VoiceParams& params) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Update(float unscaledDeltaTime) override;

    // Every Play, in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Voices still playing; null for one that ended or was stopped.
    const VoiceState* voice(VoiceId id) const;
    std::size_t playingCount() const;
    bool paused() const { return paused_; }
    void ClearRecords() { plays_.clear(); }

  private:
    std::vector<PlayRecord> plays_;
    std::map<VoiceId, VoiceState> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace engine
