/*
 * Translates SDL events into the engine's input events and queues them on the Input it was given.
 * Positions are converted from SDL's top-left origin to pixels with the origin at the bottom left,
 * using the window and drawable sizes kept here, so those must follow each resize. Handle returns
 * true for events it has dealt with, including ones it deliberately drops, and false for those the
 * app loop should still see.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

// Until SetWindowMetrics is called, window and pixel sizes are taken as equal, so mouse positions
// are flipped but not scaled. The Input is held by reference and must outlive this object.
SdlInput::SdlInput(Input& input) : input_(input) {
    pixelSize_ = input.screenSize();
    windowSize_ = pixelSize_;
}

// Stops SDL from reporting a touch a second time as a mouse event, and the reverse. Handle filters
// such duplicates by device id as well.
void SdlInput::DisableTouchMouseEmulation() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInput::SetWindowMetrics(IVec2 windowSize, IVec2 pixelSize) {
    // At least 1 on each axis, because FromWindow divides by the window size and a window may
    // report 0.
    windowSize_ = glm::max(windowSize, IVec2(1));
    pixelSize_ = glm::max(pixelSize, IVec2(1));
    input_.SetScreenSize(pixelSize_);
}

void SdlInput::SetWindowMetrics(SDL_Window* window) {
    IVec2 size{0};
    IVec2 pixels{0};
    // On high-density displays these differ: the window size is in the units of mouse events, the
    // drawable size in real pixels.
    SDL_GetWindowSize(window, &size.x, &size.y);
    SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    if (pixels.x <= 0 || pixels.y <= 0) {
        pixels = size;  // not a GL window
    }
    SetWindowMetrics(size, pixels);
}

// Touch positions arrive as fractions of the window. On 1920 x 1080 pixels, (0.25, 0.25) becomes
// (480, 810).
Vec2 SdlInput::FromNormalised(float x, float y) const {
    return {x * static_cast<float>(pixelSize_.x), (1.f - y) * static_cast<float>(pixelSize_.y)};
}

// With an 800 x 600 window over 1600 x 1200 pixels the scale is 2, so (100, 150) becomes (200,
// 1200 - 300) = (200, 900).
Vec2 SdlInput::FromWindow(int x, int y) const {
    const Vec2 scale = Vec2(pixelSize_) / Vec2(windowSize_);
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(pixelSize_.y) - static_cast<float>(y) * scale.y};
}

namespace {
// Returns false and leaves out untouched for other buttons, such as the side buttons of a mouse.
bool ToButton(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            out = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}
}  // namespace

bool SdlInput::Handle(const SDL_Event& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) {
                return true;  // SDL's mouse-to-touch emulation; the mouse is handled itself
            }
            const T type = event.type == SDL_FINGERDOWN ? T::PointerDown
                           : event.type == SDL_FINGERUP ? T::PointerUp
                                                        : T::PointerMove;
            input_.Enqueue(InputEvent::Pointer(
                type, PointerSource::Touch, static_cast<std::int64_t>(f.fingerId), FromNormalised(f.x, f.y)));
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            MouseButton button{};
            // Touch-generated clicks and unmapped buttons are swallowed: nothing is queued, yet
            // the event counts as handled.
            if (b.which == SDL_TOUCH_MOUSEID || !ToButton(b.button, button)) {
                return true;
            }
            input_.Enqueue(InputEvent::Mouse(event.type == SDL_MOUSEBUTTONDOWN ? T::MouseDown : T::MouseUp,
                                             button, FromWindow(b.x, b.y)));
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which != SDL_TOUCH_MOUSEID) {
                // A move concerns no particular button; Left just fills the parameter.
                input_.Enqueue(InputEvent::Mouse(T::MouseMove, MouseButton::Left, FromWindow(m.x, m.y)));
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_KeyboardEvent& k = event.key;
            const Key key = KeyFromScancode(k.keysym.scancode);
            // Auto-repeat is dropped, so holding a key queues a single KeyDown.
            if (key != Key::None && k.repeat == 0) {
                input_.Enqueue(InputEvent::KeyEvent(event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp, key));
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input_.Enqueue(InputEvent::TextEvent(event.text.text));
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Without focus the window may miss the matching key-up and button-up events, so a
                // release is queued in their place.
                input_.Enqueue(InputEvent::Release());
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The lookup gives null if the window has been destroyed since the event was
                // queued.
                if (SDL_Window* w = SDL_GetWindowFromID(event.window.windowID)) {
                    SetWindowMetrics(w);
                }
            }
            return false;  // the app loop also wants window events
        default:
            return false;
    }
}

// Scancodes name physical key positions, so the result does not depend on the keyboard layout. The
// range cases need Key to list A to Z, Digit1 to Digit9 and F1 to F12 consecutively and in SDL's
// order: SDL_SCANCODE_D is A + 3 and so gives Key::A + 3.
Key SdlInput::KeyFromScancode(int scancode) {
    const auto sc = static_cast<SDL_Scancode>(scancode);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    }
    // SDL orders the digit row 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    }
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        // The keypad's Enter is reported as Return, so the two cannot be told apart later.
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        // The code SDL reports for Android's back button.
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            // Handle ignores keys that end up here.
            return Key::None;
    }
}

}  // namespace engine
