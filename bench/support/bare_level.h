// The floor of the game's simulation: the same bodies stepped the same way in a bare
// Bullet world, with nothing of the engine around them.
//
// A StepRecorder watches a game world's physics steps and writes down, just before each
// one, the pose, velocity, kinematic flag and sleep of every body of the level in play
// and the centres of the car's wheel probes. A BareLevel holds a plain
// btDiscreteDynamicsWorld with copies of that level's colliders and bodies, and steps it
// once per recorded step after putting each body where the game had it. Replaying the
// game's own states keeps the floor on the game's path, so its contacts are the game's
// contacts in every run instead of those of a path of its own, which drifts chaotically.
//
//   bench::StepRecorder recorder(world);            // before the world's physics exists
//   ... once the level is in play:
//   recorder.Track(levelRoot, player);
//   bench::BareLevel bare(levelRoot, recorder.bodies(), world.Get<engine::PhysicsWorld>());
//   for (const bench::StepRecord& step : recorder.TakeSteps()) bare.Step(step);
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class btCollisionShape;
class btCollisionObject;
class btMotionState;
class btRigidBody;
class btTriangleMesh;
class btSphereShape;

namespace engine {
class Object;
class PhysicsWorld;
class Rigidbody;
class World;
}  // namespace engine

namespace Zorvan {
class PlayerController;
}

namespace bench {

struct BodyState {
    engine::Vec3 position{0.f};
    engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
    engine::Vec3 velocity{0.f};
    engine::Vec3 angularVelocity{0.f};
    bool kinematic = false;
    bool sleeping = false;
    bool present = false;  // false once the game has destroyed the body
};

struct StepRecord {
    std::vector<BodyState> bodies;     // in the order of StepRecorder::bodies()
    std::vector<engine::Vec3> wheels;  // the car's ground probes, as the controller tests them
};

class StepRecorder {
  public:
    // Subscribes to the physics step phase. Made before anything creates the world's
    // PhysicsWorld, it runs ahead of the step, so it sees the state the step starts from.
    explicit StepRecorder(engine::World& world);
    ~StepRecorder();

    // Records the bodies under `levelRoot` and the wheels of `car` from the next step on.
    void Track(const engine::Object& levelRoot, const Zorvan::PlayerController& car);
    const std::vector<const engine::Rigidbody*>& bodies() const { return initial_; }
    // The steps recorded since the last call.
    std::vector<StepRecord> TakeSteps();

  private:
    void Record();

    engine::Subscription hook_;
    std::vector<engine::Ref<engine::Rigidbody>> tracked_;
    std::vector<const engine::Rigidbody*> initial_;
    std::vector<engine::Ref<engine::Object>> wheels_;
    std::vector<StepRecord> steps_;
};

class BareLevel {
  public:
    // Copies the static colliders under `levelRoot` and `bodies` (each body's solid
    // colliders as one compound, as the engine builds it) into a bare world, with the
    // layer collision matrix of `physics` as Bullet's filter masks.
    BareLevel(const engine::Object& levelRoot, const std::vector<const engine::Rigidbody*>& bodies,
              const engine::PhysicsWorld& physics);
    ~BareLevel();
    BareLevel(const BareLevel&) = delete;
    BareLevel& operator=(const BareLevel&) = delete;

    // One step: the recorded states put on the bodies, the wheels' sphere tests against
    // the ground, then the world stepped by `seconds`.
    void Step(const StepRecord& step, float seconds);

    // The contact points of the last step, over all manifolds.
    int contactPoints() const;

  private:
    struct Body;
    struct Bullet;

    void AddMesh(const engine::Object& object, const std::vector<engine::Vec3>& vertices,
                 const std::vector<std::uint32_t>& indices);
    void AddStatic(std::unique_ptr<btCollisionShape> shape, const engine::Object& object,
                   const engine::Vec3& center, bool trigger);
    void AddBody(const engine::Rigidbody* rb);

    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btMotionState>> states_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Body> bodies_;
    std::unique_ptr<btSphereShape> probe_;
    int collidesWith_[32] = {};
    int groundGroup_ = 0;
};

}  // namespace bench
