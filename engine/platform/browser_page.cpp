#include "engine/platform/browser_page.h"

#include <algorithm>
#include <utility>

#include "engine/platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>

extern "C" {
// engine/platform/web/library_page.js
void zorvan_wait_next_frame();
int zorvan_page_holds_game();
}
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
double g_busySeconds = 0.0;
double g_lastWake = -1.0;  // milliseconds on the page's clock; < 0 until the first wait
SafeArea g_safeArea;
bool g_graphicsRestored = false;
}  // namespace
#endif

SafeArea PageSafeArea() {
#ifdef __EMSCRIPTEN__
    return g_safeArea;
#else
    return {};
#endif
}

void FlushPersistentStorage() {
#ifdef __EMSCRIPTEN__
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

void PublishPageValue([[maybe_unused]] const char* name, [[maybe_unused]] double value) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.onPageValue)
                Module.onPageValue(UTF8ToString($0), $1);
        },
        name, value);
#endif
}

bool BrowserPacesFrames() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void WaitForBrowserFrame() {
#ifdef __EMSCRIPTEN__
    const double now = emscripten_get_now();
    if (g_lastWake >= 0.0) {
        g_busySeconds += (now - g_lastWake) / 1000.0;
    }
    zorvan_wait_next_frame();
    g_lastWake = emscripten_get_now();
#endif
}

bool PageHoldsGame() {
#ifdef __EMSCRIPTEN__
    return zorvan_page_holds_game() != 0;
#else
    return false;
#endif
}

bool TakeGraphicsRestored() {
#ifdef __EMSCRIPTEN__
    return std::exchange(g_graphicsRestored, false);
#else
    return false;
#endif
}

double BrowserBusySeconds() {
#ifdef __EMSCRIPTEN__
    return g_busySeconds;
#else
    return 0.0;
#endif
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
// Called by the page with the screen's safe-area insets as shares of its size, at start
// and whenever the page's shape changes. Shares outside 0 to 0.45 are clamped.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvan_set_safe_area(float top, float right, float bottom, float left) {
    const auto share = [](float v) { return std::clamp(v, 0.f, 0.45f); };
    engine::g_safeArea = {true, share(top), share(right), share(bottom), share(left)};
}

// Called by the page when the browser restored the canvas's lost WebGL context; the
// device's objects are made again at the start of the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void zorvan_graphics_restored() {
    engine::g_graphicsRestored = true;
}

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
