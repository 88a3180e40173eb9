#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/simulation.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
    state_->owner = this;
}

Collider::~Collider() {
    // Normally OnDisable has taken it out already; a late exit must not call into the dying object.
    if (state_->registered) {
        state_->sim->Unregister(*this, false);
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) {
        return;
    }
    isTrigger_ = trigger;
    // Its touches change kind: the old ones end here, the new ones begin at the next step.
    if (state_->registered) {
        state_->sim->Restart(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return object().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    world().Get<PhysicsWorld>().simulation().Register(*this);
}

void Collider::OnDisable() {
    if (state_->registered) {
        state_->sim->Unregister(*this);
    }
}

void Collider::ShapeChanged() {
    if (state_->registered) {
        state_->sim->MarkDirty(*this);
    }
}

void Collider::ReleaseShape() {
    if (state_->registered) {
        state_->sim->ReleaseShape(*this);
    }
}

}  // namespace engine
