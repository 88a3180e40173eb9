/*
 * Connects text fields to SDL's text input. StartTextInput and StopTextInput switch SDL's input on
 * and off and mark whether an edit is running, while Watch, registered for the object's whole
 * life, stores uncommitted text only during an edit. Both calls clear that text, so leftovers from
 * one field never show up in the next.
 */
#include "engine/platform/sdl_text_entry.h"

#include <SDL.h>

#include <cmath>

namespace engine {

SdlTextEntry::SdlTextEntry(SDL_Window* window) : window_(window) {
    SDL_StopTextInput();
    // SDL keeps this raw pointer, so the destructor must remove the same callback and pointer pair
    // before the object goes away.
    SDL_AddEventWatch(&SdlTextEntry::Watch, this);
}

SdlTextEntry::~SdlTextEntry() {
    SDL_DelEventWatch(&SdlTextEntry::Watch, this);
    if (editing_) {
        SDL_StopTextInput();
    }
}

Rect SdlTextEntry::ToWindowArea(const Rect& pixelArea, IVec2 windowSize, IVec2 pixelSize) {
    const float sx =
        pixelSize.x > 0 ? static_cast<float>(windowSize.x) / static_cast<float>(pixelSize.x) : 1.f;
    const float sy =
        pixelSize.y > 0 ? static_cast<float>(windowSize.y) / static_cast<float>(pixelSize.y) : 1.f;
    // Flips the area's top edge from a bottom-left origin: with a 1080x1920 drawable in a 540x960
    // window, y 100 and height 50 give 1770 pixels, then 885 window units.
    const float top = static_cast<float>(pixelSize.y) - (pixelArea.y + pixelArea.height);
    return Rect{pixelArea.x * sx, top * sy, pixelArea.width * sx, pixelArea.height * sy};
}

void SdlTextEntry::StartTextInput(const Rect& screenArea) {
    composition_.clear();
    editing_ = true;
    if (window_ != nullptr && screenArea.width > 0.f && screenArea.height > 0.f) {
        IVec2 windowSize{0, 0};
        IVec2 pixelSize{0, 0};
        SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
        SDL_GL_GetDrawableSize(window_, &pixelSize.x, &pixelSize.y);
        const Rect area = ToWindowArea(screenArea, windowSize, pixelSize);
        SDL_Rect rect{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                      static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
        SDL_SetTextInputRect(&rect);
    }
    SDL_StartTextInput();
}

void SdlTextEntry::StopTextInput() {
    composition_.clear();
    editing_ = false;
    SDL_StopTextInput();
}

bool SdlTextEntry::active() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

bool SdlTextEntry::screenKeyboardShown() const {
    return window_ != nullptr && SDL_HasScreenKeyboardSupport() == SDL_TRUE &&
           SDL_IsScreenKeyboardShown(window_) == SDL_TRUE;
}

int SdlTextEntry::Watch(void* self, SDL_Event* event) {
    auto& entry = *static_cast<SdlTextEntry*>(self);
    // Events arriving outside an edit must not refill the composition that StopTextInput cleared.
    if (!entry.editing_) {
        return 0;
    }
    if (event->type == SDL_TEXTEDITING) {
        // SDL sends the whole composition each time it changes; empty when it ends.
        entry.composition_ = event->edit.text;
    } else if (event->type == SDL_TEXTINPUT) {
        entry.composition_.clear();
    }
    return 0;
}

}  // namespace engine
