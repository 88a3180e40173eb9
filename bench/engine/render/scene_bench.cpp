// The scene side of rendering on a level-like scene built with the game's art (the art
// showcase: road, car, pick-ups and ~40 pieces of batched decor, outline pass, themed
// sky and fog): frame time on this machine's software GL at two phone resolutions, the
// CPU cost of gathering and drawing on the null device, and draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/showcase_scene.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/device.h"
#include "engine/render/null_device.h"
#include "engine/render/render_host.h"
#include "engine/render/render_system.h"

namespace {

using Zorvan::Content::Art::BuildShowcase;

const Zorvan::ThemeProfile& DayTheme() {
    static const Zorvan::ThemeProfile theme = [] {
        Zorvan::ThemeProfile t;
        const std::shared_ptr<Zorvan::GameAssets> assets = Zorvan::LoadGameAssets("assets/catalog.json");
        for (const auto& p : assets->themes) {
            if (p->name == "day") {
                t = *p;
            }
        }
        return t;
    }();
    return theme;
}

void Report(benchmark::State& state, engine::World& world) {
    const engine::FrameStats& stats = world.Get<engine::RenderSystem>().lastStats();
    state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["items"] = static_cast<double>(stats.visibleItems);
    const engine::FrameProfile& profile = world.profile();
    if (profile.frames > 0) {
        state.counters["render_phase_ms"] =
            profile.seconds[engine::FrameProfile::Render] * 1000.0 / static_cast<double>(profile.frames);
        state.counters["layout_phase_ms"] =
            profile.seconds[engine::FrameProfile::Layout] * 1000.0 / static_cast<double>(profile.frames);
    }
}

// A whole frame of the world (game hooks, view bridge, gather, draw) on software GL.
void BM_ShowcaseOnSoftwareGl(benchmark::State& state) {
    engine::WindowConfig config;
    config.headless = true;
    config.width = static_cast<int>(state.range(0));
    config.height = static_cast<int>(state.range(1));
    config.highDpi = false;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config);
    {
        engine::World world;
        engine::RenderHost host(world, *window);
        BuildShowcase(world, DayTheme());
        for (int i = 0; i < 3; ++i) {  // batch the decor, compile the shaders, upload
            world.RunFrame(1.f / 60.f);
        }
        world.profile().enabled = true;
        engine::Image pixel;
        for (auto _ : state) {
            world.RunFrame(1.f / 60.f);
            // Reading one pixel waits for the software rasteriser to finish the frame.
            host.device().ReadPixels({}, {0, 0, 1, 1}, pixel);
            window->SwapBuffers();
        }
        Report(state, world);
        state.SetLabel(window->gl().rendererString());
    }
}
BENCHMARK(BM_ShowcaseOnSoftwareGl)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same frame on the null device: what the engine itself costs the CPU.
void BM_ShowcaseOnNullDevice(benchmark::State& state) {
    engine::NullDevice device;
    engine::World world;
    world.Get<engine::RenderSystem>().AttachDevice(device);
    BuildShowcase(world, DayTheme(), {.decorCount = 40, .batchDecor = state.range(0) != 0});
    for (int i = 0; i < 3; ++i) {
        world.RunFrame(1.f / 60.f);
    }
    world.profile().enabled = true;
    for (auto _ : state) {
        world.RunFrame(1.f / 60.f);
    }
    Report(state, world);
    world.Get<engine::RenderSystem>().DetachDevice();
}
BENCHMARK(BM_ShowcaseOnNullDevice)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Gathering alone: components into a RenderFrame, without drawing.
void BM_GatherShowcase(benchmark::State& state) {
    engine::NullDevice device;
    engine::World world;
    auto& render = world.Get<engine::RenderSystem>();
    render.AttachDevice(device);
    BuildShowcase(world, DayTheme());
    for (int i = 0; i < 3; ++i) {
        world.RunFrame(1.f / 60.f);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(render.Gather().items.size());
    }
    render.DetachDevice();
}
BENCHMARK(BM_GatherShowcase)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
