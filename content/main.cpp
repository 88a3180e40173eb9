#include "content/game_runner.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

int main(int argc, char** argv) {
    const int code = Zorvan::Content::RunGame(std::vector<std::string>(argv + 1, argv + argc));
#ifdef __EMSCRIPTEN__
    // In the browser the run is resumed from the page's event loop, so the runtime
    // must be shut down explicitly for the page to see the exit and its report.
    emscripten_force_exit(code);
#endif
    return code;
}
