/*
 * Ties the mixer and the backend to the enabled sources. In the input phase the backend advances
 * first, so one-shots that end in that step leave their source's list in the same frame. A mixer
 * change pushes new gains to the live sources at once.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_audio_backend.h"

namespace engine {

AudioSystem::AudioSystem(World& world)
    : world_(world),
      backend_(std::make_unique<RecordingAudioBackend>()),
      mixerSubscription_(mixer_.onChanged.Subscribe([this] { RefreshGains(); })),
      frameSubscription_(world.phase(FramePhase::Input).Subscribe([this] {
          backend_->Update(world_.time().unscaledDeltaTime);
          for (auto& ref : sources_) {
              if (AudioSource* s = ref.get()) {
                  std::erase_if(s->oneShots_,
                                [this](const auto& o) { return !backend_->IsPlaying(o.voice); });
              }
          }
      })) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        backend = std::make_unique<RecordingAudioBackend>();
    }
    for (auto& ref : sources_) {
        if (AudioSource* s = ref.get()) {
            // Voice ids belong to the backend that issued them. A new recorder counts from 1
            // again, so an id kept across the swap could name another sound.
            s->ForgetVoices();
        }
    }
    backend_ = std::move(backend);
}

float AudioSystem::EffectiveGain(AudioGroup group, float volume) const {
    return volume * mixer_.GroupGain(group);
}

void AudioSystem::SetPaused(bool paused) {
    backend_->SetPaused(paused);
}

void AudioSystem::Register(AudioSource& source) {
    // Dropping dead refs and an earlier entry for this source first keeps it listed once, however
    // often it registers.
    std::erase_if(sources_,
                  [&](const Ref<AudioSource>& r) { return r.get() == nullptr || r.get() == &source; });
    sources_.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase_if(sources_,
                  [&](const Ref<AudioSource>& r) { return r.get() == nullptr || r.get() == &source; });
}

void AudioSystem::RefreshGains() {
    for (auto& ref : sources_) {
        if (AudioSource* s = ref.get()) {
            s->ApplyGains();
        }
    }
}

}  // namespace engine
