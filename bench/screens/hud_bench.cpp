// The HUD's own cost per frame in play: the canvas layout pass and draw list of the whole
// UI (home screen hidden, HUD shown, fonts loaded so every text is laid out), and the
// steering step with a finger held on the wheel. Each iteration is one frame's worth.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/game_content.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/platform/platform.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/hud/game_panel.h"

namespace {

using Zorvan::Scene::MainScene::UI::GamePanel;
using Zorvan::Scene::MainScene::UI::MainSceneUIManager;
constexpr float kFrame = 1.f / 60.f;

struct HudWorld {
    Zorvan::Content::GameContent content;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    GamePanel* hud = nullptr;

    HudWorld() {
        engine::Log::SetConsoleEnabled(false);
        content = Zorvan::Content::LoadGameContent("assets");
        world->Get<engine::Platform>().dataFolder =
            std::filesystem::temp_directory_path() / "zorvan-hud-bench";
        world->Get<engine::CanvasSystem>().LoadFonts("assets/fonts");
        Zorvan::Content::RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
        Frames(60);
        engine::PressButtonByName(*world, "PlayBtn");
        Frames(120);
        hud = &world->FindObjectOfType<MainSceneUIManager>()->GetPanel<GamePanel>();
        // A finger held on the right of the wheel.
        world->Get<engine::SyntheticInput>().Press(0, hud->steering().m_wheelPos + engine::Vec2(80.f, 0.f));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kFrame);
        }
    }
};

HudWorld& World() {
    static HudWorld w;
    return w;
}

void BM_HudLayoutAndDrawList(benchmark::State& state) {
    HudWorld& w = World();
    engine::CanvasSystem& ui = w.world->Get<engine::CanvasSystem>();
    std::size_t quads = 0;
    for (auto _ : state) {
        quads = ui.BuildDrawList().quads.size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["hudShown"] =
        w.world->FindObjectOfType<MainSceneUIManager>()->currentPanel() == w.hud ? 1 : 0;
}
BENCHMARK(BM_HudLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_HudSteeringStep(benchmark::State& state) {
    HudWorld& w = World();
    const engine::IVec2 screen = w.world->Get<engine::Input>().screenSize();
    for (auto _ : state) {
        w.hud->steering().Run(kFrame, screen);
    }
}
BENCHMARK(BM_HudSteeringStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
