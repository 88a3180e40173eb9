// A ragdoll: limbs that are either carried kinematically without colliders (state true)
// or collide and move under physics (state false). Content binds SetRagdollState and
// RagdollAnimatorSwitch to its own events; nothing in the code calls them. The template
// sets m_ragdollRbs and m_ragdollCols, and m_enabledByDefault false for limbs that start
// under physics.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/fwd.h"

namespace Zorvan {

class Ragdoll : public engine::Component {
  public:
    bool m_enabledByDefault = true;
    std::vector<engine::Ref<engine::Rigidbody>> m_ragdollRbs;
    std::vector<engine::Ref<engine::Collider>> m_ragdollCols;
    bool m_enabled = true;

    void SetRagdollState(bool enableRagdoll);
    // The animator drives the limbs only while the ragdoll is off.
    void RagdollAnimatorSwitch(engine::Component& animator, bool enableRagdoll);

    void OnCreate() override;
};

}  // namespace Zorvan
