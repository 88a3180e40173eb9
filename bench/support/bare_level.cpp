/*
 * Captures the state of a level's rigid bodies before each physics step and plays it back on a
 * hand-built copy in plain Bullet. The order of the bodies ties the two halves together: Record
 * writes one entry per tracked body, BareLevel keeps one entry per body it is given, and Step
 * pairs them by index. Data runs from the phase hook into steps_, out through TakeSteps and into
 * Step one record at a time. Bullet holds raw pointers to shapes, motion states and objects, so
 * BareLevel owns them in its vectors and empties the world before they die.
 */
#include "bench/support/bare_level.h"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

#include "content/templates/layers.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision_mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/vehicle/player_controller.h"

namespace bench {

namespace {

btVector3 Bt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

// btQuaternion takes w last, while the engine's Quat is built with w first, so the parts are
// passed by name.
btTransform Bt(const engine::Vec3& position, const engine::Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(position));
}

// btTransform carries only a rotation and an origin. The scale is lost here, so callers apply
// lossyScale to sizes and centres themselves.
btTransform Bt(const engine::Transform& t) {
    return Bt(t.position(), t.rotation());
}

// Counts whether a sphere touches anything, as the engine's sphere check does.
struct Touch : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        touched = true;
        return 0.f;
    }
};

// Bodies that never move sit in the upper half of the filter bits, so they meet what
// moves on the layers they collide with and never each other (the game's layers all lie
// in the lower half).
int StaticGroup(int layer) {
    // Layer 3 gives bit 19. Only layers 0 to 15 fit in the 32 bits.
    return 1 << (layer + 16);
}

// Colliders the game has taken out (pick-ups collected, disabled volumes) stay out.
bool InUse(const engine::Collider& c) {
    return c.enabled() && c.object().activeInHierarchy();
}

}  // namespace

// ---- recording ----

StepRecorder::StepRecorder(engine::World& world) {
    if (world.TryGet<engine::PhysicsWorld>() != nullptr) {
        throw std::logic_error("a step recorder made after the world's physics would see each step after it");
    }
    // The handler captures this, so the recorder has to stay at the same address while it is
    // subscribed.
    hook_ = world.phase(engine::FramePhase::PhysicsWorldStep).Subscribe([this] { Record(); });
}

StepRecorder::~StepRecorder() = default;

// Fixes the body order that every later record follows. tracked_ holds Refs, which can be tested
// once a body is gone, while initial_ holds plain pointers for building a BareLevel and is good
// only while those bodies live. Steps already recorded stay in steps_ until TakeSteps.
void StepRecorder::Track(const engine::Object& levelRoot, const Zorvan::PlayerController& car) {
    tracked_.clear();
    initial_.clear();
    wheels_.clear();
    for (engine::Rigidbody* rb : levelRoot.GetComponentsInChildren<engine::Rigidbody>(true)) {
        tracked_.emplace_back(rb);
        initial_.push_back(rb);
    }
    for (const auto* couples : {&car.m_frontWheelCoupleArray, &car.m_backWheelCoupleArray}) {
        for (const Zorvan::WheelCouple& couple : *couples) {
            for (const engine::Ref<engine::Object>& wheel : couple.wheelTransformArray) {
                wheels_.push_back(wheel);
            }
        }
    }
}

void StepRecorder::Record() {
    // Steps that run before Track has found a body leave no record.
    if (tracked_.empty()) {
        return;
    }
    StepRecord step;
    step.bodies.reserve(tracked_.size());
    for (const engine::Ref<engine::Rigidbody>& rb : tracked_) {
        // A destroyed body still gets an entry, the default one with present false, so the indices
        // of the bodies after it do not shift.
        BodyState s;
        if (rb) {
            const engine::Transform& t = rb->transform();
            s = {t.position(),
                 t.rotation(),
                 rb->velocity(),
                 rb->angularVelocity(),
                 rb->isKinematic(),
                 rb->IsSleeping(),
                 rb->enabled() && rb->object().activeInHierarchy()};
        }
        step.bodies.push_back(s);
    }
    for (const engine::Ref<engine::Object>& wheel : wheels_) {
        // Wheels are not matched by index, so one that is gone is simply left out.
        if (wheel) {
            step.wheels.push_back(wheel->transform().position());
        }
    }
    steps_.push_back(std::move(step));
}

