#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_scene.h"

namespace engine {
namespace {

using test::Ball;
using test::ContactLog;
using test::Ground;
using test::RunSteps;
using test::StaticBox;
using Journal = std::vector<std::string>;

Object& TriggerZone(World& world, Journal& journal, const Vec3& position = Vec3(0.f)) {
    Object& zone = StaticBox(world, "zone", position, Vec3(2.f));
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    zone.AddComponent<ContactLog>(journal);
    return zone;
}

// A ball drifting along +X without gravity, from x = -3: it is inside the 2 m zone at the
// origin from about the 15th to the 45th step.
Rigidbody& DriftingBall(World& world, Journal& journal, const std::string& name, float z = 0.f) {
    Rigidbody& ball = Ball(world, name, Vec3(-3.f, 0.f, z), 0.25f);
    ball.SetUseGravity(false);
    ball.SetVelocity(Vec3(6.f, 0.f, 0.f));
    ball.object().AddComponent<ContactLog>(journal);
    return ball;
}

TEST(Contacts, TriggerRaisesOneEnterPerPairAndAnExitWhenItEnds) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    TriggerZone(world, journal);
    Rigidbody& ball = DriftingBall(world, journal, "ball");
    RunSteps(world, 30);
    EXPECT_EQ(journal, (Journal{"zone enter ball", "ball enter zone"}));
    EXPECT_GT(ball.velocity().x, 5.99f) << "a trigger pushes nothing";
    RunSteps(world, 30);
    EXPECT_EQ(journal, (Journal{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));
}

// Events are per pair of colliders: a body with two colliders enters a trigger twice, and
// each time its own object hears of it as well as the collider's object.
TEST(Contacts, BodyWithTwoCollidersEntersOncePerColliderPair) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    TriggerZone(world, journal);
    Object& car = world.CreateObject("car");
    car.transform().SetPosition(Vec3(-4.f, 0.f, 0.f));
    for (auto [name, x] : {std::pair{"front", 1.f}, std::pair{"rear", -1.f}}) {
        Object& wheel = world.CreateObject(name, &car);
        wheel.transform().SetLocalPosition(Vec3(x, 0.f, 0.f));
        wheel.AddComponent<SphereCollider>().SetRadius(0.25f);
        wheel.AddComponent<ContactLog>(journal);
    }
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(6.f, 0.f, 0.f));
    car.AddComponent<ContactLog>(journal);

    RunSteps(world, 40);
    std::vector<std::string> sorted = journal;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Journal{"car enter zone", "car enter zone", "front enter zone", "rear enter zone",
                               "zone enter front", "zone enter rear"}));
    EXPECT_EQ(journal.front(), "zone enter front") << "the front wheel reaches the zone first";

    journal.clear();
    RunSteps(world, 60);
    sorted = journal;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Journal{"car exit zone", "car exit zone", "front exit zone", "rear exit zone",
                               "zone exit front", "zone exit rear"}));
}

TEST(Contacts, ChildColliderBelongsToTheNearestBodyAbove) {
    World world;
    Object& car = world.CreateObject("car");
    Rigidbody& body = car.AddComponent<Rigidbody>();
    Object& chassis = world.CreateObject("chassis", &car);
    Object& bumper = world.CreateObject("bumper", &chassis);
    Collider& collider = bumper.AddComponent<BoxCollider>();
    Object& trailer = world.CreateObject("trailer", &chassis);
    Rigidbody& trailerBody = trailer.AddComponent<Rigidbody>();
    Collider& hitch = world.CreateObject("hitch", &trailer).AddComponent<SphereCollider>();
    Collider& wall = *StaticBox(world, "wall", Vec3(10.f, 0.f, 0.f), Vec3(1.f)).GetComponent<BoxCollider>();
    // Kinematic, so the overlapping parts stay where they are.
    body.SetKinematic(true);
    trailerBody.SetKinematic(true);

    EXPECT_EQ(collider.attachedRigidbody(), &body);
    EXPECT_EQ(hitch.attachedRigidbody(), &trailerBody);
    EXPECT_EQ(wall.attachedRigidbody(), nullptr);

    world.Destroy(body);
    RunSteps(world, 1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "without its body the collider is static";
    EXPECT_EQ(world.Get<PhysicsWorld>().OverlapSphere(Vec3(0.f), 0.1f),
              (std::vector<Collider*>{&collider, &hitch}))
        << "and still collides";
}

TEST(Contacts, CollisionCarriesContactsAndImpactVelocity) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    Object& ground = Ground(world);
    ContactLog& groundLog = ground.AddComponent<ContactLog>(journal);
    Rigidbody& ball = Ball(world, "ball", Vec3(0.f, 2.5f, 0.f));
    ContactLog& ballLog = ball.object().AddComponent<ContactLog>(journal);

    RunSteps(world, 60);
    EXPECT_EQ(journal, (Journal{"ground hit ball", "ball hit ground"}));
    const Collision& hit = ballLog.last;
    EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.05f);
    EXPECT_LE(hit.contacts[0].separation, 0.f);
    EXPECT_EQ(hit.contacts[0].thisCollider, ball.object().GetComponent<SphereCollider>());
    // Falling 2 m gives about 6.3 m/s: the ground comes up at the ball that fast.
    EXPECT_NEAR(hit.relativeVelocity.y, 6.2f, 0.3f);
    EXPECT_EQ(groundLog.last.rigidbody, &ball);
    EXPECT_NEAR(groundLog.last.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(groundLog.last.relativeVelocity.y, -6.2f, 0.3f);

    ball.transform().SetPosition(Vec3(0.f, 5.f, 0.f));
    RunSteps(world, 1);
    EXPECT_EQ(journal,
              (Journal{"ground hit ball", "ball hit ground", "ground left ball", "ball left ground"}));
}

