// A bridge. A breakable one collapses when the car's body enters the trigger over its
// deck: the intact deck's colliders go and the deck pieces fall under gravity. A
// non-breakable one switches its trigger off at creation and never collapses.
//
// The component sits on the trigger's object (it receives the trigger's events). The
// template sets m_trigger, m_collidersGO (the object holding the intact deck's solid
// colliders), m_isBreakable and m_rbArray (the deck pieces, kinematic until the fall).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/fwd.h"

namespace Zorvan {

class Bridge : public engine::Component {
  public:
    engine::Ref<engine::Collider> m_trigger;
    engine::Ref<engine::Object> m_collidersGO;
    bool m_isBreakable = true;
    std::vector<engine::Ref<engine::Rigidbody>> m_rbArray;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Zorvan