std::vector<StepRecord> StepRecorder::TakeSteps() {
    return std::exchange(steps_, {});
}

// ---- the bare world ----

struct BareLevel::Bullet {
    // The members are built in this order and destroyed in reverse. The dispatcher points at
    // config and the world points at all the others, so the world must come last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The replay's side of one recorded body: what Step needs to take it out, put it back, or switch
// it between kinematic and dynamic without asking the engine again.
struct BareLevel::Body {
    btRigidBody* body = nullptr;  // null for a body without solid colliders
    // Kept because a kinematic spell sets the Bullet body's mass and inertia to zero.
    float mass = 0.f;
    btVector3 inertia{0.f, 0.f, 0.f};
    bool kinematic = false;
    bool inWorld = true;
    // Removing a body from the world drops its filter bits, so they are kept for adding it again.
    int group = 0;
    int mask = 0;
};

BareLevel::BareLevel(const engine::Object& root, const std::vector<const engine::Rigidbody*>& bodies,
                     const engine::PhysicsWorld& physics)
    : bullet_(std::make_unique<Bullet>()) {
    for (int a = 0; a < 32; ++a) {
        for (int b = 0; b < 32; ++b) {
            // Bit b of collidesWith_[a] is set when the two layers collide: if 0 and 3 do, entry 0
            // has the value 8 set and entry 3 the value 1.
            if (!physics.GetIgnoreLayerCollision(a, b)) {
                collidesWith_[a] |= 1 << b;
            }
        }
    }
    groundGroup_ = StaticGroup(Zorvan::Content::Layers::kGround);
    btDiscreteDynamicsWorld& world = bullet_->world;
    world.setGravity(Bt(physics.gravity()));
    // Static bounds are computed once, as the engine does.
    world.setForceUpdateAllAabbs(false);
    for (const engine::MeshCollider* m : root.GetComponentsInChildren<engine::MeshCollider>(true)) {
        // A collider with a rigidbody is skipped in these three loops, as AddBody handles those.
        // Adding it here too would leave a fixed copy in the moving body's way.
        if (m->attachedRigidbody() == nullptr && m->mesh() && InUse(*m)) {
            AddMesh(m->object(), m->mesh()->vertices(), m->mesh()->indices());
        }
    }
    for (const engine::BoxCollider* b : root.GetComponentsInChildren<engine::BoxCollider>(true)) {
        if (b->attachedRigidbody() == nullptr && InUse(*b)) {
            // A mirrored object has a negative scale, but a box shape needs positive half extents:
            // size 2 at scale -3 gives -3, made 3 by abs.
            const engine::Vec3 half = b->size() * b->transform().lossyScale() * 0.5f;
            AddStatic(std::make_unique<btBoxShape>(Bt(glm::abs(half))), b->object(), b->center(),
                      b->isTrigger());
        }
    }
    for (const engine::SphereCollider* s : root.GetComponentsInChildren<engine::SphereCollider>(true)) {
        if (s->attachedRigidbody() == nullptr && InUse(*s)) {
            AddStatic(std::make_unique<btSphereShape>(s->radius()), s->object(), s->center(), s->isTrigger());
        }
    }
    for (const engine::Rigidbody* rb : bodies) {
        AddBody(rb);
    }
    probe_ = std::make_unique<btSphereShape>(Zorvan::PlayerController::kWheelProbeRadius);
}

// The vectors are declared after bullet_ and so die before it. Each object must leave the world
// first, or the world would be left pointing at freed memory.
BareLevel::~BareLevel() {
    btDiscreteDynamicsWorld& world = bullet_->world;
    // Removing an object moves the last one into its slot, so counting down keeps the remaining
    // indices valid.
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i) {
        world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
}

// The scale is multiplied into the vertices, because the object's Bullet transform cannot hold it.
void BareLevel::AddMesh(const engine::Object& object, const std::vector<engine::Vec3>& vertices,
                        const std::vector<std::uint32_t>& indices) {
    auto arrays = std::make_unique<btTriangleMesh>();
    const engine::Vec3 scale = object.transform().lossyScale();
    // An incomplete triangle at the end is dropped: 7 indices give two triangles and the last
    // index is ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        arrays->AddTriangle(Bt(vertices[indices[i]] * scale), Bt(vertices[indices[i + 1]] * scale),
                            Bt(vertices[indices[i + 2]] * scale));
    }
    // The shape reads the triangles through this pointer for as long as it lives, so meshes_ takes
    // them over. Moving the unique_ptr does not move the mesh itself.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
    meshes_.push_back(std::move(arrays));
    AddStatic(std::move(shape), object, engine::Vec3(0.f), false);
}

