// The steering wheel worked by SDL's own finger events, as a phone sends them: the events
// go through SDL's queue and the platform translation into the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

struct SdlFingers : ScreensWorld {
    engine::SdlInput sdl{world->Get<engine::Input>()};

    SdlFingers() { sdl.SetWindowMetrics({540, 960}, {540, 960}); }

    // One finger event at a screen point (pixels from the bottom-left), then a frame.
    void Finger(Uint32 type, engine::Vec2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = pixels.x / 540.f;
        e.tfinger.y = 1.f - pixels.y / 960.f;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event polled;
        while (SDL_PollEvent(&polled) != 0) {
            sdl.Handle(polled);
        }
        Frames(1);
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

}  // namespace
}  // namespace Zorvan::Content::test
