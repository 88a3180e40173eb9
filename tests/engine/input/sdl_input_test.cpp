/*
 * Checks the translation of SDL events into engine input, all the way from SDL's queue to the
 * values read from Input. A test pushes events, PumpAndRun polls them into the translator and runs
 * one frame, and the checks then read that frame's state. SDL is started once for the whole suite
 * and its queue is shared, so it is emptied before each test. SDL measures y from the top and
 * Input from the bottom, which is why the expected y values are flipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sdl_input.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

// Events go through SDL's real queue (push, then poll) before translation.
class SdlInputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Called before SDL_Init, so the hints are already set when events start.
        SdlInput::DisableTouchMouseEmulation();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A HiDPI window: 540×960 units drawn at 1080×1920 pixels.
        translator.SetWindowMetrics({540, 960}, {1080, 1920});
    }

    // SDL copies the event into its queue, so the address of a parameter is enough. A result of 1
    // means it was queued; 0 means a filter dropped it.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PumpAndRun() {
        SDL_Event e;
        // Empties the queue before the single frame, so everything pushed since the last call
        // lands in the same frame.
        while (SDL_PollEvent(&e) != 0) {
            translator.Handle(e);
        }
        world.RunFrame(kDt);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1, not as units or pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Shares its name with the enum engine::Key. Key::A still finds the enum, because a name
    // before :: ignores functions.
    static SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        return e;
    }

    World world;
    Input& input = world.Get<Input>();
    // Declared last, since it is built from input, which in turn comes from world.
    SdlInput translator{input};
};

TEST_F(SdlInputTest, EmulationHintsAreOff) {
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    EXPECT_EQ(input.screenSize(), IVec2(1080, 1920));
}

TEST_F(SdlInputTest, FingersArePixelsFromTheBottomLeft) {
    Push(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 42, 1.f, 1.f));
    PumpAndRun();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // 0.25 × 1080 = 270 and (1 - 0.25) × 1920 = 1440. The ids 9001 and 42 become 0 and 1 in the
    // order of the presses.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270.f, 1440.f));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).position, Vec2(1080.f, 0.f));

    Push(Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERUP, 42, 1.f, 1.f));
    PumpAndRun();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(540.f, 960.f));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, MouseIsScaledToPixelsAndEmulatedEventsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 100;
    down.button.y = 160;
    Push(down);
    SDL_Event fake = down;  // what SDL's touch-to-mouse emulation would send
    fake.button.which = SDL_TOUCH_MOUSEID;
    // A different button from the real click, so the event would be noticed if it got through.
    fake.button.button = SDL_BUTTON_RIGHT;
    Push(fake);
    Push(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // mouse-to-touch emulation
    PumpAndRun();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // 100 × 2 = 200 and (960 - 160) × 2 = 1600. The touch is the mouse acting as finger 0; the
    // emulated finger would have made a second one.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(200.f, 1600.f));
    EXPECT_EQ(input.mousePosition(), Vec2(200.f, 1600.f));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Right));
}

TEST_F(SdlInputTest, KeysMapByScancodeAndRepeatsAreIgnored) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    PumpAndRun();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.f);
    EXPECT_TRUE(input.backPressed());

    // Both keys are still held. Their repeats must not count as new presses, though A stays down.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, 1));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A, 1));
    PumpAndRun();
    EXPECT_FALSE(input.backPressed());
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));

    Push(Key(SDL_KEYUP, SDL_SCANCODE_A));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    PumpAndRun();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
    // Escape counts as a new press although the back key has not been released.
    EXPECT_TRUE(input.backPressed());

    // SDL numbers the digit keys 1 to 9 and then 0, so 0 doesn't come before 1 as its name
    // suggests. Both ends are checked.
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_0), engine::Key::Digit0);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_9), engine::Key::Digit9);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_Z), engine::Key::Z);
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_F12), engine::Key::F12);
    // A key without a counterpart gives None.
    EXPECT_EQ(SdlInput::KeyFromScancode(SDL_SCANCODE_CAPSLOCK), engine::Key::None);
}

TEST_F(SdlInputTest, FocusLossReleasesEverything) {
    Push(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    PumpAndRun();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No release of the finger or the key is pushed; losing the focus alone has to end both.
    Push(focus);
    PumpAndRun();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
}

}  // namespace
}  // namespace engine
