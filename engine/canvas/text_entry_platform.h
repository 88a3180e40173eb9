// The platform seam of text entry: shows and hides the on-screen keyboard (or starts
// and stops the desktop's text input) for an input field being edited.
//
// The canvas never talks to SDL: engine/platform implements this interface (with
// SDL_StartTextInput, SDL_SetTextInputRect and SDL_StopTextInput) and hands it to
// CanvasSystem::SetTextEntryPlatform. Typed text and keys still arrive through Input.
#pragma once

#include <string_view>

#include "engine/math/rect.h"

namespace engine {

class TextEntryPlatform {
  public:
    virtual ~TextEntryPlatform() = default;
    // `screenArea` is the field in screen pixels (origin bottom-left), so a keyboard can
    // avoid covering it.
    virtual void StartTextInput(const Rect& screenArea) = 0;
    virtual void StopTextInput() = 0;
    // Text an input method is still composing (not yet typed); shown after the field's
    // text while editing.
    virtual std::string_view composition() const { return {}; }
};

}  // namespace engine