TEST(Contacts, IgnoredLayersPassThroughEachOther) {
    World world;
    PhysicsWorld& physics = world.Get<PhysicsWorld>();
    constexpr int kGhost = 9;
    physics.IgnoreLayerCollision(0, kGhost);
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kGhost, 0));
    EXPECT_FALSE(physics.GetIgnoreLayerCollision(kGhost, kGhost));
    EXPECT_THROW(physics.IgnoreLayerCollision(0, 32), std::out_of_range);

    Ground(world);
    Rigidbody& ghost = Ball(world, "ghost", Vec3(-2.f, 1.f, 0.f));
    ghost.object().SetLayer(kGhost);
    Rigidbody& solid = Ball(world, "solid", Vec3(2.f, 1.f, 0.f));
    // A body with a keel on the ghost layer hanging below a deck on the default layer: it
    // rests on the deck, its keel sunk into the ground.
    Object& boat = world.CreateObject("boat");
    boat.transform().SetPosition(Vec3(0.f, 3.f, 6.f));
    boat.AddComponent<BoxCollider>().SetSize(Vec3(3.f, 0.5f, 3.f));
    Object& keel = world.CreateObject("keel", &boat);
    keel.transform().SetLocalPosition(Vec3(0.f, -1.f, 0.f));
    keel.AddComponent<BoxCollider>().SetSize(Vec3(0.5f, 1.f, 0.5f));
    keel.SetLayer(kGhost);
    Rigidbody& boatBody = boat.AddComponent<Rigidbody>();

    RunSteps(world, 90);
    EXPECT_LT(ghost.transform().position().y, -2.f);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(boatBody.transform().position().y, 0.25f, 0.03f);

    physics.IgnoreLayerCollision(0, kGhost, false);
    Rigidbody& late = Ball(world, "late", Vec3(-6.f, 1.f, 0.f));
    late.object().SetLayer(kGhost);
    RunSteps(world, 60);
    EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f) << "the layers collide again";
}

// Destroys the body of whatever enters.
class Crusher : public Component {
  public:
    int entered = 0;
    void OnTriggerEnter(Collider& other) override {
        ++entered;
        world().Destroy(other.attachedRigidbody()->object());
    }
};

// Destroys its own object when something enters, like a picked-up coin.
class Pickup : public Component {
  public:
    void OnTriggerEnter(Collider&) override { world().Destroy(object()); }
};

TEST(Contacts, DestroyingABodyInsideItsTriggerEnterIsSafe) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    Object& zone = TriggerZone(world, journal);
    Crusher& crusher = zone.AddComponent<Crusher>();
    Ref<Object> first(DriftingBall(world, journal, "first").object());
    Ref<Object> second(DriftingBall(world, journal, "second", 0.8f).object());

    RunSteps(world, 20);
    EXPECT_EQ(crusher.entered, 2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Once destroying, a ball hears nothing more; it leaves at the end of the frame, and the
    // zone hears it go.
    EXPECT_EQ(journal,
              (Journal{"zone enter first", "zone enter second", "zone exit first", "zone exit second"}));
    RunSteps(world, 40);
    EXPECT_EQ(journal.size(), 4u) << "nothing more happens";
}

TEST(Contacts, TriggerDestroyedByItsOwnEnterStillTellsTheOthers) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    Object& coin = TriggerZone(world, journal);
    coin.AddComponent<Pickup>();
    DriftingBall(world, journal, "first");
    DriftingBall(world, journal, "second", 0.8f);

    RunSteps(world, 20);
    EXPECT_EQ(journal, (Journal{"zone enter first", "first enter zone", "second enter zone",
                                "first exit zone", "second exit zone"}))
        << "once destroying, the coin hears nothing more";
    EXPECT_TRUE(world.Get<PhysicsWorld>().OverlapSphere(Vec3(0.f), 0.1f).empty());
}

TEST(Contacts, DisablingAColliderRaisesItsExitsAtOnce) {
    Journal journal;  // outlives the world, whose teardown raises exits
    World world;
    Object& zone = TriggerZone(world, journal);
    Rigidbody& ball = Ball(world, "ball", Vec3(0.f), 0.25f);
    ball.SetUseGravity(false);
    ball.object().AddComponent<ContactLog>(journal);
    RunSteps(world, 2);
    ASSERT_EQ(journal, (Journal{"zone enter ball", "ball enter zone"}));

    ball.object().GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(journal, (Journal{"zone enter ball", "ball enter zone", "zone exit ball", "ball exit zone"}));

    ball.object().GetComponent<SphereCollider>()->SetEnabled(true);
    journal.clear();
    RunSteps(world, 1);
    EXPECT_EQ(journal, (Journal{"zone enter ball", "ball enter zone"}));

    // Made solid, the zone's touches change kind: the trigger contact ends at once and a
    // collision begins at the next step.
    journal.clear();
    zone.GetComponent<BoxCollider>()->SetTrigger(false);
    EXPECT_EQ(journal, (Journal{"zone exit ball", "ball exit zone"}));
    RunSteps(world, 1);
    EXPECT_EQ(journal, (Journal{"zone exit ball", "ball exit zone", "zone hit ball", "ball hit zone"}));

    journal.clear();
    ball.object().SetActive(false);
    EXPECT_EQ(journal, (Journal{"zone left ball"})) << "an inactive object's components hear nothing";
}

}  // namespace
}  // namespace engine
