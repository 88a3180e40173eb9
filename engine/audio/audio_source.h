// AudioSource: a component that plays clips on the Music or Sfx group.
//
//   auto& music = object.AddComponent<AudioSource>();
//   music.SetClip(clips.at("engine"));
//   music.SetGroup(AudioGroup::Music);
//   music.SetLoop(true);
//   music.Play();                          // restarts the clip
//   music.SetPitch(1.4f);                  // changes a playing voice at once
//   sfx.PlayOneShot(clips.at("coin"));     // overlaps whatever the source plays
//
// A source plays at volume × its group's gain × Master's gain, following mixer changes
// while it plays. With playOnEnable (the default) it plays its clip each time it is
// enabled; disabling or destroying it stops everything it plays. Play, Stop and
// PlayOneShot on a source that is not active and enabled do nothing.
#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    bool playOnEnable = true;

    const ClipPtr& clip() const { return clip_; }
    // Takes effect at the next Play.
    void SetClip(ClipPtr clip) { clip_ = std::move(clip); }
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group);
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Playback-rate factor, clamped to [0.05, 4]; 2 plays an octave up and twice as fast.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    // Plays the clip from its start, replacing what Play started before.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `clip` once at volume × volumeScale, alongside anything else.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1.f);
    // The clip started by Play is still sounding.
    bool isPlaying() const;

    // The gain the clip plays at now: volume × group gain × Master gain.
    float effectiveGain() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };

    AudioSystem& system() const;
    void ApplyGains();
    void ForgetVoices();

    ClipPtr clip_;
    AudioGroup group_ = AudioGroup::Sfx;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    VoiceId voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
