// SdlTextEntry: text entry for the canvas's input fields, through SDL's text input.
//
//   SdlTextEntry textEntry(window.sdlWindow());
//   world.Get<CanvasSystem>().SetTextEntryPlatform(&textEntry);
//
// SDL turns text input on at start-up on desktops; this turns it off again so typing
// only reaches the game (and an input method only pops up) while a field is being
// edited. StartTextInput tells SDL where the field is, so an input method's candidate
// window or a phone's on-screen keyboard keeps clear of it, and on platforms with a
// screen keyboard that keyboard shows. Committed text arrives as SDL_TEXTINPUT through
// SdlInput; the text an input method is still composing (SDL_TEXTEDITING) is watched
// here and offered as composition(), so the field can show it before it is committed.
#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/text_entry_platform.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlTextEntry final : public TextEntryPlatform {
  public:
    // `window` (optional) converts field areas from pixels to window units; needs SDL's
    // video subsystem.
    explicit SdlTextEntry(SDL_Window* window = nullptr);
    ~SdlTextEntry() override;
    SdlTextEntry(const SdlTextEntry&) = delete;
    SdlTextEntry& operator=(const SdlTextEntry&) = delete;

    void StartTextInput(const Rect& screenArea) override;
    void StopTextInput() override;
    std::string_view composition() const override { return composition_; }

    bool active() const;
    // Whether the platform has an on-screen keyboard and it is showing.
    bool screenKeyboardShown() const;

    // The area in window units with the origin at the top left, as SDL wants it.
    static Rect ToWindowArea(const Rect& pixelArea, IVec2 windowSize, IVec2 pixelSize);

  private:
    static int Watch(void* self, SDL_Event* event);

    SDL_Window* window_;
    std::string composition_;
    bool editing_ = false;
};

}  // namespace engine
