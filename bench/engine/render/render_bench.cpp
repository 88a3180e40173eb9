// Frame cost of the renderer on this machine's software GL (llvmpipe scales with the
// visible cores, so the core count is part of the report), the renderer's own CPU cost
// on the null device, and the cost of bringing up a context.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "content/model/road_strip.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/null_device.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"

// After the engine headers, which set GLM up the way the engine uses it.
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// A level-like scene: a road, ~150 props in a few materials, a car, sky, fog, outline
// and post-processing, as the game camera sees it.
struct Scene {
    // The materials look their shaders up here and each benchmark builds its Renderer on the same
    // library, so both sides work from one set of shaders.
    ShaderLibrary library;
    // Filled once by the constructor and then rendered over and over, so the timed loops pay for
    // rendering and not for building the scene.
    RenderFrame frame;
    // In the constructor `meshes.` means this vector while `meshes::` still means the builders'
    // namespace, because name lookup before `::` ignores variables.
    std::vector<MeshHandle> meshes;

    Scene(Device& device, glm::ivec2 size, RenderTargetHandle target) {
        // Each call makes a separate Material, so the colour set on the glass leaves the lit one
        // alone. Items share a material by holding the same pointer.
        auto material = [&](std::string_view shader) {
            return std::make_shared<Material>(library.find(shader));
        };
        auto lit = material(shader_names::kLit);
        auto glass = material(shader_names::kUnlitTransparent);
        glass->SetColor("_Color", {1, 1, 1, 0.5f});
        // Uploads a mesh once and hands back its handle; the loops below reuse that handle for
        // many items instead of creating the mesh again.
        auto mesh = [&](const MeshData& data) {
            meshes.push_back(device.CreateMesh(data));
            return meshes.back();
        };
        Zorvan::Content::RoadStripDesc road;
        // Thirteen points, 15 apart, take the road from z = 0 to z = 180 while the sine swings it
        // up to 12 to either side: i = 4 gives x of about 12 at z = 60.
        for (int i = 0; i <= 12; ++i) {
            road.points.push_back(
                {{std::sin(i * 0.4f) * 12.0f, 0.0f, i * 15.0f}, 8.0f, std::sin(i * 0.4f) * 8.0f});
        }
        const MeshHandle roadMesh = mesh(Zorvan::Content::BuildRoadStrip(road).mesh);
        const MeshHandle crate = mesh(meshes::box({1, 1, 1}, {0.8f, 0.6f, 0.3f, 1}));
        const MeshHandle tree = mesh(meshes::sphere(1.2f, 1, {0.3f, 0.75f, 0.3f, 1}));
        const MeshHandle trunk = mesh(meshes::cylinder(0.25f, 2.0f, 8, {0.5f, 0.35f, 0.2f, 1}));
        const MeshHandle body =
            mesh(meshes::roundedBox({1.8f, 0.8f, 3.6f}, 0.25f, 4, {0.9f, 0.2f, 0.25f, 1}));
        const MeshHandle wheel = mesh(meshes::wheel());
        const MeshHandle ground = mesh(meshes::plane({400, 400}, 4, {0.45f, 0.7f, 0.35f, 1}));
        // `mat` is taken by value, so moving it into the item uses up only the local copy and the
        // caller can pass `lit` again.
        auto add = [&](MeshHandle m, std::shared_ptr<Material> mat, glm::mat4 world) {
            DrawItem item;
            item.mesh = m;
            item.material = std::move(mat);
            item.world = world;
            frame.items.push_back(item);
        };
        add(roadMesh, lit, glm::mat4(1.0f));
        add(ground, lit, glm::translate(glm::mat4(1.0f), {0, -0.5f, 80}));
        add(body, lit, glm::translate(glm::mat4(1.0f), {0, 0.75f, 5}));
        // The wheels sit 1.2 in front of and behind the body's centre at z = 5, hence 3.8 and 6.2.
        for (float x : {-0.95f, 0.95f}) {
            for (float z : {3.8f, 6.2f}) {
                add(wheel, lit, glm::translate(glm::mat4(1.0f), {x, 0.35f, z}));
            }
        }
        // Each of the 48 rows adds a trunk, a tree and a crate, 144 items; with the road, ground,
        // body and four wheels the frame holds 151. Rows alternate sides, from z = 10 to z = 198.
        for (int i = 0; i < 48; ++i) {
            const float z = 10.0f + i * 4.0f;
            const float side = i % 2 == 0 ? -9.0f : 9.0f;
            add(trunk, lit, glm::translate(glm::mat4(1.0f), {side, 0.5f, z}));
            add(tree, lit, glm::translate(glm::mat4(1.0f), {side, 2.2f, z}));
            // Every sixth row, eight in all, gets a transparent crate, so the frame mixes both
            // materials. Those rows are even, which puts all the glass at x = -5.4.
            add(crate, i % 6 == 0 ? glass : lit,
                glm::translate(glm::mat4(1.0f), {side * 0.6f, 0.5f, z + 2.0f}));
        }
        Camera camera;
        camera.position = {0, 4.5f, -4};
        // A positive turn about X tips +Z towards -Y, that is, down towards the road, which runs
        // along +Z.
        camera.rotation = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
        camera.target = target;
        camera.depthTexture = true;
        camera.postProcessing = true;
        camera.imageEffects.push_back(material(shader_names::kOutlineDepth));
        // The frame keeps a copy, so the camera must be complete by now; later changes have to go
        // through `frame.cameras`, as BM_FrameOnSoftwareGl does.
        frame.cameras.push_back(camera);
        frame.settings.skybox = material(shader_names::kSkyboxGradient);
        frame.settings.postProcess = material(shader_names::kPostProcess);
        frame.settings.fog = true;
        frame.settings.fogColor = {0.78f, 0.89f, 0.98f, 1};
        frame.settings.fogStart = 30;
        frame.settings.fogEnd = 150;
        Light sun;
        sun.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
        frame.lights.push_back(sun);
        frame.overlay.push_back(OverlayQuad::rect({20, 20}, {300, 120}, {1, 1, 1, 0.8f}));
        (void)size;
    }
};

