// The step takes in only the transforms that changed: still colliders and sleeping bodies
// cost nothing, and every kind of change is still seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace engine {
namespace {

using test::Ball;
using test::Crate;
using test::Ground;
using test::RunSteps;
using test::StaticBox;

const PhysicsStepWork& Work(World& world) {
    return world.Get<PhysicsWorld>().lastStepWork();
}

// The y of the first surface a ray straight down through (x, z) meets.
float SurfaceAt(World& world, float x, float z) {
    auto hit = world.Get<PhysicsWorld>().Raycast(Vec3(x, 50.f, z), Vec3(0.f, -1.f, 0.f));
    return hit ? hit->point.y : -1000.f;
}

TEST(StepSync, StillThingsAreNotVisitedAndEveryChangeIsSeen) {
    World world;
    Ground(world);
    for (int i = 0; i < 200; ++i) {
        StaticBox(world, "post" + std::to_string(i), Vec3(-15.f + 0.15f * i, 0.5f, 15.f), Vec3(0.1f));
    }
    // A static box under a parent that game code moves.
    Object& holder = world.CreateObject("holder");
    Object& shelf = world.CreateObject("shelf", &holder);
    shelf.transform().SetLocalPosition(Vec3(0.f, 2.f, 0.f));
    shelf.AddComponent<BoxCollider>().SetSize(Vec3(1.f));
    Rigidbody& crate = Crate(world, "crate", Vec3(8.f, 0.5f, 0.f), Vec3(1.f));

    RunSteps(world, 200);
    ASSERT_TRUE(crate.IsSleeping());
    RunSteps(world, 1);
    EXPECT_EQ(Work(world).bodiesSynced, 0u);
    EXPECT_EQ(Work(world).collidersSynced, 0u);
    EXPECT_FLOAT_EQ(SurfaceAt(world, 0.f, 0.f), 2.5f);

    // The parent moves twice, and the shelf's world pose is read in between: the step
    // still takes the last pose, and only the moved collider is visited.
    holder.transform().SetPosition(Vec3(0.f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(shelf.transform().position().y, 3.f);
    holder.transform().SetPosition(Vec3(0.f, 3.f, 0.f));
    RunSteps(world, 1);
    EXPECT_EQ(Work(world).collidersSynced, 1u);
    EXPECT_FLOAT_EQ(SurfaceAt(world, 0.f, 0.f), 5.5f);
    // And back, after the step has read it.
    holder.transform().SetPosition(Vec3(0.f, 0.f, 0.f));
    RunSteps(world, 1);
    EXPECT_FLOAT_EQ(SurfaceAt(world, 0.f, 0.f), 2.5f);
    RunSteps(world, 1);
    EXPECT_EQ(Work(world).collidersSynced, 0u);

    // A sleeping body placed anew by its transform wakes and falls from there.
    crate.transform().SetPosition(Vec3(8.f, 4.f, 0.f));
    RunSteps(world, 1);
    EXPECT_EQ(Work(world).bodiesSynced, 1u);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_LT(crate.transform().position().y, 4.f);
    EXPECT_GT(crate.transform().position().y, 3.9f);
    RunSteps(world, 300);
    EXPECT_TRUE(crate.IsSleeping());
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

// The simulation moves the body, which leaves its parts' world poses stale; a part the
// game then moves on its own must still be seen.
TEST(StepSync, APartMovedOnABodyTheSimulationMovesIsSeen) {
    World world;
    Ground(world);
    Rigidbody& crate = Crate(world, "crate", Vec3(0.f, 6.f, 0.f), Vec3(1.f));
    Object& mast = world.CreateObject("mast", &crate.object());
    mast.transform().SetLocalPosition(Vec3(3.f, 0.f, 0.f));
    mast.AddComponent<SphereCollider>().SetTrigger(true);
    RunSteps(world, 5);
    const float top = crate.transform().position().y;
    EXPECT_NEAR(SurfaceAt(world, 3.f, 0.f), top + 0.5f, 0.05f);

    mast.transform().SetLocalPosition(Vec3(3.f, 2.f, 0.f));
    RunSteps(world, 1);
    EXPECT_NEAR(SurfaceAt(world, 3.f, 0.f), crate.transform().position().y + 2.5f, 0.05f);
}

TEST(StepSync, ALayerChangedAfterTheColliderWasPlacedIsSeen) {
    World world;
    constexpr int kGhost = 9;
    world.Get<PhysicsWorld>().IgnoreLayerCollision(0, kGhost);
    Object& floor = StaticBox(world, "floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f));
    Rigidbody& ball = Ball(world, "ball", Vec3(0.f, 0.6f, 0.f));
    RunSteps(world, 30);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    floor.SetLayer(kGhost);
    RunSteps(world, 30);
    EXPECT_LT(ball.transform().position().y, -0.5f) << "the ball falls through the floor it now ignores";
}

// Contacts between sleeping and static things are not read again while nothing wakes or
// moves them, yet they last, and end as soon as something changes.
TEST(StepSync, ContactsOfSleepingBodiesLastUnreadUntilSomethingMoves) {
    World world;
    std::vector<std::string> log;
    Ground(world).AddComponent<test::ContactLog>(log);
    Rigidbody& crate = Crate(world, "crate", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
    crate.object().AddComponent<test::ContactLog>(log);
    Object& zone = StaticBox(world, "zone", Vec3(0.f, 0.5f, 0.f), Vec3(3.f));
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<test::ContactLog>(log);

    RunSteps(world, 200);
    ASSERT_TRUE(crate.IsSleeping());
    RunSteps(world, 1);
    EXPECT_EQ(Work(world).manifoldsRead, 0u);
    const std::vector<std::string> touching = log;
    EXPECT_NE(std::find(touching.begin(), touching.end(), "zone enter crate"), touching.end());
    EXPECT_NE(std::find(touching.begin(), touching.end(), "crate hit ground"), touching.end());

    // The zone moves off the sleeping crate: that pair ends, the crate still rests.
    zone.transform().SetPosition(Vec3(10.f, 0.5f, 0.f));
    RunSteps(world, 1);
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(touching.size()), log.end()),
              (std::vector<std::string>{"crate exit zone", "zone exit crate"}));
    EXPECT_TRUE(crate.IsSleeping());

    // Thrown up, the crate leaves the ground.
    crate.AddForce(Vec3(0.f, 8.f, 0.f), ForceMode::VelocityChange);
    RunSteps(world, 10);
    EXPECT_NE(std::find(log.begin(), log.end(), "crate left ground"), log.end());
}

}  // namespace
}  // namespace engine
