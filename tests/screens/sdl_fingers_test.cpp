// The steering wheel worked by SDL's own finger events, as a phone sends them: the events
// go through SDL's queue and the platform translation into the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/camera_component.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

struct SdlFingers : ScreensWorld {
    engine::SdlInput sdl{world->Get<engine::Input>()};

    SdlFingers() { sdl.SetWindowMetrics({540, 960}, {540, 960}); }

    // One finger event at a screen point (pixels from the bottom-left), then a frame.
    void Finger(Uint32 type, engine::Vec2 pixels, SDL_FingerID id = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = pixels.x / 540.f;
        e.tfinger.y = 1.f - pixels.y / 960.f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event polled;
        while (SDL_PollEvent(&polled) != 0) {
            sdl.Handle(polled);
        }
        Frames(1);
    }
    PlayerController& car() { return *game().level()->m_player; }
    float wheelAngle() { return ui().GetPanel<GamePanel>().steering().m_targetWheelRotZ; }
    // The lever's base and knob on screen, as drawn.
    engine::Vec2 OnScreen(engine::Vec3 point) {
        const engine::Vec3 p = engine::CameraComponent::main(*world)->WorldToScreenPoint(point);
        return {p.x, p.y};
    }
    engine::Vec2 leverBase() { return OnScreen(game().level()->leverTransform->transform().position()); }
    engine::Vec2 leverKnob() {
        return OnScreen(game().level()->leverTransform->transform().TransformPoint({0.f, 0.72f, 0.f}));
    }
    // Three quarters of a turn around `centre`, finger kept down at the end.
    void Circle(engine::Vec2 centre, float direction) {
        Finger(SDL_FINGERDOWN, centre + engine::Vec2(80.f, 0.f));
        for (int i = 1; i <= 12; ++i) {
            const float a = direction * static_cast<float>(i) / 12.f * 4.7f;
            Finger(SDL_FINGERMOTION, centre + 80.f * engine::Vec2(std::cos(a), std::sin(a)));
        }
    }
};

TEST(SdlFingerEvents, CirclingTheWheelSteersTheCarBothWays) {
    engine::SdlInput::DisableTouchMouseEmulation();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        SdlFingers w;
        w.Play();
        w.Seconds(1.5f);
        const engine::Vec2 wheel = w.ui().GetPanel<GamePanel>().steering().m_wheelPos;
        PlayerController& car = *w.game().level()->m_player;

        w.Circle(wheel, 1.f);
        EXPECT_LT(car.turnRatio, -0.5f) << "counter-clockwise steers left";
        w.Finger(SDL_FINGERUP, wheel);
        w.Seconds(2.f);
        w.Circle(wheel, -1.f);
        EXPECT_GT(car.turnRatio, 0.5f) << "clockwise steers right";
        w.Finger(SDL_FINGERUP, wheel);
    }
    SDL_Quit();
}

// Two thumbs at once, as on a phone: neither finger's lifting moves what the other holds,
// and a second finger on the same control does not take it from the first.
TEST(SdlFingerEvents, EachControlKeepsItsOwnFinger) {
    engine::SdlInput::DisableTouchMouseEmulation();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        SdlFingers w;
        w.Play();
        w.Seconds(1.5f);
        const engine::Vec2 wheel = w.ui().GetPanel<GamePanel>().steering().m_wheelPos;
        const SDL_FingerID wheelThumb = 7;
        const SDL_FingerID leverThumb = 8;
        const SDL_FingerID stray = 9;

        // The wheel turned a quarter left and held there.
        w.Finger(SDL_FINGERDOWN, wheel + engine::Vec2(80.f, 0.f), wheelThumb);
        for (int i = 1; i <= 6; ++i) {
            const float a = static_cast<float>(i) / 6.f * 1.5708f;
            w.Finger(SDL_FINGERMOTION, wheel + 80.f * engine::Vec2(std::cos(a), std::sin(a)), wheelThumb);
        }
        const engine::Vec2 held = wheel + engine::Vec2(0.f, 80.f);
        const float angle = w.wheelAngle();
        ASSERT_GT(angle, 60.f);

        // Touching the knob where it is drawn leaves the speed as it is; pulling it
        // clockwise about its base slows the car.
        const float speedBefore = w.car().targetSpeed;
        const engine::Vec2 base = w.leverBase();
        const engine::Vec2 knob = w.leverKnob();
        w.Finger(SDL_FINGERDOWN, knob, leverThumb);
        EXPECT_FLOAT_EQ(w.car().targetSpeed, speedBefore);
        const engine::Vec2 arm = knob - base;
        const float c = std::cos(-0.3f);
        const float s = std::sin(-0.3f);
        w.Finger(SDL_FINGERMOTION, base + engine::Vec2(c * arm.x - s * arm.y, s * arm.x + c * arm.y),
                 leverThumb);
        const float slowed = w.car().targetSpeed;
        EXPECT_LT(slowed, speedBefore - 2.f) << "about 17 degrees of a 40 degree lever";
        EXPECT_NEAR(w.wheelAngle(), angle, 0.5f) << "the lever's finger leaves the wheel";

        w.Finger(SDL_FINGERUP, knob, leverThumb);
        EXPECT_NEAR(w.wheelAngle(), angle, 0.5f) << "lifting the lever's finger leaves the wheel";
        EXPECT_FLOAT_EQ(w.car().targetSpeed, slowed);

        // A stray finger on the steering area neither moves the wheel nor takes it.
        w.Finger(SDL_FINGERDOWN, wheel + engine::Vec2(-60.f, -40.f), stray);
        w.Finger(SDL_FINGERMOTION, wheel + engine::Vec2(-70.f, 30.f), stray);
        EXPECT_NEAR(w.wheelAngle(), angle, 0.5f) << "a second finger on the wheel";
        w.Finger(SDL_FINGERUP, wheel + engine::Vec2(-70.f, 30.f), stray);
        w.Finger(SDL_FINGERMOTION, held, wheelThumb);
        EXPECT_NEAR(w.wheelAngle(), angle, 0.5f) << "the stray finger lifted";

        // The holding thumb lifts while another finger is down: that one takes the wheel
        // from where it is, without a jump, and turns it from there.
        w.Finger(SDL_FINGERDOWN, wheel + engine::Vec2(80.f, 0.f), stray);
        w.Finger(SDL_FINGERUP, held, wheelThumb);
        EXPECT_NEAR(w.wheelAngle(), angle, 0.5f) << "the holder lifted";
        w.Finger(SDL_FINGERMOTION, wheel + 80.f * engine::Vec2(std::cos(0.5f), std::sin(0.5f)), stray);
        EXPECT_NEAR(w.wheelAngle(), angle + 28.65f, 0.5f) << "the second finger turns it on";

        // And the lever held while the wheel's finger lifts.
        w.Finger(SDL_FINGERDOWN, w.leverKnob(), leverThumb);
        const float leverSpeed = w.car().targetSpeed;
        w.Finger(SDL_FINGERUP, wheel, stray);
        w.Seconds(0.5f);
        EXPECT_NEAR(w.car().targetSpeed, leverSpeed, 0.1f) << "lifting the wheel's finger leaves the lever";
        w.Finger(SDL_FINGERUP, w.leverKnob(), leverThumb);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace Zorvan::Content::test
