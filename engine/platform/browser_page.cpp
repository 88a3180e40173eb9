#include "engine/platform/browser_page.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>
#endif

namespace engine {

void FlushPersistentStorage() {
#ifdef __EMSCRIPTEN__
    // The page's loader owns the IndexedDB mount; it coalesces flushes that overlap.
    EM_ASM({
        if (Module.flushPersistentStorage)
            Module.flushPersistentStorage();
    });
#endif
}

void PublishPageEvent([[maybe_unused]] const char* name) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.onPageEvent)
                Module.onPageEvent(UTF8ToString($0));
        },
        name);
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page when the browser's back action fires (history popstate): the
// game sees the same back key a phone's hardware button sends.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvan_browser_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        event.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&event);
    }
}
#endif
