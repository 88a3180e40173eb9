// The physics cost of one frame of a level-sized world: a static triangle-mesh road of
// 2,000 triangles, 30 trigger volumes along it, and a car-like compound body driven by
// setting its velocity every step, probing the ground under its four wheels with
// OverlapSphere each step, as the game's car does. Reported per step, with the median
// over repetitions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr float kStep = 1.f / 60.f;
constexpr int kRoadLayer = 8;
constexpr int kSegments = 500;  // two quads across each: 2,000 triangles
constexpr float kSegmentLength = 0.5f;
constexpr float kHalfWidth = 4.f;

float RoadX(float z) {
    return 3.f * std::sin(z / 25.f);
}
float RoadY(float z) {
    return 0.5f * std::sin(z / 20.f);
}
float RoadHeading(float z) {  // degrees about +Y
    return std::atan2(3.f / 25.f * std::cos(z / 25.f), 1.f) * 57.29578f;
}

// A road builder's strip: rows of vertices across the centreline, square to it.
std::shared_ptr<const CollisionMesh> Road() {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= kSegments; ++i) {
        const float z = kSegmentLength * static_cast<float>(i);
        const Vec3 tangent = glm::normalize(Vec3(3.f / 25.f * std::cos(z / 25.f), 0.f, 1.f));
        const Vec3 side(tangent.z, 0.f, -tangent.x);
        const Vec3 centre(RoadX(z), RoadY(z), z);
        vertices.insert(vertices.end(), {centre - kHalfWidth * side, centre, centre + kHalfWidth * side});
    }
    for (std::uint32_t i = 0; i < kSegments; ++i) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            const std::uint32_t a = 3 * i + k;
            const std::uint32_t b = a + 3;
            indices.insert(indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
}

// Drives the car up the road and counts its grounded wheels, like the game's controller:
// probes under the wheels, turns the transform, sets the velocity.
class Driver : public Component {
  public:
    std::vector<Ref<Object>> wheels;
    Rigidbody* body = nullptr;
    int grounded = 0;

    void OnPhysicsStep() override {
        PhysicsWorld& physics = world().Get<PhysicsWorld>();
        grounded = 0;
        for (const Ref<Object>& wheel : wheels) {
            grounded +=
                physics.CheckSphere(wheel->transform().position(), 0.5f, LayerMask::Of(kRoadLayer)) ? 1 : 0;
        }
        const Vec3 p = transform().position();
        if (p.z > 230.f) {
            transform().SetPositionAndRotation(Vec3(RoadX(10.f), RoadY(10.f) + 0.6f, 10.f),
                                               FromEuler(0.f, RoadHeading(10.f), 0.f));
            return;
        }
        const float aim = RoadHeading(p.z) + 10.f * (RoadX(p.z) - p.x);
        transform().Rotate(Vec3(0.f, Clamp(DeltaAngle(transform().eulerAngles().y, aim), -2.f, 2.f), 0.f));
        body->SetVelocity((transform().forward() - transform().up() * 0.25f) * 12.f);
    }
};

struct Level {
    World world;

    Level() {
        Object& road = world.CreateObject("road");
        road.SetLayer(kRoadLayer);
        road.AddComponent<MeshCollider>().SetMesh(Road());

        for (int i = 0; i < 30; ++i) {
            const float z = 15.f + 7.f * static_cast<float>(i);
            Object& zone = world.CreateObject("trigger");
            zone.transform().SetPosition(Vec3(RoadX(z), RoadY(z) + 1.f, z));
            BoxCollider& box = zone.AddComponent<BoxCollider>();
            box.SetSize(Vec3(1.f, 2.f, 1.f));
            box.SetTrigger(true);
        }

        Object& car = world.CreateObject("car");
        car.transform().SetPositionAndRotation(Vec3(RoadX(10.f), RoadY(10.f) + 0.6f, 10.f),
                                               FromEuler(0.f, RoadHeading(10.f), 0.f));
        BoxCollider& chassis = car.AddComponent<BoxCollider>();
        chassis.SetSize(Vec3(2.f, 0.6f, 4.f));
        chassis.SetMaterial(PhysicMaterial{0.f, 0.f});  // driven by its velocity
        Object& cabin = world.CreateObject("cabin", &car);
        cabin.transform().SetLocalPosition(Vec3(0.f, 0.6f, -0.3f));
        cabin.AddComponent<BoxCollider>().SetSize(Vec3(1.6f, 0.6f, 2.f));
        Rigidbody& body = car.AddComponent<Rigidbody>();
        body.SetMass(800.f);
        body.SetSleepingAllowed(false);
        Driver& driver = car.AddComponent<Driver>();
        driver.body = &body;
        for (float x : {-0.9f, 0.9f}) {
            for (float z : {-1.4f, 1.4f}) {
                Object& wheel = world.CreateObject("wheel", &car);
                wheel.transform().SetLocalPosition(Vec3(x, -0.3f, z));
                driver.wheels.emplace_back(&wheel);
            }
        }
        for (int i = 0; i < 60; ++i) {
            world.RunFrame(kStep);  // settle on the road
        }
        this->driver = &driver;
    }
    Driver* driver = nullptr;
};

void BM_LevelPhysicsStep(benchmark::State& state) {
    Level level;
    double grounded = 0.0;
    for (auto _ : state) {
        level.world.RunFrame(kStep);
        grounded += level.driver->grounded;
    }
    // Shows the scene works as meant: the car keeps its four wheels on the road.
    state.counters["wheels_grounded"] = grounded / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_WheelProbe(benchmark::State& state) {
    Level level;
    PhysicsWorld& physics = level.world.Get<PhysicsWorld>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            physics.CheckSphere(Vec3(0.9f, 0.3f, 12.f), 0.5f, LayerMask::Of(kRoadLayer)));
    }
}
BENCHMARK(BM_WheelProbe)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
