// The shop's cost on the CPU, at 540x960 without a GPU: opening it (its show builds the
// page's item buttons and the preview of the tab) and one frame with it on screen (the
// turning preview, the item buttons' layout with every text set in the game's fonts,
// and the renderer's whole frame on a null device: the preview camera's pass into its
// texture, the main camera and the canvas draw list).
//
// Each benchmark times every opening (or frame) on its own and reports the median and
// the 99th percentile in microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/application_manager.h"
#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/item_art.h"
#include "content/screens/shop_screen.h"
#include "engine/audio/audio_mixer.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_render_link.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/render/render_host.h"
#include "ui/ui_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Zorvan::Scene::MainScene::UI::ShopPanel;

constexpr float kFrame = 1.f / 60.f;

struct BenchUIManager : Zorvan::UI::AUIManager {};

// The application object over the shipped catalog, a 540x960 canvas and the shop, drawn
// on a null device or, given a window, on its GL context.
struct ShopWorld {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "zorvan-shop-bench";
    engine::AudioMixer mixer;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::RenderHost> host;
    std::shared_ptr<Zorvan::GameAssets> assets = Zorvan::LoadGameAssets("assets/catalog.json");
    ShopPanel* shop = nullptr;
    BenchUIManager* ui = nullptr;

    explicit ShopWorld(std::unique_ptr<engine::Window> gl = nullptr) : window(std::move(gl)) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        world->Get<engine::Platform>().dataFolder = folder;
        Zorvan::Content::Art::InstallArt(*world);
        host = window ? std::make_unique<engine::RenderHost>(*world, *window)
                      : std::make_unique<engine::RenderHost>(*world, engine::IVec2{540, 960});
        world->Get<engine::CanvasSystem>().LoadFonts("assets/fonts");
        world->Get<engine::CanvasRenderLink>();
        assets->audioMixer = &mixer;
        engine::Template app{"ApplicationManager", [&](engine::Object& o) {
                                 auto& manager = o.AddComponent<Zorvan::ApplicationManager>();
                                 manager.m_gameConfig = Zorvan::LoadGameConfig("assets/config.json");
                                 manager.m_gameAssets = assets;
                                 manager.m_gameDatas = std::make_shared<Zorvan::GameDatas>();
                             }};
        world->Instantiate(app);
        Frames(3);
        Zorvan::Content::Art::InstallItemArt(*world, *assets);
        world->Get<engine::Input>().SetScreenSize({540, 960});
        engine::Template screen{"UI", [this](engine::Object& root) {
                                    engine::RectTransform& rt = engine::RequireRectTransform(root);
                                    root.AddComponent<engine::Canvas>();
                                    root.AddComponent<engine::CanvasScaler>();
                                    ui = &root.AddComponent<BenchUIManager>();
                                    shop = &Zorvan::Content::Screens::BuildShopScreen(rt);
                                    ui->m_panels = {shop};
                                }};
        world->Instantiate(screen);
        world->Get<engine::CanvasSystem>().sprites();  // the atlas with the item icons, once
        Frames(2);
    }
    ~ShopWorld() {
        host.reset();
        world.reset();
        std::filesystem::remove_all(folder);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void Frame() {
        world->RunFrame(kFrame);
        if (window) {
            window->SwapBuffers();
        }
    }
};

void Report(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_OpenShop(benchmark::State& state) {
    ShopWorld w;
    std::vector<double> us;
    int tab = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.ui->OpenPanel<ShopPanel>(0.f, true);
        w.world->RunFrame(kFrame);  // the show builds the page in its first step
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        w.shop->OnClickTabBtn(tab = (tab + 1) % 3);  // the next opening shows another tab
        w.shop->HidePanel(0.f, true);
        w.Frames(2);
        state.ResumeTiming();
    }
    Report(state, us);
}
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMicrosecond)->Iterations(60);

void RunShopFrames(benchmark::State& state, ShopWorld& w) {
    w.ui->OpenPanel<ShopPanel>();
    w.Frames(60);
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = Clock::now();
        w.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Report(state, us);
}

void BM_ShopFrame(benchmark::State& state) {
    ShopWorld w;
    RunShopFrames(state, w);
}
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same frame drawn by Mesa's software renderer on an offscreen context: its CPU time
// is the main thread's; the rasteriser's own threads are in the wall time.
void BM_ShopFrameOffscreenGL(benchmark::State& state) {
    std::unique_ptr<engine::Window> window;
    try {
        window = engine::Window::Open({.width = 540, .height = 960, .headless = true});
    } catch (const engine::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    ShopWorld w(std::move(window));
    RunShopFrames(state, w);
}
BENCHMARK(BM_ShopFrameOffscreenGL)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