void BareLevel::AddStatic(std::unique_ptr<btCollisionShape> shape, const engine::Object& object,
                          const engine::Vec3& center, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    btTransform at = Bt(object.transform());
    // Puts the collider's centre into world space: centre (0, 1, 0) at scale 2 on an unrotated
    // object at (5, 0, 0) gives (5, 2, 0).
    at.setOrigin(at * Bt(center * object.transform().lossyScale()));
    o->setCollisionShape(shape.get());
    o->setWorldTransform(at);
    // A trigger still has its contacts found, but the solver does not push anything apart for
    // them.
    o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // As Bullet does for static bodies: a sleeping body resting on it is then left alone.
    o->setActivationState(ISLAND_SLEEPING);
    const int layer = object.layer();
    // Cutting the mask to the low 16 bits removes the static groups from it, which is what keeps
    // two static objects from pairing.
    bullet_->world.addCollisionObject(o.get(), StaticGroup(layer), collidesWith_[layer] & 0xFFFF);
    shapes_.push_back(std::move(shape));
    statics_.push_back(std::move(o));
}

void BareLevel::AddBody(const engine::Rigidbody* rb) {
    Body entry;
    auto compound = std::make_unique<btCompoundShape>();
    // Brings world poses into the body's frame, where the compound's children are placed: body at
    // x 10 and collider at x 12, both unrotated, give a local x of 2.
    const btTransform toBody = Bt(rb->transform()).inverse();
    for (const engine::Collider* c : rb->object().GetComponentsInChildren<engine::Collider>(true)) {
        // A child object may carry a rigidbody of its own, and its colliders belong to that body
        // instead.
        if (c->attachedRigidbody() != rb || c->isTrigger()) {
            continue;
        }
        std::unique_ptr<btCollisionShape> part;
        btTransform local = toBody * Bt(c->transform());
        const engine::Vec3 scale = glm::abs(c->transform().lossyScale());
        if (const auto* b = dynamic_cast<const engine::BoxCollider*>(c)) {
            part = std::make_unique<btBoxShape>(Bt(b->size() * scale * 0.5f));
            local.setOrigin(local * Bt(b->center() * scale));
        } else if (const auto* s = dynamic_cast<const engine::SphereCollider*>(c)) {
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            part = std::make_unique<btSphereShape>(s->radius() * std::max({scale.x, scale.y, scale.z}));
            local.setOrigin(local * Bt(s->center() * scale));
        } else if (const auto* k = dynamic_cast<const engine::CapsuleCollider*>(c)) {
            // Bullet's capsule height leaves out the round caps: height 2 with radius 0.5 gives 1.
            // A capsule shorter than its diameter gets 0, which is a sphere.
            const float cylinder = std::max(0.f, k->height() - 2.f * k->radius());
            switch (k->direction()) {
                case engine::CapsuleCollider::Direction::X:
                    part = std::make_unique<btCapsuleShapeX>(k->radius(), cylinder);
                    break;
                case engine::CapsuleCollider::Direction::Y:
                    part = std::make_unique<btCapsuleShape>(k->radius(), cylinder);
                    break;
                case engine::CapsuleCollider::Direction::Z:
                    part = std::make_unique<btCapsuleShapeZ>(k->radius(), cylinder);
                    break;
            }
            local.setOrigin(local * Bt(k->center() * scale));
        } else {
            continue;
        }
        compound->addChildShape(local, part.get());
        shapes_.push_back(std::move(part));
    }
    // The empty entry is stored all the same, since Step matches bodies_ to the record by index.
    if (compound->getNumChildShapes() == 0) {
        bodies_.push_back(entry);
        return;
    }
    entry.mass = rb->mass();
    compound->calculateLocalInertia(entry.mass, entry.inertia);
    auto state = std::make_unique<btDefaultMotionState>(Bt(rb->transform()));
    btRigidBody::btRigidBodyConstructionInfo info(entry.mass, state.get(), compound.get(), entry.inertia);
    auto body = std::make_unique<btRigidBody>(info);
    const int layer = rb->object().layer();
    entry.group = 1 << layer;
    // A moving body meets both halves of the filter bits. If its layer collides only with layer 0,
    // the mask is 0x10001: moving and static objects of that layer.
    entry.mask = collidesWith_[layer] | (collidesWith_[layer] << 16);
    bullet_->world.addRigidBody(body.get(), entry.group, entry.mask);
    entry.body = body.get();
    shapes_.push_back(std::move(compound));
    states_.push_back(std::move(state));
    statics_.push_back(std::move(body));
    bodies_.push_back(entry);
}

