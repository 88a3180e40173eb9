#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/physics/rigidbody.h"
#include "game/vehicle/load_carrier.h"
#include "tests/game/game_fixture.h"

namespace Zorvan {
namespace {

using test::GameFixture;
using State = GameManager::GameState;

// The car of a loaded level, in play, driven one physics step at a time by hand.
struct CarFixture : GameFixture {
    Level* level = nullptr;
    PlayerController* car = nullptr;
    const float step = 1.f / 60.f;

    void SetUp() override {
        level = &LoadedLevel();
        car = level->player();
        manager().StartGame();
        // StartGame sets the target to the start speed; zero lets the tests begin from a standing
        // car.
        car->targetSpeed = 0.f;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            // Only the controller runs here, not the simulation, so neither gravity nor a
            // collision moves the car between steps.
            car->OnPhysicsStep();
        }
    }
    // Drives up to `speed` (a multiple of the 0.2 m/s per step) on the ground.
    void ReachSpeed(float speed) {
        car->targetSpeed = speed;
        // The division may round down to one step too few, and 2 more cover that. Extra steps do
        // no harm, as the speed stops exactly at the target. From 0 to 4 m/s: 20 + 2.
        Steps(static_cast<int>(std::abs(speed - car->currentSpeed()) / 0.2f) + 2);
        // In a helper a failed ASSERT returns from the helper only; the test itself goes on.
        ASSERT_FLOAT_EQ(car->currentSpeed(), speed);
    }
    engine::Object& Wheel(const char* name) { return *car->object().Find(name); }
    engine::Color Emission() const { return car->m_bodyMaterial->GetColor("_EmissionColor"); }
    std::vector<bool> Trails() {
        std::vector<bool> out;
        for (const char* w : {"FL", "FR", "RL", "RR"}) {
            out.push_back(Wheel(w).GetComponent<TrailEmitter>()->emitting);
        }
        return out;
    }
};

TEST_F(CarFixture, OnItsWheelsOnlyWithBothAxlesDownAndARollStrictlyWithin45Degrees) {
    struct Case {
        const char* what;
        float roll;
        const char* lifted;  // wheels raised off the ground
        bool onWheels;
    };
    const Case cases[] = {
        {"upright", 0.f, "", true},
        {"rolled 44.9", 44.9f, "", true},
        {"rolled exactly 45", 45.f, "", false},
        {"on its side", 90.f, "", false},
        {"rolled exactly 315", 315.f, "", false},
        {"rolled 315.1", 315.1f, "", true},
        {"one front wheel up", 0.f, "FL", true},
        {"wheelie", 0.f, "FL FR", false},
        {"rear wheels up", 0.f, "RL RR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A quaternion made for 45 degrees may read back a little above or below. At the two
        // limits the reading must be exact, or the strict comparison would be tested on the wrong
        // side.
        const bool boundary = c.roll == 45.f || c.roll == 315.f;
        car->transform().SetLocalRotation(boundary ? test::RollReadingExactly(c.roll)
                                                   : engine::AngleAxis(c.roll, engine::kForward));
        if (boundary) {
            ASSERT_EQ(car->transform().eulerAngles().z, c.roll);
        }
        // The probes stay where the wheels of an upright car touch the ground; only the
        // reading of the roll changes.
        for (const char* w : {"FL", "FR", "RL", "RR"}) {
            engine::Object& wheel = Wheel(w);
            const bool up = std::string(c.lifted).find(w) != std::string::npos;
            const engine::Vec3 p = wheel.transform().position();
            // Places each wheel in world space, so neither the roll nor the lifting of the case
            // before affects its height.
            wheel.transform().SetPosition(engine::Vec3(p.x, up ? 3.f : 0.2f, p.z));
        }
        car->targetSpeed = 10.f;
        // Speed and timer carry over from case to case, so each is compared with its value before
        // the step. Three cases off the wheels in a row take 0.05 s of the 0.51 s, too little to
        // end the level.
        const float speed = car->currentSpeed();
        const float timer = car->gameOverTimer();
        car->OnPhysicsStep();
        if (c.onWheels) {
            EXPECT_FLOAT_EQ(car->currentSpeed(), speed + 0.2f);
            EXPECT_FLOAT_EQ(car->gameOverTimer(), config->game.timeBeforeGameOver);
        } else {
            EXPECT_FLOAT_EQ(car->currentSpeed(), speed) << "no speed change off its wheels";
            EXPECT_NEAR(timer - car->gameOverTimer(), step, 1e-6f);
        }
    }
}

TEST_F(CarFixture, SpeedMovesTowardsTheTargetAtTheAccelerationAndLandsOnItExactly) {
    struct Case {
        float target;
        float expected;
    };
    // From 2 m/s, at 0.2 m/s per step.
    const Case cases[] = {{10.f, 2.2f}, {2.15f, 2.15f}, {1.85f, 1.85f},
                          {0.f, 1.8f},  {-5.f, 1.8f},   {2.2f, 2.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Each case starts again from 2. Targets nearer than one step, 2.15 and 1.85, are hit
        // exactly and not overshot to 2.2 or 1.8; -5 is approached by one step, just like 0.
        ReachSpeed(2.f);
        car->targetSpeed = c.target;
        car->OnPhysicsStep();
        EXPECT_FLOAT_EQ(car->currentSpeed(), c.expected);
    }
}

TEST_F(CarFixture, VelocityFollowsTheCarsAxesWithAQuarterOfTheSpeedPressingItDown) {
    car->transform().SetLocalRotation(engine::AngleAxis(90.f, engine::kUp));  // facing +X
    ReachSpeed(4.f);
    // Facing +X, forward speed appears in x. The downward part is 4 / 4 = 1 and uses the absolute
    // speed, so it also presses down in reverse.
    engine::Vec3 v = car->m_rb->velocity();
    EXPECT_NEAR(v.x, 4.f, 1e-4f);
    EXPECT_NEAR(v.y, -1.f, 1e-4f);
    EXPECT_NEAR(v.z, 0.f, 1e-4f);

    ReachSpeed(-4.f);
    v = car->m_rb->velocity();
    EXPECT_NEAR(v.x, -4.f, 1e-4f) << "reversing";
    EXPECT_NEAR(v.y, -1.f, 1e-4f) << "still pressed down";

    ReachSpeed(0.f);
    EXPECT_NEAR(glm::length(car->m_rb->velocity()), 0.f, 1e-6f) << "a standing car does not roll away";

    const engine::Object& arrow = *level->speedArrowTransform;
    // 10 of the top speed 20 is half of the arrow's 120 degrees; the sign is ignored.
    ReachSpeed(-10.f);
    EXPECT_NEAR(arrow.transform().localEulerAngles().z, 60.f, 1e-3f);  // |speed| / max x 120
}

TEST_F(CarFixture, SteeringTurnsInProportionToTheSignedSpeed) {
    ReachSpeed(10.f);
    car->turnRatio = 1.f;
    const float before = car->transform().eulerAngles().y;
    car->OnPhysicsStep();
    // 3 degrees per second for each m/s: 3 * 10 / 60 = 0.5 degrees in a step.
    EXPECT_NEAR(engine::DeltaAngle(before, car->transform().eulerAngles().y), 3.f * 10.f * step, 1e-3f)
        << "positive ratio, forward: a right turn";
    ReachSpeed(-10.f);
    // Read after ReachSpeed, because the ratio of 1 has been turning the car during those steps.
    const float reversing = car->transform().eulerAngles().y;
    car->OnPhysicsStep();
    EXPECT_NEAR(engine::DeltaAngle(reversing, car->transform().eulerAngles().y), -0.5f, 1e-3f);
}

TEST_F(CarFixture, RearLightsAreRedWhileSlowingOrSlowAndChangeOnlyWithTheirState) {
    EXPECT_EQ(Emission(), engine::Color::Black()) << "dark at start";
    car->OnPhysicsStep();
    EXPECT_EQ(Emission(), test::kRed) << "below 0.5 m/s";
    ReachSpeed(4.f);
    EXPECT_EQ(Emission(), engine::Color::Black());
    car->targetSpeed = 3.f;
    car->OnPhysicsStep();
    EXPECT_EQ(Emission(), test::kRed) << "slowing down";
    // The first step took 4 to 3.8 and this one goes to 3.6, so the target of 3 is still ahead.
    car->OnPhysicsStep();
    EXPECT_TRUE(car->m_rearLightOn) << "and staying red while it lasts";
    ReachSpeed(-2.f);
    EXPECT_EQ(Emission(), test::kRed) << "reversing";
    // The controller lights its own copy of the material; lighting the shared one would change the
    // paint wherever it is used.
    EXPECT_EQ(car->m_bodyRenderer->sharedMaterial->GetColor("_EmissionColor"), engine::Color::Clear())
        << "the shared paint is untouched";
}

TEST_F(CarFixture, TrailsEmitOnlyFromGroundedWheelsWhileDrifting) {
    ReachSpeed(6.f);
    EXPECT_EQ(Trails(), std::vector<bool>(4, false));
    car->turnRatio = -0.5f;  // at the threshold, either way
    const engine::Vec3 p = Wheel("FR").transform().position();
    // Lifts one front wheel only. The other keeps the axle down, so the car still counts as on its
    // wheels.
    Wheel("FR").transform().SetPosition(engine::Vec3(p.x, 3.f, p.z));
    car->OnPhysicsStep();
    EXPECT_EQ(Trails(), (std::vector<bool>{true, false, true, true}));
    car->turnRatio = 0.49f;
    car->OnPhysicsStep();
    EXPECT_EQ(Trails(), std::vector<bool>(4, false));

    car->turnRatio = 1.f;
    car->OnPhysicsStep();
    manager().LevelFailed();
    // A ratio of 0 would switch the trails off if the step still ran.
    car->turnRatio = 0.f;
    car->OnPhysicsStep();
    EXPECT_EQ(Trails(), (std::vector<bool>{true, false, true, true})) << "outside InGame nothing changes";
}

TEST_F(CarFixture, OffItsWheelsTooLongTheCarFailsTheLevelOnce) {
    std::vector<bool> ends;
    engine::Subscription s = GameManager::onLevelEnd.Subscribe([&](bool won) { ends.push_back(won); });
    car->transform().SetPosition(engine::Vec3(0.f, 5.f, 0.f));
    // 30 steps are 0.5 s, and the 31st makes 0.517 s.
    Steps(30);  // 0.51 s before game over
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(manager().gameState(), State::InGame);
    Steps(1);
    EXPECT_EQ(ends, std::vector<bool>{false});
    Steps(10);
    EXPECT_EQ(ends.size(), 1u) << "the steps stop in EndGame";

    // Back on the ground after a revive: the timer is reset by the first step on its wheels.
    manager().Revive();
    car->transform().SetPosition(engine::Vec3(0.f, 0.5f, 0.f));
    Steps(1);
    EXPECT_FLOAT_EQ(car->gameOverTimer(), 0.51f);
}

TEST_F(CarFixture, ABlastTakesControlForFiveSecondsFreezesTheTimerAndThrowsTheCar) {
    ReachSpeed(4.f);
    car->transform().SetPosition(engine::Vec3(0.f, 3.f, 0.f));  // in the air once thrown
    // The transform was moved by hand, so the physics side has to be told before the blast is
    // applied.
    physics().SyncTransforms();
    car->Blast(config->game.blastValue, config->game.blastPosition, config->game.blastRange, 0.7f,
               config->game.blastTorqueValue);
    EXPECT_FALSE(car->canMove);
    EXPECT_FLOAT_EQ(car->m_rb->angularDrag(), 0.7f);
    const float timer = car->gameOverTimer();
    // Gives the controller something to do: if it still ran, the car would slow from 4 m/s and its
    // rear lights would turn red.
    car->targetSpeed = 0.f;

    Frames(1);
    const engine::Vec3 v = car->m_rb->velocity();
    EXPECT_GT(v.y, 5.f) << "thrown up and forward, away from the point behind and below the car";
    EXPECT_GT(v.z, 10.f);
    EXPECT_GT(car->m_rb->angularVelocity().x, 0.f) << "a pitching kick about the right axis";

    // 291 frames in all are 4.85 s; the 20 below bring it to 5.18 s, past the five seconds.
    Frames(290);  // 4.85 s
    EXPECT_FALSE(car->canMove);
    EXPECT_FLOAT_EQ(car->gameOverTimer(), timer) << "the countdown waits while control is off";
    EXPECT_FLOAT_EQ(car->currentSpeed(), 4.f);
    EXPECT_FALSE(car->m_rearLightOn) << "the rear lights are frozen too";
    Frames(20);
    EXPECT_TRUE(car->canMove);
    EXPECT_FLOAT_EQ(car->m_rb->angularDrag(), 0.7f) << "nothing restores the drag";
}

TEST_F(CarFixture, AReviveGivesBackControlTheTimerAndTheDragAtTheStartSpeed) {
    const float startDrag = car->m_rb->angularDrag();
    const GameSettings& g = config->game;
    car->Blast(g.blastValue, g.blastPosition, g.blastRange, 0.7f, g.blastTorqueValue);
    manager().LevelFailed();
    Frames(180);  // 3 s into the blast's five

    manager().Revive();
    EXPECT_TRUE(car->canMove);
    EXPECT_FLOAT_EQ(car->m_rb->angularDrag(), startDrag);
    EXPECT_FLOAT_EQ(car->gameOverTimer(), g.timeBeforeGameOver);
    // The speed is set at once, without the climb at 0.2 m/s per step.
    EXPECT_FLOAT_EQ(car->currentSpeed(), g.maxSpeed * g.startSpeedRatio);
    EXPECT_FLOAT_EQ(car->targetSpeed, g.maxSpeed * g.startSpeedRatio);
    EXPECT_GT(glm::dot(car->transform().up(), engine::Vec3(0.f, 1.f, 0.f)), 0.999f) << "upright";

    // The first blast's hand-back went with the revive: it cannot end a second blast early.
    car->Blast(g.blastValue, g.blastPosition, g.blastRange, 0.7f, g.blastTorqueValue);
    // 2.5 s later the first blast's five seconds would be over, 3 + 2.5 = 5.5, but the second's
    // are only half gone.
    Frames(150);
    EXPECT_FALSE(car->canMove);
}

// A wall the car can run into, off the ground layer.
void Wall(engine::Object& root, const char* name, engine::Vec3 at, engine::Vec3 size, float yaw = 0.f) {
    engine::Object& wall = test::Child(root, name, at);
    wall.transform().SetRotation(engine::AngleAxis(yaw, engine::kUp));
    wall.AddComponent<engine::BoxCollider>().SetSize(size);
}

// Asked to drive but making no headway, a car nobody steers off the wall fails the
// level, with the reason the lose popup shows; a car the player stopped is not watched,
// and one creeping along a rail is not failed.
TEST_F(CarFixture, AWedgedCarFailsTheLevelAndAStoppedOneIsNotWatched) {
    engine::Object& root = level->object();
    car->targetSpeed = 6.f;
    Wall(root, "Ahead", {0.f, 1.f, 8.f}, {12.f, 2.f, 1.f});
    Frames(120);
    ASSERT_LT(car->transform().position().z, 6.f) << "against the wall";
    car->targetSpeed = 0.f;
    Frames(400);
    EXPECT_EQ(manager().gameState(), State::InGame) << "a stop the player chose is no stall";

    car->targetSpeed = 6.f;
    Frames(170);
    EXPECT_EQ(manager().gameState(), State::InGame) << "not before the watch's seconds";
    Frames(20);
    EXPECT_EQ(manager().gameState(), State::EndGame);
    EXPECT_EQ(manager().failReason(), PlayerController::kStuckReason);
    EXPECT_TRUE(log.Contains("Car stuck: no headway"));

    manager().StartGame();
    EXPECT_EQ(manager().failReason(), "") << "a new attempt has no reason yet";
}

TEST_F(CarFixture, ACarCreepingAlongARailIsNotFailed) {
    engine::Object& root = level->object();
    // A rail along the road to the right; the car turned 12 degrees into it, slowly.
    Wall(root, "Rail", {1.6f, 1.f, 60.f}, {0.4f, 2.f, 140.f});
    car->transform().SetRotation(engine::AngleAxis(12.f, engine::kUp));
    car->targetSpeed = 1.5f;
    Frames(600);
    EXPECT_GT(car->transform().position().z, 8.f) << "it crept on along the rail";
    EXPECT_EQ(manager().gameState(), State::InGame);
}

// On its wheels only the steering turns the car: a rail neither kicks its nose nor
// drives it round. Scraped at a glancing angle the rail slowly lines the car up and costs
// nothing; driven into at a sharper one it keeps the car's heading and takes its speed.
TEST_F(CarFixture, ARailScrapedAtAnAngleTakesSpeedButNeverSteersTheCar) {
    struct Case {
        float yaw;        // degrees into the rail
        float turnedMin;  // towards the rail's direction after a second, degrees
        float turnedMax;
        bool slowed;
    };
    const Case cases[] = {{6.f, 0.3f, 2.1f, false}, {20.f, -0.5f, 0.5f, true}, {35.f, -0.5f, 0.5f, true}};
    engine::Object& root = level->object();
    Wall(root, "Rail", {2.2f, 1.f, 60.f}, {0.4f, 2.f, 140.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        car->transform().SetPositionAndRotation(engine::Vec3(0.f, 0.5f, 0.f),
                                                engine::AngleAxis(c.yaw, engine::kUp));
        car->m_rb->SetVelocity(engine::Vec3(0.f));
        car->stallWatch().Reset();
        car->KeepHeadingAsSet();
        physics().SyncTransforms();
        ReachSpeed(10.f);
        Frames(30);  // on the rail by now
        const float heading = car->transform().eulerAngles().y;
        Frames(60);
        const float turned = -engine::DeltaAngle(heading, car->transform().eulerAngles().y);
        EXPECT_GE(turned, c.turnedMin);
        EXPECT_LE(turned, c.turnedMax);
        if (c.slowed) {
            EXPECT_LT(car->currentSpeed(), 5.f) << "the rail took the speed the engine gives";
        } else {
            EXPECT_FLOAT_EQ(car->currentSpeed(), 10.f);
        }
        EXPECT_EQ(manager().gameState(), State::InGame);
    }
}

// The carrier on its own: a bare "car" transform and two crates over it.
TEST_F(GameFixture, TheLoadStaysOnItsSeatUntilKnockedOffOrTheCarTipsOver) {
    engine::Object& carObject = world->CreateObject("Car");
    std::vector<engine::Ref<engine::Rigidbody>> load;
    for (float x : {-0.5f, 0.5f}) {
        engine::Object& crate = world->CreateObject("Crate");
        crate.transform().SetPosition(engine::Vec3(x, 2.f, 0.f));
        load.emplace_back(&crate.AddComponent<engine::Rigidbody>());
    }
    LoadCarrier carrier;
    // The seats are taken from where the crates are now, relative to the car: (-0.5, 2, 0) and
    // (0.5, 2, 0).
    carrier.Seat(carObject.transform(), load);
    const engine::Vec3 v(0.f, 0.f, 10.f);
    const auto stepWith = [&](const engine::Vec3& velocity) {
        // Carry runs before the simulation and the car is moved after it, so crates and car both
        // advance by 10 / 60 = 0.167 m per step.
        carrier.Carry(carObject.transform(), velocity, engine::Vec3(0.f), 1.f / 60.f);
        Frames(1);
        carObject.transform().SetPosition(carObject.transform().position() + velocity / 60.f);
    };
    for (int i = 0; i < 60; ++i) {
        stepWith(v);
    }
    EXPECT_EQ(carrier.seatedCount(), 2u);
    EXPECT_NEAR(load[0]->transform().position().z, carObject.transform().position().z, 0.05f);
    EXPECT_NEAR(load[0]->transform().position().y, 2.f, 0.05f) << "held against gravity";

    // An obstacle knocks one crate off: it is let go for good, not pulled back.
    load[1]->transform().SetPosition(load[1]->transform().position() + engine::Vec3(0.f, 0.f, -1.f));
    stepWith(v);
    EXPECT_EQ(carrier.seatedCount(), 1u);
    Frames(30);
    EXPECT_LT(load[1]->transform().position().y, 1.5f) << "it falls";

    // Rolled onto its side, the car sheds the rest.
    carObject.transform().SetRotation(engine::Quat(engine::Vec3(0.f, 0.f, glm::radians(80.f))));
    stepWith(v);
    EXPECT_EQ(carrier.seatedCount(), 0u);

    // The car is set upright first, since the seats turn with it. Restore also takes back the
    // crate that was let go, at its first offset.
    carObject.transform().SetRotation(engine::IdentityQuat());
    carrier.Restore(carObject.transform());
    EXPECT_EQ(carrier.seatedCount(), 2u);
    EXPECT_NEAR(glm::length(load[1]->transform().position() - carObject.transform().position() -
                            engine::Vec3(0.5f, 2.f, 0.f)),
                0.f, 1e-4f);
}

}  // namespace
}  // namespace Zorvan
