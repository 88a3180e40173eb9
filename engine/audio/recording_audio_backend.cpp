/*
 * Simulates playback without sound: Play logs the request and opens a voice, the setters alter
 * that voice, and Update ages it until it ends. Being in the voice map is what counts as playing,
 * so setters and Stop ignore ids that have ended. The log keeps the starting parameters; later
 * changes reach only the voice.
 */
#include "engine/audio/recording_audio_backend.h"

#include <cmath>

namespace engine {

VoiceId RecordingAudioBackend::Play(ClipPtr clip, const VoiceParams& params) {
    if (!clip) {
        return kNoVoice;
    }
    const VoiceId id = nextId_++;
    // Reads the clip's name before the next statement moves the clip away.
    plays_.push_back(PlayRecord{id, clip->name(), params});
    voices_[id] = VoiceState{std::move(clip), params.gain, params.pitch, params.loop, 0.f};
    return id;
}

void RecordingAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.gain = gain;
    }
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.pitch = pitch;
    }
}

void RecordingAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.loop = loop;
    }
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

bool RecordingAudioBackend::IsPlaying(VoiceId voice) const {
    return voices_.contains(voice);
}

const RecordingAudioBackend::VoiceState* RecordingAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

std::size_t RecordingAudioBackend::playingCount() const {
    return voices_.size();
}

void RecordingAudioBackend::Update(float unscaledDeltaTime) {
    if (paused_) {
        return;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        VoiceState& v = it->second;
        v.elapsed += unscaledDeltaTime * v.pitch;
        const float length = v.clip->length();
        // Wraps the position: at length 0.5 and pitch 2, a 0.3 s frame from 0 gives 0.6, then 0.1.
        // The length test keeps fmod from a zero divisor.
        if (v.loop && length > 0.f) {
            v.elapsed = std::fmod(v.elapsed, length);
        }
        if (!v.loop && v.elapsed >= length) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
