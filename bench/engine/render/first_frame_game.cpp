// The game's side of the start-up benchmark. Like the game, it presents a first frame as
// soon as its window and renderer exist (the loading screen's frame: a camera clearing to
// the loading colour through the whole engine path: world frame, render system,
// renderer), then builds a level-like scene with the art and presents its first frame.
// Prints the monotonic clock (nanoseconds) after each of the two frames, one per line.
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/showcase_scene.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/render_host.h"

namespace {

void Stamp() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    engine::WindowConfig config;
    config.headless = true;
    std::unique_ptr<engine::Window> window = engine::Window::open(config);
    {
        engine::World world;
        engine::RenderHost host(world, *window);
        engine::Image pixel;

        engine::Object& loading = world.CreateObject("Loading Camera");
        auto& camera = loading.AddComponent<engine::CameraComponent>();
        camera.clearFlags = engine::ClearFlags::SolidColor;
        camera.backgroundColor = engine::Color::Hex(0x3D8BEA);
        world.RunFrame(1.f / 60.f);
        window->swapBuffers();
        host.device().readPixels({}, {0, 0, 1, 1}, pixel);  // the frame is finished
        Stamp();

        world.Destroy(loading);
        Zorvan::ThemeProfile theme;
        const std::shared_ptr<Zorvan::GameAssets> assets = Zorvan::LoadGameAssets("assets/catalog.json");
        for (const auto& p : assets->themes) {
            if (p->name == "day") {
                theme = *p;
            }
        }
        Zorvan::Content::Art::BuildShowcase(world, theme);
        world.RunFrame(1.f / 60.f);
        window->swapBuffers();
        host.device().readPixels({}, {0, 0, 1, 1}, pixel);
        Stamp();
    }
    return 0;
}
