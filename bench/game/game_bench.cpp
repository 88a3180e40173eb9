// Simulation CPU per frame on the longest shipped level: the whole game world (physics
// and every component, no rendering) with the autopilot driving, against the floor of the
// same level's bodies stepped in a bare Bullet world with nothing else around them.
//
// Each benchmark times every frame (or step) on its own and reports the median and the
// 99th percentile in microseconds; a run that ends restarts the level outside the timing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/autopilot/autopilot.h"
#include "content/game_content.h"
#include "content/levels/centerline.h"
#include "content/levels/course_info.h"
#include "content/levels/level_parser.h"
#include "content/templates/layers.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace {

using Zorvan::Content::GameContent;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;

// Benchmarks run from the build folder, beside the copied assets.
const GameContent& Content() {
    static const GameContent content = [] {
        engine::Log::SetConsoleEnabled(false);
        return Zorvan::Content::LoadGameContent("assets");
    }();
    return content;
}

int LongestLevel() {
    const GameContent& content = Content();
    int longest = 0;
    float length = 0.f;
    for (std::size_t i = 0; i < content.assets->gameLevelFiles.size(); ++i) {
        const std::string& file = content.assets->gameLevelFiles[i];
        const auto desc = Zorvan::Content::LoadLevelFile(std::filesystem::path("assets") / file, file);
        const float l = Zorvan::Content::Centerline(desc.path).length();
        if (l > length) {
            length = l;
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

void Report(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// The game as the executable runs it under --autoplay, on one level.
struct GameSession {
    GameContent content = Content();
    std::filesystem::path data = std::filesystem::temp_directory_path() / "zorvan-bench-game";
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::Ref<Zorvan::Content::Autopilot> pilot;

    explicit GameSession(int level) {
        std::filesystem::create_directories(data);
        world->Get<engine::Platform>().dataFolder = data;
        Zorvan::Content::RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
        Zorvan::Content::AutopilotOptions options;
        options.firstLevel = level;
        options.levelCount = 1;
        pilot = &Zorvan::Content::StartAutopilot(*world, options);
        // Until the car drives: loading and the start are not what is measured.
        for (int i = 0; i < 600 && !InGame(); ++i) {
            world->RunFrame(kFrame);
        }
    }
    static bool InGame() {
        const Zorvan::GameManager* m = Zorvan::GameManager::Instance();
        return m != nullptr && m->gameState() == Zorvan::GameManager::GameState::InGame;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    const int level = LongestLevel();
    auto session = std::make_unique<GameSession>(level);
    std::vector<double> micros;
    for (auto _ : state) {
        if (!GameSession::InGame()) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<GameSession>(level);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        session->world->RunFrame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
    Report(state, std::move(micros));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Instantiating the longest level's template and its first physics step (the colliders
// enter the simulation there), then destroying it: the cost of a level load.
void BM_LevelInstantiate(benchmark::State& state) {
    const int level = LongestLevel();
    GameSession session(level);
    const engine::TemplateRef& level_template = Content().assets->gameLevels[static_cast<std::size_t>(level)];
    for (auto _ : state) {
        engine::Object& root = session.world->Instantiate(*level_template);
        session.world->RunFrame(kFrame);
        state.PauseTiming();
        session.world->Destroy(root);
        session.world->RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
}
BENCHMARK(BM_LevelInstantiate)->Unit(benchmark::kMillisecond);

btVector3 Bt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
btTransform Bt(const engine::Transform& t) {
    const engine::Quat q = t.rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.position()));
}

// The level's colliders and bodies copied into a plain Bullet world, with the game's layer
// collision matrix as Bullet filter masks: static triangle meshes and boxes, the car's
// compound steered along the centreline and driven by its velocity as the controller does,
// the police cars and the car's load free, the bridge planks kinematic, the pick-ups, jump
// zones and end volumes as contact-free objects, and the wheels' four ground probes.
class BareLevel {
  public:
    explicit BareLevel(int level) {
        GameSession game(level);
        const engine::Object& root = Zorvan::GameManager::Instance()->level()->object();
        line_ = root.GetComponent<Zorvan::Content::CourseInfo>()->line;
        engine::PhysicsWorld& physics = game.world->Get<engine::PhysicsWorld>();
        for (int a = 0; a < 32; ++a) {
            for (int b = 0; b < 32; ++b) {
                if (!physics.GetIgnoreLayerCollision(a, b)) {
                    collidesWith_[a] |= 1 << b;
                }
            }
        }
        world_.setGravity({0.f, -9.81f, 0.f});
        // Static bounds are computed once, as the engine does.
        world_.setForceUpdateAllAabbs(false);
        for (const engine::MeshCollider* m : root.GetComponentsInChildren<engine::MeshCollider>(true)) {
            AddMesh(*m);
        }
        for (const engine::Rigidbody* rb : root.GetComponentsInChildren<engine::Rigidbody>(true)) {
            AddBody(*rb);
        }
        for (const engine::BoxCollider* b : root.GetComponentsInChildren<engine::BoxCollider>(true)) {
            if (b->attachedRigidbody() == nullptr) {
                AddStatic(*b, b->isTrigger());
            }
        }
        for (const engine::SphereCollider* s : root.GetComponentsInChildren<engine::SphereCollider>(true)) {
            if (s->attachedRigidbody() == nullptr) {
                auto shape = std::make_unique<btSphereShape>(s->radius());
                AddObject(std::move(shape), Bt(s->transform()), s->isTrigger(), s->object().layer());
            }
        }
        probe_ = std::make_unique<btSphereShape>(Zorvan::PlayerController::kWheelProbeRadius);
    }
    ~BareLevel() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i) {
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
        }
    }

    void Step() {
        // As the controller does: turn the car about its own up towards the road ahead, and
        // set its velocity along its forward pressed down a quarter; back to the start when
        // it reaches the end or leaves the road.
        btTransform pose = car_->getWorldTransform();
        const engine::Vec3 at(pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z());
        distance_ = line_->ClosestDistance(at, distance_, 30.f);
        if (distance_ > line_->length() - 15.f || at.y < line_->FrameAt(distance_).position.y - 3.f) {
            distance_ = 5.f;
            const Zorvan::Content::PathFrame start = line_->FrameAt(distance_);
            const engine::Quat q = start.Rotation();
            pose = btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(start.position + start.up * 0.05f));
        }
        const btVector3 forward = pose.getBasis().getColumn(2);
        const btVector3 up = pose.getBasis().getColumn(1);
        const btVector3 toAhead = Bt(line_->FrameAt(distance_ + 8.f).position) - pose.getOrigin();
        const btScalar yaw = btAtan2(toAhead.dot(pose.getBasis().getColumn(0)), toAhead.dot(forward));
        pose.setRotation(btQuaternion(up, btClamped(yaw, -0.05f, 0.05f)) * pose.getRotation());
        car_->setWorldTransform(pose);
        car_->setLinearVelocity((pose.getBasis().getColumn(2) - up * 0.25f) * 20.f);
        // The wheels' ground probes: a sphere test against the Ground layer each.
        for (const engine::Vec3 wheel :
             {engine::Vec3(-0.82f, 0.36f, 1.25f), engine::Vec3(0.82f, 0.36f, 1.25f),
              engine::Vec3(-0.82f, 0.36f, -1.2f), engine::Vec3(0.82f, 0.36f, -1.2f)}) {
            btCollisionObject probe;
            probe.setCollisionShape(probe_.get());
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), pose * Bt(wheel)));
            Touch touch;
            touch.m_collisionFilterGroup = -1;
            touch.m_collisionFilterMask = StaticGroup(Zorvan::Content::Layers::kGround);
            world_.contactTest(&probe, touch);
        }
        world_.stepSimulation(kFrame, 0);
    }

  private:
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touched = true;
            return 0.f;
        }
    };

    // Bodies that never move sit in the upper half of the filter bits, so they meet what
    // moves on the layers they collide with and never each other (the game's layers all
    // lie in the lower half).
    int StaticGroup(int layer) const { return 1 << (layer + 16); }
    int StaticMask(int layer) const { return collidesWith_[layer] & 0xFFFF; }

    void AddMesh(const engine::MeshCollider& m) {
        const auto& mesh = *m.mesh();
        auto arrays = std::make_unique<btTriangleMesh>();
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            arrays->addTriangle(Bt(v[idx[i]]), Bt(v[idx[i + 1]]), Bt(v[idx[i + 2]]));
        }
        auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        meshes_.push_back(std::move(arrays));
        AddObject(std::move(shape), Bt(m.transform()), false, m.object().layer());
    }

    void AddStatic(const engine::BoxCollider& b, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(Bt(b.size() * 0.5f));
        btTransform t = Bt(b.transform());
        t.setOrigin(t * Bt(b.center()));
        AddObject(std::move(shape), t, trigger, b.object().layer());
    }

    void AddObject(std::unique_ptr<btCollisionShape> shape, const btTransform& at, bool trigger, int layer) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(at);
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        // As Bullet does for static bodies: a sleeping body resting on it is then left alone.
        object->setActivationState(ISLAND_SLEEPING);
        if (trigger) {
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        world_.addCollisionObject(object.get(), StaticGroup(layer), StaticMask(layer));
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
    }

    // A body's solid colliders as one compound, as the engine builds it.
    void AddBody(const engine::Rigidbody& rb) {
        auto compound = std::make_unique<btCompoundShape>();
        const btTransform toBody = Bt(rb.transform()).inverse();
        for (const engine::Collider* c : rb.object().GetComponentsInChildren<engine::Collider>(true)) {
            if (c->attachedRigidbody() != &rb || c->isTrigger()) {
                continue;
            }
            std::unique_ptr<btCollisionShape> part;
            btTransform local = toBody * Bt(c->transform());
            if (const auto* b = dynamic_cast<const engine::BoxCollider*>(c)) {
                part = std::make_unique<btBoxShape>(Bt(b->size() * 0.5f));
                local.setOrigin(local * Bt(b->center()));
            } else if (const auto* s = dynamic_cast<const engine::SphereCollider*>(c)) {
                part = std::make_unique<btSphereShape>(s->radius());
                local.setOrigin(local * Bt(s->center()));
            } else {
                continue;
            }
            compound->addChildShape(local, part.get());
            shapes_.push_back(std::move(part));
        }
        if (compound->getNumChildShapes() == 0) {
            return;
        }
        const bool isCar = rb.object().CompareTag("Player");
        // Planks stay kinematic; the car, police cars and crates are dynamic.
        const bool kinematic = !isCar && rb.isKinematic() && rb.object().parent() != nullptr &&
                               rb.object().parent()->name() == "Planks";
        const float mass = kinematic ? 0.f : rb.mass();
        btVector3 inertia(0.f, 0.f, 0.f);
        if (mass > 0.f) {
            compound->calculateLocalInertia(mass, inertia);
        }
        auto state = std::make_unique<btDefaultMotionState>(Bt(rb.transform()));
        btRigidBody::btRigidBodyConstructionInfo info(mass, state.get(), compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        if (isCar) {
            body->setActivationState(DISABLE_DEACTIVATION);
            car_ = body.get();
        }
        const int layer = rb.object().layer();
        if (kinematic) {
            world_.addRigidBody(body.get(), StaticGroup(layer), StaticMask(layer));
        } else {
            world_.addRigidBody(body.get(), 1 << layer, collidesWith_[layer] | (collidesWith_[layer] << 16));
        }
        shapes_.push_back(std::move(compound));
        states_.push_back(std::move(state));
        objects_.push_back(std::move(body));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btMotionState>> states_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btSphereShape> probe_;
    std::shared_ptr<const Zorvan::Content::Centerline> line_;
    btRigidBody* car_ = nullptr;
    float distance_ = 5.f;
    int collidesWith_[32] = {};
};

void BM_BareBulletStep(benchmark::State& state) {
    const int level = LongestLevel();
    BareLevel bare(level);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        bare.Step();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
    Report(state, std::move(micros));
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
