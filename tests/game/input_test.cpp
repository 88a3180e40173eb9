/*
 * Feeds pointer events by hand into a SlideArea and, on a started level, lets a SteeringStep turn
 * the touches into wheel angle, turn ratio and target speed. The first cases check one area alone:
 * finger count, pivot-relative position and drags scaled to world units. The steering cases share
 * SteeringFixture, which connects an InputManager to a wheel and a lever area; finger moves there
 * are followed by steering.Run, because the step works from the change since an earlier run. The
 * last case covers the single InputManager and its static accessors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/input/input.h"
#include "game/input/input_manager.h"
#include "game/input/steering_step.h"
#include "tests/game/game_fixture.h"

namespace Zorvan {
namespace {

using InputControllers::InputManager;
using InputControllers::PointerEventData;
using InputControllers::SlideArea;
using InputControllers::SlideAreaHost;
using InputControllers::SteeringStep;
using test::GameFixture;

// A 1080 x 1920 screen; the area covers its lower half (anchors y 0..0.5), pivot at its
// centre (540, 480), at a canvas scale of 2 pixels per UI unit.
void PlaceOnLowerHalf(SlideArea& area) {
    area.surface.screenSize = engine::Vec2(1080.f, 1920.f);
    area.surface.anchorMin = engine::Vec2(0.f, 0.f);
    area.surface.anchorMax = engine::Vec2(1.f, 0.5f);
    area.surface.canvasScaleFactor = 2.f;
    area.surface.mainCameraOrthographicSize = 6.f;
    area.surface.screenPointToLocal = [](engine::Vec2 p) -> std::optional<engine::Vec2> {
        if (p.x < 0.f) {
            return std::nullopt;  // off the canvas
        }
        // Gives UI units, which the area scales back to pixels: a press at x = 810 is (810 - 540)
        // / 2 = 135 here, and the canvas scale of 2 makes that a touchPosition of 270.
        return (p - engine::Vec2(540.f, 480.f)) / 2.f;
    };
}

TEST(SlideArea, PressesCountFingersAndGiveThePivotRelativePositionAndRatio) {
    SlideArea area;
    PlaceOnLowerHalf(area);
    int presses = 0;
    engine::Subscription s = area.onPointerDownAction.Subscribe([&] { ++presses; });
    area.OnPointerDown({.position = {810.f, 720.f}, .pointerId = 0});
    EXPECT_EQ(area.touchPosition(), engine::Vec2(270.f, 240.f));
    // x: 2 * 270 / 1080 / 1; y: 2 * 240 / 1920 / 0.5
    EXPECT_EQ(area.touchPosRatio(), engine::Vec2(0.5f, 0.5f));
    // The grip stays the same while one finger holds the area and changes when another takes over,
    // which tells a jump in position from a movement.
    const std::uint32_t firstGrip = area.grip();

    // A second finger counts, but the first one holds the area.
    area.OnPointerDown({.position = {540.f, 0.f}, .pointerId = 1});
    area.OnDrag({.position = {560.f, 10.f}, .delta = {20.f, 10.f}, .pointerId = 1});
    EXPECT_EQ(area.touchCount(), 2);
    EXPECT_EQ(area.touchPosRatio(), engine::Vec2(0.5f, 0.5f)) << "the holding finger's";
    EXPECT_EQ(area.grip(), firstGrip);
    EXPECT_EQ(presses, 2);
    area.OnPointerUp({.pointerId = 1});
    EXPECT_EQ(area.touchPosition(), engine::Vec2(270.f, 240.f)) << "the other finger lifting moves nothing";

    // When the holder lifts, the finger still down takes the area where it is.
    area.OnPointerDown({.position = {540.f, 0.f}, .pointerId = 1});
    area.OnPointerUp({.pointerId = 0});
    EXPECT_TRUE(area.isTouched()) << "one finger is still down";
    // Finger 1 pressed at (540, 0), 480 pixels below the pivot: 2 * -480 / 1920 / 0.5 = -1, the
    // bottom edge of the area.
    EXPECT_EQ(area.touchPosRatio(), engine::Vec2(0.f, -1.f));
    EXPECT_NE(area.grip(), firstGrip);
    area.OnPointerUp({.pointerId = 1});
    EXPECT_EQ(area.touchPosition(), engine::Vec2(0.f)) << "no finger left";
    area.OnPointerUp({});
    EXPECT_EQ(area.touchCount(), 0) << "never below zero";

    // A press the canvas cannot place still counts, and leaves the position as it was.
    area.OnPointerDown({.position = {810.f, 720.f}});
    area.OnPointerUp({});
    area.OnPointerDown({.position = {-5.f, 720.f}});
    EXPECT_EQ(area.touchCount(), 1);
    EXPECT_EQ(area.touchPosition(), engine::Vec2(0.f));
    // Five presses have been made, but the one the canvas could not place raises no
    // onPointerDownAction.
    EXPECT_EQ(presses, 4);
    area.OnEnable();
    EXPECT_EQ(area.touchCount(), 0) << "presses in progress are forgotten";
}

TEST(SlideArea, DragsAreDeliveredOnceAndTheKeyboardOverridesThem) {
    SlideArea area;
    PlaceOnLowerHalf(area);
    int slides = 0;
    engine::Subscription s = area.onHorizontalSlideAction.Subscribe([&] { ++slides; });
    area.OnPointerDown({.position = {540.f, 480.f}});
    // 96 px of a 1920 px screen with an orthographic size of 6: 0.6 world units.
    area.OnDrag({.position = {636.f, 576.f}, .delta = {96.f, 96.f}});
    EXPECT_NEAR(area.pointerDelta().x, 0.6f, 1e-6f);
    EXPECT_NEAR(area.pointerDelta().y, 0.6f, 1e-6f);
    EXPECT_EQ(area.touchPosition(), engine::Vec2(96.f, 96.f));
    area.OnDrag({.position = {636.f, 600.f}, .delta = {0.f, 24.f}});
    EXPECT_EQ(slides, 1) << "only drags with horizontal movement";

    // Update sees only the latest drag: its x is 0, so the 0.6 of the drag before it does not show
    // up in delta.
    area.Update(0.016f, 0.f, 0.f);
    EXPECT_EQ(area.delta(), engine::Vec2(0.f, 0.f)) << "the vertical drag, dropped by horizontalOnly";
    EXPECT_FALSE(area.moved());
    area.horizontalOnly = false;
    area.OnDrag({.position = {700.f, 600.f}, .delta = {64.f, 32.f}});
    area.Update(0.016f, 0.f, 0.f);
    EXPECT_NEAR(area.delta().x, 0.4f, 1e-6f);
    EXPECT_NEAR(area.delta().y, 0.2f, 1e-6f);
    EXPECT_TRUE(area.moved());
    area.Update(0.016f, 0.f, 0.f);
    EXPECT_EQ(area.delta(), engine::Vec2(0.f)) << "each drag counts once";

    area.OnDrag({.position = {710.f, 600.f}, .delta = {10.f, 0.f}});
    area.Update(0.25f, -1.f, 1.f);
    // The drag alone would have given 10 * 12 / 1920 = 0.0625; the axis replaces it with -1 * 0.25
    // * 2 = -0.5.
    EXPECT_EQ(area.delta(), engine::Vec2(-0.5f, 0.5f)) << "keyboard axes x frame time x 2, over the drag";
}

// A loaded level with touch areas for wheel and lever. SetUp also starts the game, because
// SteeringStep does nothing outside InGame.
struct SteeringFixture : GameFixture {
    Level* level = nullptr;
    SlideAreaHost* wheelArea = nullptr;
    SlideAreaHost* leverArea = nullptr;
    SteeringStep steering;
    const engine::IVec2 screen{1081, 1921};  // odd sizes: the halves are whole pixels (540, 960)

    void SetUp() override {
        level = &LoadedLevel();
        engine::Object& input = world->CreateObject("Input");
        auto& manager = input.AddComponent<InputManager>();
        wheelArea = &test::Child(input, "Wheel").AddComponent<SlideAreaHost>();
        leverArea = &test::Child(input, "Lever").AddComponent<SlideAreaHost>();
        manager.m_slideArea = wheelArea;
        manager.m_leverArea = leverArea;
        // Both areas have their pivot at the integer halves of the screen, 1081 / 2 = 540 and 1921
        // / 2 = 960, so touches convert back to screen positions without a half-pixel shift.
        for (SlideAreaHost* host : {wheelArea, leverArea}) {
            host->area().surface.screenSize = engine::Vec2(1081.f, 1921.f);
            host->area().surface.screenPointToLocal = [](engine::Vec2 p) -> std::optional<engine::Vec2> {
                return p - engine::Vec2(540.f, 960.f);
            };
        }
        steering.SetWheelScreenPosition(engine::Vec2(540.f, 400.f));
        // The local InputManager named manager hides the fixture's manager() accessor, hence the
        // explicit this.
        this->manager().StartGame();
    }
    // The finger at `degrees` counter-clockwise from the right of the wheel's centre.
    void FingerAt(float degrees) {
        const float r = glm::radians(degrees);
        const engine::Vec2 p = engine::Vec2(540.f, 400.f) + 200.f * engine::Vec2(std::cos(r), std::sin(r));
        SlideArea& area = wheelArea->area();
        // The first call presses and later calls drag. The drag delta is the same for every angle,
        // so the wheel's turn has to come from the positions.
        if (!area.isTouched()) {
            area.OnPointerDown({.position = p});
        } else {
            area.OnDrag({.position = p, .delta = {1.f, 0.f}});
        }
        steering.Run(1.f / 60.f, screen);
    }
    // Euler angles may read a right turn as 330; DeltaAngle folds that to -30, so the result
    // compares directly with the signed target.
    float WheelZ() const {
        return engine::DeltaAngle(0.f, level->wheelTransform->transform().localEulerAngles().z);
    }
};

TEST_F(SteeringFixture, CirclingTheFingerTurnsTheWheelWithinItsBoundsAndSteersTheCar) {
    FingerAt(0.f);
    EXPECT_EQ(steering.m_targetWheelRotZ, 0.f) << "a press only records where the finger is";
    FingerAt(0.f);
    EXPECT_EQ(steering.m_targetWheelRotZ, 0.f) << "a still finger leaves the wheel";
    FingerAt(30.f);
    EXPECT_NEAR(steering.m_targetWheelRotZ, 30.f, 1e-3f);
    EXPECT_NEAR(WheelZ(), 30.f, 1e-3f);
    EXPECT_NEAR(level->player()->turnRatio, -30.f / 90.f, 1e-5f) << "counter-clockwise steers left";
    for (float a = 60.f; a <= 180.f; a += 30.f) {
        FingerAt(a);
    }
    EXPECT_EQ(steering.m_targetWheelRotZ, 90.f) << "stopped at maxWheelRot";
    // The finger went on to 180 while the wheel stayed at 90. The extra travel is not stored, so
    // coming back 30 degrees gives 90 - 30 = 60.
    FingerAt(150.f);
    EXPECT_NEAR(steering.m_targetWheelRotZ, 60.f, 1e-3f) << "reversing moves it back at once";
    // From 150 down to -90 is 240 degrees, which would take the wheel from 60 to -180 without the
    // lower bound.
    for (float a = 120.f; a >= -90.f; a -= 30.f) {
        FingerAt(a);
    }
    EXPECT_EQ(steering.m_targetWheelRotZ, -90.f);
    EXPECT_FLOAT_EQ(level->player()->turnRatio, 1.f) << "full right";
}

TEST_F(SteeringFixture, ReleasedTheWheelReturnsToCentreAndSnapsBelowOneDegree) {
    steering.m_targetWheelRotZ = 30.f;
    int frames = 0;
    // With no finger down, the runs bring the target back to 0. The limit of 100 turns a wheel
    // that never settles into a failed frame count instead of an endless loop.
    while (steering.m_targetWheelRotZ != 0.f && frames < 100) {
        steering.Run(1.f / 60.f, screen);
        ++frames;
    }
    EXPECT_EQ(frames, 50) << "about 0.83 s at 60 frames per second";
    EXPECT_EQ(WheelZ(), 0.f);
    EXPECT_EQ(level->player()->turnRatio, 0.f);

    // Outside InGame the step does nothing: the angle stays where it is.
    steering.m_targetWheelRotZ = 30.f;
    manager().LevelFailed();
    steering.Run(1.f / 60.f, screen);
    EXPECT_EQ(steering.m_targetWheelRotZ, 30.f);
}

TEST_F(SteeringFixture, TheLeverTurnsWithTheFingerAroundItsBaseAndKeepsItsPlaceWhenReleased) {
    PlayerController& car = *level->player();
    const engine::Vec2 base(800.f, 300.f);
    steering.SetLeverScreenPosition(base);
    car.SetTargetSpeedRatio(0.5f);
    // The finger `degrees` counter-clockwise from straight above the base.
    const auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return base + 150.f * engine::Vec2(-std::sin(r), std::cos(r));
    };
    SlideArea& lever = leverArea->area();
    struct Case {
        float grabAt, turnTo;  // degrees
        float targetSpeed;     // maxSpeed 20, maxLeverRot 30
    };
    // The rows depend on their order, as each starts from the speed the one before left. Half
    // speed puts the lever at 15 degrees; row two adds 35 - 20 = 15 to reach 30, speed 20; row
    // three turns 60 back to -30, speed -20; row four adds 30 and ends at 0.
    const Case cases[] = {
        {0.f, 0.f, 10.f},       // a touch anywhere leaves the speed
        {20.f, 35.f, 20.f},     // 15 degrees forward from half speed: full
        {-10.f, -70.f, -20.f},  // and past the end stops there
        {-5.f, 25.f, 0.f},      // back from full reverse by half the lever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnTo);
        lever.OnPointerDown({.position = at(c.grabAt)});
        // This run records the grab angle before the first drag, so the lever follows the change
        // in angle and does not jump to the finger.
        steering.Run(1.f / 60.f, screen);
        for (float a = c.grabAt; a != c.turnTo;) {
            // min and max clip the last step to land on turnTo exactly, which the != condition
            // needs in order to end the loop. Equal angles skip it, so row one is a touch without
            // a drag.
            a = c.turnTo > a ? std::min(a + 5.f, c.turnTo) : std::max(a - 5.f, c.turnTo);
            lever.OnDrag({.position = at(a), .delta = {1.f, 1.f}});
            steering.Run(1.f / 60.f, screen);
        }
        EXPECT_NEAR(car.targetSpeed, c.targetSpeed, 1e-3f);
        EXPECT_NEAR(engine::DeltaAngle(0.f, level->leverTransform->transform().localEulerAngles().z),
                    c.targetSpeed / 20.f * 30.f, 1e-2f);
        lever.OnPointerUp({});
        steering.Run(1.f / 60.f, screen);
        EXPECT_NEAR(car.targetSpeed, c.targetSpeed, 1e-3f) << "released: the last target stays";
    }
    EXPECT_FALSE(InputManager::isLeverTouched());
}

TEST_F(GameFixture, OneInputManagerPerSceneAndItsStaticsNeedOne) {
    EXPECT_THROW(InputManager::isWheelTouched(), std::logic_error);
    engine::Object& first = world->CreateObject("Input");
    auto& manager = first.AddComponent<InputManager>();
    manager.m_slideArea = &first.AddComponent<SlideAreaHost>();
    manager.m_leverArea = &test::Child(first, "Lever").AddComponent<SlideAreaHost>();
    engine::Ref<engine::Object> second(&world->CreateObject("Again"));
    second->AddComponent<InputManager>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(InputManager::singleton(), &manager);

    // The keyboard drives the steering area's frame delta (the sensitivity scales it).
    InputManager::SetSensitivity(2.f);
    // With no KeyUp queued the key stays held and the axis is 1 in the next frame: 1 * (1 / 60) *
    // 2, times the sensitivity of 2, gives about 0.0667.
    world->Get<engine::Input>().Enqueue(
        engine::InputEvent::KeyEvent(engine::InputEvent::Type::KeyDown, engine::Key::Right));
    Frames(1);
    EXPECT_NEAR(InputManager::moveDelta().x, 2.f * 2.f / 60.f, 1e-5f);
}

}  // namespace
}  // namespace Zorvan
