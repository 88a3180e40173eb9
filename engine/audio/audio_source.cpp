/*
 * Plays sound through the backend as one main voice plus a list of one-shot voices, and remembers
 * their ids. Setters store their value, then push it to the voices still remembered; gains come
 * from the audio system, given the group and volume. A source registers with the audio system when
 * enabled, and stops its voices before it unregisters.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine {

AudioSystem& AudioSource::system() const {
    return world().Get<AudioSystem>();
}

void AudioSource::SetGroup(AudioGroup group) {
    group_ = group;
    ApplyGains();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ApplyGains();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.05f, 4.f);
    if (voice_ == kNoVoice && oneShots_.empty()) {
        return;
    }
    AudioBackend& backend = system().backend();
    backend.SetPitch(voice_, pitch_);
    for (const OneShot& o : oneShots_) {
        backend.SetPitch(o.voice, pitch_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_ != kNoVoice) {
        system().backend().SetLoop(voice_, loop_);
    }
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || destroying()) {
        return;
    }
    AudioSystem& audio = system();
    if (voice_ != kNoVoice) {
        audio.backend().Stop(voice_);
        voice_ = kNoVoice;
    }
    // voice_ is already cleared, so with no clip, or one the backend cannot play, the source ends
    // up not playing. One-shots go on.
    if (clip_) {
        voice_ = audio.backend().Play(clip_, VoiceParams{effectiveGain(), pitch_, loop_});
    }
}

void AudioSource::Stop() {
    if (voice_ == kNoVoice && oneShots_.empty()) {
        return;
    }
    AudioBackend& backend = system().backend();
    // voice_ may be kNoVoice when only one-shots are remembered; the backend's contract makes that
    // Stop harmless.
    backend.Stop(voice_);
    for (const OneShot& o : oneShots_) {
        backend.Stop(o.voice);
    }
    ForgetVoices();
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled() || destroying()) {
        return;
    }
    AudioSystem& audio = system();
    const float scale = std::max(volumeScale, 0.f);
    const VoiceId v =
        audio.backend().Play(std::move(clip), VoiceParams{effectiveGain() * scale, pitch_, false});
    // The scale is kept so that ApplyGains can redo the product: at scale 0.5, a gain going from 1
    // to 0.6 takes the voice from 0.5 to 0.3.
    if (v != kNoVoice) {
        oneShots_.push_back(OneShot{v, scale});
    }
}

// Counts the main voice only, so a source with just one-shots sounding reports false.
bool AudioSource::isPlaying() const {
    if (voice_ == kNoVoice) {
        return false;
    }
    AudioSystem* audio = world().TryGet<AudioSystem>();
    return audio != nullptr && audio->backend().IsPlaying(voice_);
}

float AudioSource::effectiveGain() const {
    AudioSystem* audio = world().TryGet<AudioSystem>();
    return audio != nullptr ? audio->EffectiveGain(group_, volume_) : volume_;
}

void AudioSource::ApplyGains() {
    if (voice_ == kNoVoice && oneShots_.empty()) {
        return;
    }
    AudioBackend& backend = system().backend();
    const float gain = effectiveGain();
    backend.SetGain(voice_, gain);
    for (const OneShot& o : oneShots_) {
        backend.SetGain(o.voice, gain * o.volumeScale);
    }
}

void AudioSource::ForgetVoices() {
    voice_ = kNoVoice;
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    system().Register(*this);
    if (playOnEnable && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* audio = world().TryGet<AudioSystem>()) {
        audio->Unregister(*this);
    }
}

}  // namespace engine
