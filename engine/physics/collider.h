// Colliders: the shapes objects collide with.
//
// Add a BoxCollider, SphereCollider, CapsuleCollider or MeshCollider to an object. A
// collider belongs to the nearest Rigidbody at or above its object (attachedRigidbody());
// the solid colliders of one body move as one compound, each at its pose relative to the
// body's object. A collider with no body above it is static geometry. The object's scale
// applies to the shape. Changing a collider's parameters, its object's layer or its pose
// takes effect at the next physics step.
//
// A trigger collider (SetTrigger(true)) pushes nothing: instead of OnCollisionEnter/Exit
// it raises OnTriggerEnter/Exit. Events are per pair of colliders and need a body on at
// least one side; a collision event also needs a body that is not kinematic. Each event
// goes to every enabled component of the collider's object and, when the collider's body
// sits on another object, of the body's object, with the *other* collider. Disabling a
// collider or its object takes it out of the simulation at once and raises the exits of
// the contacts it had.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/physics/physic_material.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderState;
class Simulation;
}  // namespace detail

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // On a collider in use, ends its contacts at once (raising their exits); what it still
    // touches enters again, as the new kind, after the next step.
    void SetTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material) { material_ = material; }

    // The nearest body at or above this collider's object (null for static geometry).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() final;
    void OnDisable() final;

  protected:
    Collider();
    // Called by the shapes' setters: the shape is rebuilt at the next physics step.
    void ShapeChanged();
    // Like ShapeChanged, and takes the current shape out of the simulation at once, for a
    // setter about to free what that shape uses.
    void ReleaseShape();

  private:
    friend class detail::Simulation;

    // The Bullet shape for the current parameters at `scale` (the absolute lossy scale of
    // the object), centred on the shape's origin; null when there is nothing to collide with.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    // Where the shape's origin sits in the object's local (unscaled) frame.
    virtual Vec3 shapeCenter() const { return Vec3(0.f); }
    // The shape's volume at `scale`, which spreads a body's mass over its colliders.
    virtual float Volume(const Vec3& scale) const = 0;
    // Concave shapes cannot be part of a moving compound (see MeshCollider).
    virtual bool concave() const { return false; }

    std::unique_ptr<detail::ColliderState> state_;
    bool isTrigger_ = false;
    PhysicMaterial material_;
};

}  // namespace engine
