// The car's particles: dust behind it at speed, tyre smoke while it drifts, fire and
// smoke when a blast ends the run, and the confetti over the finish and before the camera
// when it is won.
//
// Sits on the car beside its PlayerController; BuildCarEffects makes the emitters.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace Zorvan {
class ParticleEffect;
class PlayerController;
}  // namespace Zorvan

namespace Zorvan::Content {

class CarEffects : public engine::Component {
  public:
    // Dust rises from this share of the top speed on.
    static constexpr float kDustSpeedRatio = 0.55f;

    engine::Ref<PlayerController> car;
    engine::Ref<ParticleEffect> dust;
    std::vector<engine::Ref<ParticleEffect>> smoke;  // one per rear wheel
    engine::Ref<ParticleEffect> blast;
    engine::Ref<ParticleEffect> confetti;  // set by the level, over its finish

    void OnCreate() override;
    void OnFrame() override;

  private:
    bool couldMove_ = true;
    engine::Subscription end_;
};

// Makes the emitters on `car` and the component that drives them.
CarEffects& BuildCarEffects(engine::Object& car, PlayerController& controller);

// The confetti burst the effects manager spawns on the main camera for a won level: it
// bursts upwards a few metres in front of the lens and rains down across the view.
const engine::TemplateRef& ConfettiBurstTemplate();

}  // namespace Zorvan::Content
