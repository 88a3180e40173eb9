// The roadside dummy: a figure of loose limbs that stands still (its Ragdoll on, the
// limbs carried kinematically without colliders) until the car comes close; the trigger
// around it then hands the limbs to physics, so the car knocks them flying.
//
//   BuildRagdoll(objects.CreateObject("Ragdoll3"));   // placed and turned by the caller
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Zorvan {
class Ragdoll;
}

namespace Zorvan::Content {

// On the dummy's trigger: the first entry of the car's body lets the limbs fall.
class RagdollTrigger : public engine::Component {
  public:
    engine::Ref<Ragdoll> ragdoll;

    void OnTriggerEnter(engine::Collider& other) override;
};

void BuildRagdoll(engine::Object& root);

}  // namespace Zorvan::Content