std::unique_ptr<Window> openHeadless() {
    WindowConfig config;
    config.headless = true;
    return Window::Open(config);
}

// Times one Render plus a one-pixel read-back. The window, device, scene and warm-up come before
// the loop and stay out of the figure.
void BM_FrameOnSoftwareGl(benchmark::State& state) {
    const glm::ivec2 size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    const bool effects = state.range(2) != 0;
    std::unique_ptr<Window> window = openHeadless();
    {
        // The window is declared outside this block, so the device and all that is built on it are
        // destroyed while the window still exists.
        GlDevice device(window->gl().profile());
        // The camera draws into this target, so the arguments set the resolution, not the window;
        // 1080 x 1920 has four times the pixels of 540 x 960.
        const RenderTargetHandle target = device.CreateRenderTarget({size.x, size.y, true});
        Scene scene(device, size, target);
        if (!effects) {
            Camera& camera = scene.frame.cameras.front();
            camera.imageEffects.clear();
            camera.postProcessing = false;
            camera.depthTexture = false;
        }
        Renderer renderer(device, scene.library);
        renderer.WarmUp();
        Image pixel;
        FrameStats stats;
        for (auto _ : state) {
            stats = renderer.Render(scene.frame, window->drawableSize());
            // Reading one pixel waits for the software rasteriser to finish the frame.
            device.ReadPixels(target, {0, 0, 1, 1}, pixel);
        }
        // These are the last iteration's stats; the scene is the same in each one.
        state.counters["draw_calls"] = static_cast<double>(stats.drawCalls);
        state.counters["items"] = static_cast<double>(scene.frame.items.size());
        state.SetLabel(std::string(window->gl().rendererString()) + ", " + std::string(device.name()));
    }
}
// Arguments: width, height, and whether the outline and post-processing passes run.
BENCHMARK(BM_FrameOnSoftwareGl)
    ->ArgNames({"w", "h", "effects"})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Renders the same scene, effects included, with no rasteriser behind it, which leaves the
// renderer's own CPU work.
void BM_FrameOnNullDevice(benchmark::State& state) {
    NullDevice device;
    const RenderTargetHandle target = device.CreateRenderTarget({540, 960, true});
    Scene scene(device, {540, 960}, target);
    Renderer renderer(device, scene.library);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.Render(scene.frame, {540, 960}));
    }
    state.counters["items"] = static_cast<double>(scene.frame.items.size());
}
BENCHMARK(BM_FrameOnNullDevice)->Unit(benchmark::kMicrosecond);

// Window and device are created and destroyed inside the loop, so each iteration pays for teardown
// as well as start-up.
void BM_CreateContextAndClear(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<Window> window = openHeadless();
        GlDevice device(window->gl().profile());
        PassDesc pass;
        pass.viewport = {0, 0, 540, 960};
        pass.clearColor = true;
        device.BeginPass(pass);
        Image pixel;
        // The read-back makes the iteration wait until the clear has really been carried out.
        device.ReadPixels({}, {0, 0, 1, 1}, pixel);
    }
}
// Real time is used because llvmpipe rasterises on worker threads, whose work the main thread's
// CPU time would miss.
BENCHMARK(BM_CreateContextAndClear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace engine

// Written out instead of BENCHMARK_MAIN so that the video driver is chosen before a benchmark
// opens a window. The final 0 lets an SDL_VIDEODRIVER already in the environment win.
int main(int argc, char** argv) {
    // Software GL needs no display: default to SDL's offscreen driver like the tests do.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::AddCustomContext("cores", std::to_string(std::thread::hardware_concurrency()));
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the library's own flags out of argv, so anything left over is a
    // mistyped option and ends the run before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
