// Small scenes for the physics tests: a world on the fixed 60 Hz clock, builders for
// boxes and balls, and a component that writes down the contact hooks it receives.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::test {

// Tests count time in steps of this length: 60 steps are one second, 30 are half a second.
constexpr float kStep = 1.f / 60.f;

// Hands each frame exactly one step's worth of time, which lets a test speak of "one step after" a
// push. Zero steps leave the world as it is.
inline void RunSteps(World& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        world.RunFrame(kStep);
    }
}

// Position is the box's centre and size its full extent. Without a Rigidbody the box is static.
inline Object& StaticBox(World& world, const std::string& name, const Vec3& position, const Vec3& size) {
    Object& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

// Centred half its height below zero, so the top surface lies at y = 0.
inline Object& Ground(World& world) {
    return StaticBox(world, "ground", Vec3(0.f, -0.5f, 0.f), Vec3(40.f, 1.f, 40.f));
}

inline Rigidbody& Ball(World& world, const std::string& name, const Vec3& position, float radius = 0.5f) {
    Object& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    // The body is returned, not the object, which tests reach through object(); the world owns
    // both.
    return o.AddComponent<Rigidbody>();
}

inline Rigidbody& Crate(World& world, const std::string& name, const Vec3& position, const Vec3& size) {
    Object& o = world.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o.AddComponent<Rigidbody>();
}

// Writes "<owner> enter|exit|hit|left <other collider's object>" for every contact hook.
class ContactLog : public Component {
  public:
    // Keeps a pointer to the caller's list, so the list must outlive this component, including the
    // exits raised when the world is torn down.
    explicit ContactLog(std::vector<std::string>& lines) : lines_(&lines) {}

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("hit", *c.collider);
        // Stored by value so that a test can read it after the hook has returned. A later hit
        // overwrites it; an exit leaves it alone.
        last = c;
    }
    void OnCollisionExit(const Collision& c) override { Note("left", *c.collider); }

    Collision last;

  private:
    // Uses object names, so a test needs distinct ones to tell its lines apart.
    void Note(const char* what, Collider& other) {
        lines_->push_back(object().name() + " " + what + " " + other.object().name());
    }
    std::vector<std::string>* lines_;
};

}  // namespace engine::test
