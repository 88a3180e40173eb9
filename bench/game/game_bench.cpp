// Simulation CPU per frame on the longest shipped level: the whole game world (physics
// and every component, no rendering) with the autopilot driving, against the floor of the
// same level's bodies stepped in a bare Bullet world with nothing else around them
// (bench/support/bare_level.h). bench_frame measures the same with rendering, side by side.
//
// Each benchmark times every frame (or step) on its own and reports the median and the
// 99th percentile in microseconds; a run that ends restarts the level outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/support/bare_level.h"
#include "content/autopilot/autopilot.h"
#include "content/game_content.h"
#include "content/levels/centerline.h"
#include "content/levels/level_parser.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "game/game_manager.h"
#include "game/level/level.h"

namespace {

using Zorvan::Content::GameContent;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.f / 60.f;

// Benchmarks run from the build folder, beside the copied assets.
const GameContent& Content() {
    static const GameContent content = [] {
        engine::Log::SetConsoleEnabled(false);
        return Zorvan::Content::LoadGameContent("assets");
    }();
    return content;
}

int LongestLevel() {
    const GameContent& content = Content();
    int longest = 0;
    float length = 0.f;
    for (std::size_t i = 0; i < content.assets->gameLevelFiles.size(); ++i) {
        const std::string& file = content.assets->gameLevelFiles[i];
        const auto desc = Zorvan::Content::LoadLevelFile(std::filesystem::path("assets") / file, file);
        const float l = Zorvan::Content::Centerline(desc.path).length();
        if (l > length) {
            length = l;
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

void Report(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) {
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// The game as the executable runs it under --autoplay, on one level.
struct GameSession {
    GameContent content = Content();
    std::filesystem::path data = std::filesystem::temp_directory_path() / "zorvan-bench-game";
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    // Ahead of the world's physics, so it sees each step before it happens.
    std::unique_ptr<bench::StepRecorder> recorder = std::make_unique<bench::StepRecorder>(*world);
    engine::Ref<Zorvan::Content::Autopilot> pilot;

    explicit GameSession(int level) {
        std::filesystem::create_directories(data);
        world->Get<engine::Platform>().dataFolder = data;
        Zorvan::Content::RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
        Zorvan::Content::AutopilotOptions options;
        options.firstLevel = level;
        options.levelCount = 1;
        pilot = &Zorvan::Content::StartAutopilot(*world, options);
        // Until the car drives: loading and the start are not what is measured.
        for (int i = 0; i < 600 && !InGame(); ++i) {
            world->RunFrame(kFrame);
        }
    }
    static bool InGame() {
        const Zorvan::GameManager* m = Zorvan::GameManager::Instance();
        return m != nullptr && m->gameState() == Zorvan::GameManager::GameState::InGame;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    const int level = LongestLevel();
    auto session = std::make_unique<GameSession>(level);
    std::vector<double> micros;
    for (auto _ : state) {
        if (!GameSession::InGame()) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<GameSession>(level);
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        session->world->RunFrame(kFrame);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
    Report(state, std::move(micros));
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Instantiating the longest level's template and its first physics step (the colliders
// enter the simulation there), then destroying it: the cost of a level load.
void BM_LevelInstantiate(benchmark::State& state) {
    const int level = LongestLevel();
    GameSession session(level);
    const engine::TemplateRef& level_template = Content().assets->gameLevels[static_cast<std::size_t>(level)];
    for (auto _ : state) {
        engine::Object& root = session.world->Instantiate(*level_template);
        session.world->RunFrame(kFrame);
        state.PauseTiming();
        session.world->Destroy(root);
        session.world->RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
}
BENCHMARK(BM_LevelInstantiate)->Unit(benchmark::kMillisecond);

// The floor: the same level's bodies in a bare Bullet world, stepped through a recorded
// run of the game (each body put where the game had it before the step), so every run
// of this benchmark meets the same contacts.
void BM_BareBulletStep(benchmark::State& state) {
    const int level = LongestLevel();
    GameSession game(level);
    const Zorvan::Level& played = *Zorvan::GameManager::Instance()->level();
    game.recorder->Track(played.object(), *played.player());
    bench::BareLevel bare(played.object(), game.recorder->bodies(), game.world->Get<engine::PhysicsWorld>());
    for (int i = 0; i < 1200 && GameSession::InGame(); ++i) {
        game.world->RunFrame(kFrame);
    }
    const std::vector<bench::StepRecord> steps = game.recorder->TakeSteps();
    if (steps.empty()) {
        state.SkipWithError("the game recorded no physics step");
        return;
    }
    const float seconds = game.world->time().fixedDeltaTime;
    std::size_t next = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        bare.Step(steps[next], seconds);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        next = (next + 1) % steps.size();
    }
    state.counters["recorded_steps"] = static_cast<double>(steps.size());
    state.SetLabel(Content().assets->gameLevelFiles[static_cast<std::size_t>(level)]);
    Report(state, std::move(micros));
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
