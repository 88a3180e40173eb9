// The sound of a level: the world's music loop, the car's engine (its pitch follows the
// speed), the tyres' screech while drifting, and one-shots for coins, keys, jumps, blasts,
// police sirens and the end of the run. Everything plays through the mixer's Music and
// Sfx groups, so the sound setting and the volumes apply.
//
// Sits on the level root; the builder sets `player` and `theme`.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
}

namespace Zorvan {
class CarPolice;
class PlayerController;
}  // namespace Zorvan

namespace Zorvan::Content {

class LevelAudio : public engine::Component {
  public:
    static constexpr float kEngineVolume = 0.3f;
    static constexpr float kScreechVolume = 0.35f;
    // The engine's pitch at rest and at full speed.
    static constexpr float kIdlePitch = 0.6f;
    static constexpr float kTopPitch = 1.7f;

    engine::Ref<PlayerController> player;
    std::string theme = "day";

    const engine::AudioSource* music() const { return music_.get(); }
    const engine::AudioSource* engineSound() const { return engine_.get(); }
    const engine::AudioSource* screech() const { return screech_.get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    static const engine::ClipPtr& Clip(std::string_view name);
    void OneShot(std::string_view name, float volume = 1.f);
    void OnLevelEnd(bool won);

    engine::Ref<engine::AudioSource> music_;
    engine::Ref<engine::AudioSource> engine_;
    engine::Ref<engine::AudioSource> screech_;
    engine::Ref<engine::AudioSource> effects_;
    bool couldMove_ = true;
    std::vector<engine::Ref<CarPolice>> police_;
    std::set<const CarPolice*> sirens_;  // those whose siren has sounded
    engine::Subscription coin_;
    engine::Subscription key_;
    engine::Subscription end_;
};

}  // namespace Zorvan::Content
