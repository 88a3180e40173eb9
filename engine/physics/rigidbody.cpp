/*
 * Implements the body component on top of a BodyState that holds the Bullet body and the input
 * waiting for the next step. Velocities and activation go straight to the Bullet body, forces and
 * moves are stored until the simulation takes them, and changes to mass, kinematic state or centre
 * of mass mark the body dirty. The state exists from construction, so setters work before the body
 * is enabled; OnEnable registers it with the world's simulation and OnDisable removes it. Pose
 * getters use the transform until the body is in the simulation.
 */
#include "engine/physics/rigidbody.h"

#include <stdexcept>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/simulation.h"

namespace engine {

using detail::ToBt;
using detail::ToVec;

Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still registered, so that the simulation does not keep a
    // reference to it.
    if (state_->registered) {
        state_->sim->Unregister(*this, false);
    }
}

void Rigidbody::OnEnable() {
    world().Get<PhysicsWorld>().simulation().Register(*this);
}

void Rigidbody::OnDisable() {
    if (state_->registered) {
        state_->sim->Unregister(*this);
    }
}

void Rigidbody::OnDestroy() {
    // Tests sim and not registered, because OnDisable may already have unregistered the body.
    if (state_->sim != nullptr) {
        state_->sim->BodyDestroyed(*this);
    }
}

void Rigidbody::Changed() {
    // An unregistered body needs no mark: the new values are kept in the members.
    if (state_->registered) {
        state_->sim->MarkDirty(*this);
    }
}

void Rigidbody::SetMass(float mass) {
    // The negated test refuses NaN as well as zero and negative values, before anything is stored.
    if (!(mass > 0.f)) {
        throw std::invalid_argument("a body's mass must be above zero, got " + std::to_string(mass));
    }
    mass_ = mass;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.f);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic != isKinematic_) {
        isKinematic_ = kinematic;
        Changed();
    }
}

void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    btRigidBody& body = *state_->body;
    if (useGravity) {
        // The flag stops Bullet from overwriting the body's gravity with the world's, so it must
        // be cleared here and set in the other branch, where gravity is zero.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Without a simulation the default gravity stands in. The body is then woken, as a
        // sleeping one would not start to fall.
        body.setGravity(state_->sim != nullptr ? state_->sim->gravity() : btVector3(0.f, -9.81f, 0.f));
        body.activate();
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.f, 0.f, 0.f));
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    detail::Simulation::ApplyConstraints(*this);
}

Vec3 Rigidbody::velocity() const {
    return ToVec(state_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *state_->body;
    // The factor is 0 on a locked axis, so a factor of (1, 0, 1) turns a velocity of (3, 5, 2)
    // into (3, 0, 2).
    body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
    body.activate();
}

Vec3 Rigidbody::angularVelocity() const {
    return ToVec(state_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (isKinematic_) {
        return;
    }
    btRigidBody& body = *state_->body;
    body.setAngularVelocity(ToBt(radiansPerSecond) * body.getAngularFactor());
    body.activate();
}

// Adds to the totals for the next step, so several calls sum up. Acceleration is converted with
// the mass at the time of the call: 3 at mass 2 adds a force of 6, even if the mass changes before
// the step.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    detail::BodyState& b = *state_;
    switch (mode) {
        case ForceMode::Force:
            b.force += ToBt(force);
            break;
        case ForceMode::Acceleration:
            b.force += ToBt(force * mass_);
            break;
        case ForceMode::Impulse:
            b.impulse += ToBt(force);
            break;
        case ForceMode::VelocityChange:
            b.velocityChange += ToBt(force);
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    detail::BodyState& b = *state_;
    switch (mode) {
        case ForceMode::Force:
            b.torque += ToBt(torque);
            break;
        case ForceMode::Acceleration:
            // Kept apart from torque, because turning it into one takes the inertia tensor and not
            // just the mass.
            b.angularAcceleration += ToBt(torque);
            break;
        case ForceMode::Impulse:
            b.angularImpulse += ToBt(torque);
            break;
        case ForceMode::VelocityChange:
            b.angularVelocityChange += ToBt(torque);
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Resolved at the step, against the centre of mass of that moment (simulation.cpp).
    state_->explosions.push_back(detail::Explosion{force, position, radius, upwardsModifier, mode});
}

Vec3 Rigidbody::centerOfMass() const {
    // An explicit centre is returned as soon as it is set; the other one comes from the principal
    // frame held in the state.
    return explicitCenterOfMass_ ? centerOfMass_ : ToVec(state_->principal.getOrigin());
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (state_->inWorld) {
        return ToVec(state_->body->getCenterOfMassPosition());
    }
    // Scale is not applied to the local centre. At position (0, 1, 0), unrotated, a centre of (0,
    // 0.5, 0) gives (0, 1.5, 0).
    return transform().position() + transform().rotation() * centerOfMass();
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    explicitCenterOfMass_ = true;
    centerOfMass_ = local;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    explicitCenterOfMass_ = false;
    Changed();
}

Vec3 Rigidbody::inertiaTensor() const {
    return ToVec(state_->localInertia);
}

Vec3 Rigidbody::position() const {
    if (!state_->inWorld) {
        return transform().position();
    }
    // Bullet's body frame sits at the centre of mass, so the principal frame is undone to get the
    // object's pose. Unrotated, with the centre 0.5 above the origin and the Bullet body at y =
    // 2.5, the position is y = 2.
    return ToVec((state_->body->getWorldTransform() * state_->principal.inverse()).getOrigin());
}

Quat Rigidbody::rotation() const {
    if (!state_->inWorld) {
        return transform().rotation();
    }
    return detail::ToQuat((state_->body->getWorldTransform() * state_->principal.inverse()).getRotation());
}

void Rigidbody::MovePosition(const Vec3& position) {
    // The target is stored even when unregistered, and a later call replaces it. Only a registered
    // body is queued with the simulation.
    state_->movePosition = position;
    if (state_->registered) {
        state_->sim->QueueMoved(*state_);
    }
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    state_->moveRotation = glm::normalize(rotation);
    if (state_->registered) {
        state_->sim->QueueMoved(*state_);
    }
}

bool Rigidbody::IsSleeping() const {
    return state_->inWorld && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    // The forced form also wakes a kinematic body, which a plain activate() leaves alone.
    state_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!state_->inWorld || isKinematic_ || !sleepingAllowed_) {
        return;
    }
    btRigidBody& body = *state_->body;
    // Cleared first, so that a later wake-up does not resume the old motion.
    body.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    body.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (state_->built && !isKinematic_) {
        // Bullet's setActivationState refuses to leave DISABLE_DEACTIVATION, so allowing sleep
        // again needs the forced call.
        state_->body->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
}

}  // namespace engine
