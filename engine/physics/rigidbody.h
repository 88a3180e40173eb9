// Rigid bodies: objects moved by the physics simulation.
//
// Add a Rigidbody to an object and colliders to it or to its descendants; together they
// form one body. A dynamic body is moved by gravity, forces and contacts, and the world
// writes its pose back to the object's transform after every physics step. A kinematic
// body is moved by its transform (or MovePosition/MoveRotation) and pushes dynamic bodies
// without being pushed; clearing the flag hands it to the simulation, at rest.
// Moving the transform of a dynamic body teleports it and keeps its velocity.
//
// Units: metres, kilograms, seconds. Angular velocity is in radians per second about the
// world axes (the one exception to the engine's degrees, so that torque, inertia and
// angular velocity relate without a conversion factor); a positive value about an axis
// turns by the engine's rotation convention (about +Y, +Z towards +X).
//
// Forces, torques, impulses and explosions are queued and take effect in the next
// physics step; velocity() shows them after it. Setting a velocity takes effect at once.
// Setting the velocity every step (a driven car) keeps the body awake.
//
// Drag slows a body by the factor 1 / (1 + drag * dt) each step, angular drag likewise
// its rotation. Without an explicit centre of mass, mass spreads over the solid colliders
// by volume and the centre of mass and inertia follow from them.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

namespace detail {
struct BodyState;
class Simulation;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons (newton metres for torque), over the step
    Acceleration,    // metres per second squared (radians for torque), over the step, ignoring mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres (radians) per second, at once, ignoring mass
};

// Axes along which a body may not move or about which it may not turn, in world space.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 7u,
    FreezeRotation = 7u << 3,
    FreezeAll = 63u,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Throws std::invalid_argument unless mass > 0.
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // A kinematic body's velocity is derived from its movement; setting it has no effect.
    // Components along frozen axes are dropped.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, at its centre of mass (see the formula in
    // rigidbody.cpp). `upwardsModifier` lowers the apparent explosion point by that many
    // metres, which tilts the push upwards. Nothing happens beyond `radius`; a radius of
    // zero or less means no falloff.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // The centre of mass in the object's local frame.
    Vec3 centerOfMass() const;
    Vec3 worldCenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    // Back to the centre of mass of the colliders.
    void ResetCenterOfMass();
    // Principal moments of inertia (kg m^2), about the principal axes through the centre of mass.
    Vec3 inertiaTensor() const;

    // The simulated pose; equals the transform's after each step.
    Vec3 position() const;
    Quat rotation() const;
    // For a kinematic body: moves it there during the next step (pushing what is in the
    // way), and its transform follows after the step. A dynamic body is teleported.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // A body at rest falls asleep after two seconds below 0.1 m/s and 0.1 rad/s, and
    // wakes when touched, pushed or moved.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool allowed);

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

  private:
    friend class detail::Simulation;

    void Changed();  // the body needs rebuilding at the next physics step

    std::unique_ptr<detail::BodyState> state_;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool sleepingAllowed_ = true;
    bool explicitCenterOfMass_ = false;
    Vec3 centerOfMass_{0.f};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

}  // namespace engine