void BareLevel::Step(const StepRecord& step, float seconds) {
    btDiscreteDynamicsWorld& world = bullet_->world;
    // Presence is settled first, then kinematic or dynamic, then pose and sleep, as each stage
    // relies on the one before.
    for (std::size_t i = 0; i < bodies_.size() && i < step.bodies.size(); ++i) {
        Body& b = bodies_[i];
        const BodyState& s = step.bodies[i];
        if (b.body == nullptr) {
            continue;
        }
        if (s.present != b.inWorld) {
            // The game destroyed or disabled the body (or brought it back).
            if (s.present) {
                world.addRigidBody(b.body, b.group, b.mask);
            } else {
                world.removeRigidBody(b.body);
            }
            b.inWorld = s.present;
        }
        // b.kinematic keeps the last kind applied, so a change made while the body was away is
        // caught when it returns.
        if (!s.present) {
            continue;
        }
        if (s.kinematic != b.kinematic) {
            // Kinematic bodies are massless to the solver and flagged; dynamic ones get
            // their mass back.
            b.kinematic = s.kinematic;
            if (s.kinematic) {
                b.body->setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
                b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
            } else {
                b.body->setMassProps(b.mass, b.inertia);
                b.body->setCollisionFlags(b.body->getCollisionFlags() &
                                          ~btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            // setMassProps changes only the local inverse inertia; this carries it over to the
            // world-space tensor the solver uses.
            b.body->updateInertiaTensor();
        }
        const btTransform pose = Bt(s.position, s.rotation);
        if (s.kinematic) {
            // Bullet reads a kinematic body's pose back from its motion state when it steps, so a
            // pose set on the body alone would be overwritten.
            b.body->getMotionState()->setWorldTransform(pose);
            b.body->setWorldTransform(pose);
        } else {
            b.body->setWorldTransform(pose);
            b.body->getMotionState()->setWorldTransform(pose);
            b.body->setLinearVelocity(Bt(s.velocity));
            b.body->setAngularVelocity(Bt(s.angularVelocity));
        }
        // Forced, because setActivationState is ignored for some states. A body already awake is
        // not activated again, which would reset its deactivation timer.
        if (s.sleeping) {
            b.body->forceActivationState(ISLAND_SLEEPING);
        } else if (b.body->getActivationState() == ISLAND_SLEEPING ||
                   b.body->getActivationState() == WANTS_DEACTIVATION) {
            b.body->activate(true);
        }
    }
    // The wheels' ground probes: a sphere test against the Ground layer each.
    for (const engine::Vec3& wheel : step.wheels) {
        btCollisionObject probe;
        probe.setCollisionShape(probe_.get());
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(wheel)));
        Touch touch;
        // Both sides of the filter must agree. With every group bit set, the probe passes any
        // non-empty mask, and its own mask alone picks out the static Ground objects.
        touch.m_collisionFilterGroup = -1;
        touch.m_collisionFilterMask = groundGroup_;
        world.contactTest(&probe, touch);
    }
    // With 0 substeps Bullet makes one step of exactly this length, instead of splitting time into
    // fixed steps and interpolating.
    world.stepSimulation(seconds, 0);
}

int BareLevel::contactPoints() const {
    int points = 0;
    const btDispatcher& dispatcher = bullet_->dispatcher;
    // A manifold can outlive its contacts while the bounds of the pair still overlap; it then adds
    // 0.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        points += const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i)->getNumContacts();
    }
    return points;
}

}  // namespace bench
