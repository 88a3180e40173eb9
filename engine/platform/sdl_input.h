// SdlInput: SDL's input events translated into Input's queue.
//
//   SdlInput::DisableTouchMouseEmulation();   // before SDL_Init
//   SdlInput sdlInput(world.Get<Input>());
//   sdlInput.SetWindowMetrics(window);        // and again on resize (handled for you)
//   while (SDL_PollEvent(&e)) { if (!sdlInput.Handle(e)) { ...other events... } }
//
// Fingers come in normalised to the window and are scaled to its drawable size in
// pixels, with y flipped so the origin is the bottom-left corner. Mouse coordinates are
// in window units and are scaled the same way; the left button makes the mouse finger 0.
// SDL's own touch-to-mouse and mouse-to-touch emulation is turned off (and its
// emulated events are ignored should they still arrive) so a tap never counts twice.
#pragma once

#include "engine/input/key.h"
#include "engine/math/types.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Input;

class SdlInput {
  public:
    explicit SdlInput(Input& input);

    // Sets SDL_HINT_TOUCH_MOUSE_EVENTS and SDL_HINT_MOUSE_TOUCH_EVENTS to "0".
    static void DisableTouchMouseEmulation();

    // windowSize in SDL's window units (mouse coordinates), pixelSize of the drawable.
    // Also sets Input::screenSize.
    void SetWindowMetrics(IVec2 windowSize, IVec2 pixelSize);
    void SetWindowMetrics(SDL_Window* window);

    // Queues the input an event carries. Returns true when the event was only input
    // (fingers, mouse, keys, text). Window events return false so the app loop sees them
    // too; a focus loss also releases every finger, key and button held.
    bool Handle(const SDL_Event& event);

    // The key at an SDL scancode; Key::None for keys the engine does not name.
    static Key KeyFromScancode(int scancode);

  private:
    Vec2 FromNormalised(float x, float y) const;
    Vec2 FromWindow(int x, int y) const;

    Input& input_;
    IVec2 windowSize_{540, 960};
    IVec2 pixelSize_{540, 960};
};

}  // namespace engine
