// AudioSystem: the world's mixer and backend, and the link between them and the sources.
//
//   AudioSystem& audio = world.Get<AudioSystem>();
//   audio.mixer().SetFloat("Sfx", -12.f);            // every Sfx source follows at once
//   audio.SetBackend(SdlAudioBackend::Open());       // the game; tests keep the recorder
//   auto* rec = audio.backendAs<RecordingAudioBackend>();
//
// The backend starts as a RecordingAudioBackend, so a world without a sound device (tests,
// headless runs) behaves the same and plays nothing. Audio runs on real time: the
// backend is updated at the start of every frame with the unscaled frame time, so
// timeScale 0 (a paused game) does not stop sounds.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem : public WorldService {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    AudioBackend& backend() { return *backend_; }
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(backend_.get());
    }
    // Replaces the backend; whatever was playing stops.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // The gain a voice on `group` at `volume` plays with: volume × group × Master.
    float EffectiveGain(AudioGroup group, float volume) const;

    // Pauses every voice (the application went to the background) or resumes them.
    void SetPaused(bool paused);

  private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void RefreshGains();

    World& world_;
    AudioMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;  // enabled sources
    Subscription mixerSubscription_;
    Subscription frameSubscription_;
};

}  // namespace engine
