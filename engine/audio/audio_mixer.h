// AudioMixer: the game's mixer, with its volumes exposed as parameters in decibels.
//
//   mixer.SetFloat("Music", -6.f);        // about half the amplitude
//   float db; mixer.GetFloat("Master", db);
//   float g = mixer.GroupGain(AudioGroup::Sfx);   // Sfx gain × Master gain
//
// Groups Music and Sfx sit under Master. The parameters are "Master", "Music" and
// "Sfx"; a gain is 10^(dB / 20), and -80 dB or less is silence (exactly 0). Values are
// kept within [-80, 20] dB. Listeners of onChanged (the audio system) re-apply the
// gains of everything playing.
#pragma once

#include <string_view>

#include "engine/core/event.h"

namespace engine {

enum class AudioGroup { Music, Sfx };

class AudioMixer {
  public:
    static constexpr float kSilentDb = -80.f;
    static constexpr float kMaxDb = 20.f;

    // 10^(dB/20); 0 for -80 dB and below.
    static float DbToGain(float db);

    // False (and nothing changes) for a name that is not a parameter.
    bool SetFloat(std::string_view name, float db);
    bool GetFloat(std::string_view name, float& db) const;

    // The gain a source on `group` gets from the mixer: the group's times Master's.
    float GroupGain(AudioGroup group) const;

    Event<> onChanged;

  private:
    // The parameter's slot, const or not after `self`; null for an unknown name.
    template <class Self>
    static auto* Find(Self& self, std::string_view name) {
        decltype(&self.masterDb_) slot = nullptr;
        if (name == "Master") {
            slot = &self.masterDb_;
        } else if (name == "Music") {
            slot = &self.musicDb_;
        } else if (name == "Sfx") {
            slot = &self.sfxDb_;
        }
        return slot;
    }

    float masterDb_ = 0.f;
    float musicDb_ = 0.f;
    float sfxDb_ = 0.f;
};

}  // namespace engine
