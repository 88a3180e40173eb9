/*
 * Checks what the physics world answers when asked about space: layer names and masks, sphere
 * overlaps, rays and mesh colliders, and then how bodies ride on meshes. The Queries fixture names
 * two layers and supplies the world; its tests place shapes by hand and compare the answers with
 * distances read off their sizes. Grid and WindingRoad build the meshes. RoadDriver steers a car
 * along the second one through OnPhysicsStep and records its worst errors as it goes, which
 * DrivenCar checks at the end for several speeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/physics/mesh_collider.h"
#include "physics_scene.h"

namespace engine {
namespace {

using test::Ball;
using test::Crate;
using test::RunSteps;
using test::StaticBox;

constexpr int kGround = 20;
constexpr int kRoad = 21;

class Queries : public ::testing::Test {
  protected:
    // Layer names are set through static calls and do not belong to the world, so they would
    // outlast the fixture; TearDown overwrites them for the tests that follow.
    void SetUp() override {
        LayerMask::SetLayerName(kGround, "Ground");
        LayerMask::SetLayerName(kRoad, "Road");
    }
    void TearDown() override {
        LayerMask::SetLayerName(kGround, "");
        LayerMask::SetLayerName(kRoad, "");
    }
    World world;
    // Initialised from world, so it must stay declared after it: members are built in order of
    // declaration.
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
};

TEST_F(Queries, LayerNamesMakeMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Road"), kRoad);
    // An unknown name gives -1, which must not be used as a shift count for a mask.
    EXPECT_EQ(LayerMask::NameToLayer("Lava"), -1);
    EXPECT_EQ(LayerMask::LayerToName(kGround), "Ground");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Road"}).value, (1u << kGround) | (1u << kRoad));
    // Must exist before the call below, whose message it catches. The unknown name adds no bit,
    // while the known one beside it still does.
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask({"Lava", "Road"}), LayerMask::Of(kRoad));
    EXPECT_TRUE(log.Contains("no physics layer is named \"Lava\""));
    // The name already belongs to layer 21, and one name cannot stand for two layers.
    EXPECT_THROW(LayerMask::SetLayerName(3, "Road"), std::invalid_argument);
    // Layers run from 0 to 31, one for each bit of the mask, so 32 is the first number out of
    // range.
    EXPECT_THROW(LayerMask::SetLayerName(32, "Sky"), std::out_of_range);
}

// Hands back the same object so that the layer can be set inside a longer expression.
Object& OnLayer(Object& o, int layer) {
    o.SetLayer(layer);
    return o;
}

TEST_F(Queries, OverlapSphereHonoursLayersAndTriggers) {
    // Around the origin: road, grass, a coin trigger on the road layer, a default wall, and a
    // body whose wheel is on the road layer while its chassis is not.
    Collider* road = OnLayer(StaticBox(world, "road", Vec3(0.f, -0.5f, 0.f), Vec3(4.f, 1.f, 4.f)), kRoad)
                         .GetComponent<BoxCollider>();
    // Its near side is at x = 2, so it reaches into the 3 m sphere although its centre is half a
    // metre off the road's edge.
    Collider* grass = OnLayer(StaticBox(world, "grass", Vec3(2.5f, -0.5f, 0.f), Vec3(1.f)), kGround)
                          .GetComponent<BoxCollider>();
    Object& coin = OnLayer(StaticBox(world, "coin", Vec3(0.f, 0.5f, 0.f), Vec3(0.5f)), kRoad);
    Collider* coinCollider = coin.GetComponent<BoxCollider>();
    coinCollider->SetTrigger(true);
    Collider* wall = StaticBox(world, "wall", Vec3(-2.5f, 0.5f, 0.f), Vec3(1.f)).GetComponent<BoxCollider>();
    Rigidbody& car = Crate(world, "car", Vec3(0.f, 0.5f, 2.5f), Vec3(1.f));
    car.SetKinematic(true);
    // A child with its own layer and no body of its own: the mask must be tested against the
    // collider's object, not against the car that carries it.
    Object& wheel = OnLayer(world.CreateObject("wheel", &car.object()), kRoad);
    Collider* wheelCollider = &wheel.AddComponent<SphereCollider>();
    Collider* chassis = car.object().GetComponent<BoxCollider>();

    const LayerMask roads = LayerMask::GetMask({"Road"});
    const Vec3 centre(0.f, 0.f, 0.f);
    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        std::vector<Collider*> expected;
    };
    // The lists are compared in order as well as in content, and the expected order is that in
    // which the colliders were created, with the chassis before the wheel.
    const std::vector<Case> cases{
        {roads, QueryTriggers::Collide, {road, coinCollider, wheelCollider}},
        {roads, QueryTriggers::Ignore, {road, wheelCollider}},
        {LayerMask::GetMask({"Ground", "Road"}), QueryTriggers::Ignore, {road, grass, wheelCollider}},
        {LayerMask::All(), QueryTriggers::Collide, {road, grass, coinCollider, wall, chassis, wheelCollider}},
        {LayerMask::None(), QueryTriggers::Collide, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(physics.OverlapSphere(centre, 3.f, c.mask, c.triggers), c.expected)
            << "mask " << c.mask.value;
        // The yes-or-no query must agree with the list in each row, including the empty mask,
        // which finds nothing.
        EXPECT_EQ(physics.CheckSphere(centre, 3.f, c.mask, c.triggers), !c.expected.empty());
    }
    EXPECT_TRUE(physics.OverlapSphere(Vec3(0.f, 10.f, 0.f), 1.f).empty());
    // The sphere's lowest point is at y = 0.7 and the coin's top at 0.75, so they overlap by 5 cm.
    // The coin is a trigger, so this also shows that triggers are found when the argument is left
    // out.
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.f, 1.2f, 0.f), 0.5f), (std::vector<Collider*>{coinCollider}))
        << "overlapping the coin, 0.7 m above the road";

    // No step runs between this and the query, so the change has to take effect by itself.
    coinCollider->SetEnabled(false);
    EXPECT_EQ(physics.OverlapSphere(centre, 3.f, roads), (std::vector<Collider*>{road, wheelCollider}))
        << "a disabled collider is gone at once";
    // The layer changes while the collider is disabled; once enabled again it must be found under
    // the new layer.
    coin.SetLayer(kGround);
    coinCollider->SetEnabled(true);
    EXPECT_EQ(physics.OverlapSphere(centre, 3.f, LayerMask::Of(kGround)),
              (std::vector<Collider*>{grass, coinCollider}));
}

TEST_F(Queries, RaycastFindsTheNearestColliderOnItsMask) {
    StaticBox(world, "near", Vec3(5.f, 0.f, 0.f), Vec3(1.f));
    Object& far = OnLayer(StaticBox(world, "far", Vec3(10.f, 0.f, 0.f), Vec3(1.f)), kGround);
    Rigidbody& car = Crate(world, "car", Vec3(0.f, 0.f, 6.f), Vec3(1.f));
    car.SetUseGravity(false);
    Object& bumper = world.CreateObject("bumper", &car.object());
    // Puts the bumper at world z = 4, from 3.5 to 4.5, in front of the car's own box, which starts
    // at 5.5.
    bumper.transform().SetLocalPosition(Vec3(0.f, 0.f, -2.f));
    Collider& bumperCollider = bumper.AddComponent<BoxCollider>();

    // The direction has length 2, yet the distance is expected in metres: the box's near face is
    // at 5 - 0.5 = 4.5, not at 2.25 lengths of the direction.
    auto hit = physics.Raycast(Vec3(0.f), Vec3(2.f, 0.f, 0.f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "near");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_EQ(hit->rigidbody(), nullptr);

    // The near box is still in the way but off the mask, so the ray passes through it to the far
    // one at 10 - 0.5 = 9.5.
    hit = physics.Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 100.f, LayerMask::Of(kGround));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);

    // The nearest face is 4.5 m away, beyond the 4 m limit.
    EXPECT_FALSE(physics.Raycast(Vec3(0.f), Vec3(1.f, 0.f, 0.f), 4.f));
    // A zero direction cannot be normalised; it counts as a miss.
    EXPECT_FALSE(physics.Raycast(Vec3(0.f), Vec3(0.f)));
    EXPECT_FALSE(physics.Raycast(Vec3(0.f), Vec3(-1.f, 0.f, 0.f)));

    // The parts of a compound are told apart.
    hit = physics.Raycast(Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, 1.f));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &bumperCollider);
    // The collider is the part that was hit, while the body is the one above it that the part
    // belongs to.
    EXPECT_EQ(hit->rigidbody(), &car);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    // No step runs before the next ray; SyncTransforms is called in its place. With the bumper
    // masked out, the ray from z = 1 goes on to the car's face at 5.5, a distance of 4.5.
    bumper.SetLayer(kGround);
    physics.SyncTransforms();
    hit = physics.Raycast(Vec3(0.f, 0.f, 1.f), Vec3(0.f, 0.f, 1.f), 100.f, LayerMask::Of(0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, car.object().GetComponent<BoxCollider>()) << "the bumper is off the mask";
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// A flat grid of 1 m squares on y = 0, centred on the origin.
std::shared_ptr<const CollisionMesh> Grid(int cells) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    const float half = 0.5f * static_cast<float>(cells);
    // Runs to cells inclusive because a row of n squares has n + 1 corners: 20 cells need 21 x 21
    // = 441 vertices.
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            vertices.emplace_back(static_cast<float>(x) - half, 0.f, static_cast<float>(z) - half);
        }
    }
    // Vertices are stored row by row along X, so with 20 cells the corner (2, 1) has index 1 * 21
    // + 2 = 23.
    const auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Both triangles of a square are wound so that the cross product of their first two
            // edges points to +Y. Keep this order: the ray test below expects an upward normal.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
}

TEST_F(Queries, MeshColliderCarriesBodiesAndAnswersRays) {
    // Two indices do not make a whole triangle; in the next line the index 1 points past the only
    // vertex.
    EXPECT_THROW(CollisionMesh({Vec3(0.f)}, {0, 0}), std::invalid_argument);
    EXPECT_THROW(CollisionMesh({Vec3(0.f)}, {0, 0, 1}), std::invalid_argument);

    const auto grid = Grid(20);
    EXPECT_EQ(grid->triangleCount(), 800u);
    // y also picks the scale: the upper floor reaches 10 m from the centre and the lower one 30 m,
    // which lets the last ray miss the first and hit the second.
    for (float y : {0.f, -3.f}) {  // two instances share the mesh; the lower one is scaled up
        Object& floor = world.CreateObject("floor");
        floor.transform().SetPosition(Vec3(0.f, y, 0.f));
        floor.transform().SetLocalScale(Vec3(y == 0.f ? 1.f : 3.f));
        MeshCollider& collider = floor.AddComponent<MeshCollider>();
        collider.SetMesh(grid);
        collider.SetMaterial(PhysicMaterial{0.f, 0.f});
    }
    Rigidbody& ball = Ball(world, "ball", Vec3(0.3f, 2.f, -5.f));
    // Frictionless, sliding across many seams of the grid.
    Rigidbody& sled = Crate(world, "sled", Vec3(-8.f, 0.25f, 0.5f), Vec3(1.f, 0.5f, 1.f));
    // Friction is taken off the sled as well as the floors, so a loss of speed or a hop could only
    // come from the mesh itself.
    sled.object().GetComponent<BoxCollider>()->SetMaterial(PhysicMaterial{0.f, 0.f});
    // Gives the sled time to settle before it is sent off.
    RunSteps(world, 10);
    sled.SetVelocity(Vec3(5.f, 0.f, 0.f));
    float highest = 0.f;
    // 110 steps at 5 m/s cover about 9.2 m, from x = -8 to about 1.2, so the sled crosses many
    // cell borders and stays on the 20 m grid. Stepping one at a time catches a hop that would be
    // over by the end.
    for (int i = 0; i < 110; ++i) {
        RunSteps(world, 1);
        highest = std::max(highest, sled.transform().position().y);
    }
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(sled.transform().position().y, 0.25f, 0.02f);
    // Half the sled's height is 0.25, so a single step above its nominal rest height fails the
    // test.
    EXPECT_LT(highest, 0.25f) << "the sled is never lifted by the seams between triangles";

    // Aimed inside a triangle, away from grid lines, the ball and the sled.
    auto hit = physics.Raycast(Vec3(2.3f, 5.f, -3.7f), Vec3(0.f, -1.f, 0.f));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);
    hit = physics.Raycast(Vec3(25.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f));
    ASSERT_TRUE(hit) << "the scaled floor reaches 30 m out";
    EXPECT_NEAR(hit->point.y, -3.f, 1e-4f);
}

// A winding, rolling road as a road builder makes it: rows of three vertices across the
// centreline every 0.5 m, 8 m wide, two triangles across each half.
float RoadX(float z) {
    // The mesh builder and the driver both use this curve and RoadY, so the car is measured
    // against the same road that was built. RoadDriver also writes out the slope, 3 / 25 * cos(z /
    // 25); change them together.
    return 3.f * std::sin(z / 25.f);
}
float RoadY(float z) {
    return 0.5f * std::sin(z / 20.f);
}
std::shared_ptr<const CollisionMesh> WindingRoad(int rows) {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int i = 0; i <= rows; ++i) {
        const float z = 0.5f * static_cast<float>(i);
        // Leaves out the rise of the road, so side is horizontal and the three vertices of a row
        // share one height: the road climbs but never banks.
        const Vec3 tangent = glm::normalize(Vec3(3.f / 25.f * std::cos(z / 25.f), 0.f, 1.f));
        // The tangent turned a quarter to the +X side: for a road running along +Z this is (1, 0,
        // 0).
        const Vec3 side(tangent.z, 0.f, -tangent.x);
        const Vec3 centre(RoadX(z), RoadY(z), z);
        vertices.insert(vertices.end(), {centre - 4.f * side, centre, centre + 4.f * side});
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rows); ++i) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            // Vertex k of row i; adding 3 gives the same place in the next row. For i = 1, k = 1
            // the triangles are (4, 7, 8) and (4, 8, 5), wound like those of Grid so that they
            // face up.
            const std::uint32_t a = 3 * i + k;
            indices.insert(indices.end(), {a, a + 3, a + 4, a, a + 4, a + 1});
        }
    }
    return std::make_shared<const CollisionMesh>(std::move(vertices), std::move(indices));
}

// Drives its body the way the game's car does: it turns the body's transform towards the
// road each step, then sets the velocity along the body's forward axis, pressed a quarter
// of the speed into the road.
class RoadDriver : public Component {
  public:
    explicit RoadDriver(float s) : speed(s) {}
    float speed;
    float worstHeight = 0.f;  // furthest from riding on the road, in metres
    float worstOffset = 0.f;  // furthest from the centreline

    void OnPhysicsStep() override {
        const Vec3 p = transform().position();
        // Measured before this step's steering. The 0.3 is half the height of the car built in the
        // test below; a car of another height needs another number.
        worstHeight = std::max(worstHeight, std::abs(p.y - (RoadY(p.z) + 0.3f)));
        worstOffset = std::max(worstOffset, std::abs(p.x - RoadX(p.z)));
        // The road's direction as a yaw in degrees, where 0 is +Z and positive turns towards +X.
        // At z = 0 the slope is 0.12, which gives about 6.8 degrees.
        const float heading = std::atan2(3.f / 25.f * std::cos(p.z / 25.f), 1.f) * 57.29578f;
        // Steers back by 10 degrees for each metre off the line: half a metre too far towards -X
        // adds 5 degrees, towards +X.
        const float aim = heading + 10.f * (RoadX(p.z) - p.x);
        // Yaw is read in the range 0 to 360, so a plain difference would break at the wrap: from
        // 358 to 5 it gives -353, where DeltaAngle gives 7. The clamp then allows 2 degrees a
        // step, or 120 a second.
        const float turn = Clamp(DeltaAngle(transform().eulerAngles().y, aim), -2.f, 2.f);
        transform().Rotate(Vec3(0.f, turn, 0.f));
        // Uses the axes as they are after the turn above. It replaces the whole velocity, so
        // whatever contacts did to it in the last step is lost, and at 20 m/s the car is driven
        // into the road at 5 m/s each step.
        GetComponent<Rigidbody>()->SetVelocity((transform().forward() - transform().up() * 0.25f) * speed);
    }
};

class DrivenCar : public ::testing::TestWithParam<float> {};

// A plain box car pressed into a road of many small triangles rides on it: it neither
// sinks through it, nor catches on the seams between the triangles and spins.
TEST_P(DrivenCar, RidesAWindingMeshRoad) {
    World world;
    world.CreateObject("road").AddComponent<MeshCollider>().SetMesh(WindingRoad(300));
    // Starts at z = 5 so that the 4 m long car has road under its whole length, with its centre
    // half its height above the surface.
    Rigidbody& car = Crate(world, "car", Vec3(RoadX(5.f), RoadY(5.f) + 0.3f, 5.f), Vec3(2.f, 0.6f, 4.f));
    car.SetMass(800.f);
    car.object().GetComponent<BoxCollider>()->SetMaterial(PhysicMaterial{0.f, 0.f});
    RoadDriver& driver = car.object().AddComponent<RoadDriver>(GetParam());

    // Time is distance / speed, in steps: at 20 m/s, 110 / 20 * 60 = 330. The winding path makes z
    // grow a little slower than the distance driven, hence the looser bound of 105 below.
    RunSteps(world, static_cast<int>(110.f / GetParam() * 60.f));  // 110 m of the 150 m road
    EXPECT_GT(car.transform().position().z, 105.f);
    EXPECT_LT(driver.worstHeight, 0.05f) << "on the road, never in it or above it";
    // The road reaches 4 m to each side and the car 1 m, so at 1.5 m off the line it is still
    // wholly on the mesh.
    EXPECT_LT(driver.worstOffset, 1.5f);
    const Vec3 up = car.transform().up();
    // Allows a tilt of about 8 degrees; the road itself never slopes by more than about 1.4.
    EXPECT_GT(up.y, 0.99f) << "upright";
}

// Speeds in m/s. At 30 the car moves 0.5 m per step, a whole row of triangles; at 10 it takes
// three steps for each row.
INSTANTIATE_TEST_SUITE_P(Queries, DrivenCar, ::testing::Values(10.f, 20.f, 30.f));

}  // namespace
}  // namespace engine
