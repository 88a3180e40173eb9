// The game's side of the start-up benchmark: the engine's headless window, the render
// host and a level-like scene built with the art, one frame run, drawn and presented.
// Prints the monotonic clock (nanoseconds) right after that first frame, then exits.
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/showcase_scene.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/device.h"
#include "engine/render/render_host.h"

int main(int /*argc*/, char** /*argv*/) {
    engine::WindowConfig config;
    config.headless = true;
    std::unique_ptr<engine::Window> window = engine::Window::open(config);
    {
        engine::World world;
        engine::RenderHost host(world, *window);
        Zorvan::ThemeProfile theme;
        for (const auto& p : Zorvan::LoadGameAssets("assets/catalog.json")->themes) {
            if (p->name == "day") {
                theme = *p;
            }
        }
        Zorvan::Content::Art::BuildShowcase(world, theme);
        world.RunFrame(1.f / 60.f);
        window->swapBuffers();
        engine::Image pixel;
        host.device().readPixels({}, {0, 0, 1, 1}, pixel);  // the frame is finished
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
    }
    return 0;
}
