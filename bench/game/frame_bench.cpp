// The game's level frame and its two floors, side by side in one process and one run.
//
// The game runs as the executable does (the art, the render host on a 540x960 offscreen
// GL context, the canvas and every screen) with the screen pilot playing the longest
// level on the fixed 1/60 s clock and seed 1. After each of its frames, in the same loop:
//   - the bare-Bullet floor steps the same level's bodies in a plain btDiscreteDynamicsWorld
//     as many times as the game stepped, each body put where the game had it before the
//     step, with the wheels' sphere tests (bench/support/bare_level.h);
//   - the bare-GL floor issues that same frame's draws, uploads and state changes with
//     trivial shaders (bench/support/gl_capture.h) and presents.
// Both the game's frame and the GL floor end with a swap and glFinish, so a frame's work
// is finished inside its own measure. Per frame in play it prints, as median and 99th
// percentile: the simulation's thread CPU (all but the render stage) against the Bullet
// floor's; the render's thread CPU, its process CPU (with the rasteriser's threads) and
// its wall time against the GL floor's; and the ratios of the medians.
//
//   bench_frame [--frames N] [--level K] [--stretch N] [--low-end] [--json PATH] [--screenshot PREFIX]
// N: frames in play to measure (default 1500, fewer if the level ends first); K: the
// level's index (default the longest); S: the level's course laid S times end to end
// (bench/support/stretched_level.h), for the cost's growth with length; PREFIX-game.png and PREFIX-floor.png:
// the 60th frame in play as the game and as the GL floor drew it. Run from the build folder (the assets
// beside it).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/bare_level.h"
#include "bench/support/gl_capture.h"
#include "bench/support/stretched_level.h"
#include "content/autopilot/screen_pilot.h"
#include "content/game_content.h"
#include "content/game_runner.h"
#include "content/levels/centerline.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_parser.h"
#include "content/scenes/init_scene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/persistent_folder.h"
#include "engine/platform/window.h"
#include "engine/render/render_host.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/game_manager.h"
#include "game/level/level.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Thread CPU, process CPU (every thread, the rasteriser's too) and wall time at a moment.
struct Mark {
    double thread = Seconds(CLOCK_THREAD_CPUTIME_ID);
    double process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    double wall = Seconds(CLOCK_MONOTONIC);
};

struct Span {
    double thread = 0.0, process = 0.0, wall = 0.0;  // microseconds
    static Span Between(const Mark& a, const Mark& b) {
        return {(b.thread - a.thread) * 1e6, (b.process - a.process) * 1e6, (b.wall - a.wall) * 1e6};
    }
    Span& operator+=(const Span& o) {
        thread += o.thread;
        process += o.process;
        wall += o.wall;
        return *this;
    }
};

struct Series {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Quantile(double q) const {
        if (values.empty()) {
            return 0.0;
        }
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5))];
    }
};

int LongestLevel(const Zorvan::Content::GameContent& content) {
    int longest = 0;
    float length = 0.f;
    for (std::size_t i = 0; i < content.assets->gameLevelFiles.size(); ++i) {
        const std::string& file = content.assets->gameLevelFiles[i];
        const auto desc = Zorvan::Content::LoadLevelFile(engine::AssetFolder() / file, file);
        if (const float l = Zorvan::Content::Centerline(desc.path).length(); l > length) {
            length = l;
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

bool InPlay() {
    const Zorvan::GameManager* game = Zorvan::GameManager::Instance();
    return game != nullptr && game->gameState() == Zorvan::GameManager::GameState::InGame && game->level() &&
           game->level()->player();
}

struct Options {
    int frames = 1500;
    std::optional<int> level;
    int stretch = 1;      // the level's course laid this many times end to end
    bool lowEnd = false;  // the low-end device tier's drawing quality
    std::optional<std::string> json;
    std::optional<std::string>
        screenshot;  // PREFIX: PREFIX-game.png and PREFIX-floor.png of one frame in play
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            o.frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--level" && hasValue) {
            o.level = std::atoi(argv[++i]);
        } else if (arg == "--stretch" && hasValue) {
            o.stretch = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--low-end") {
            o.lowEnd = true;
        } else if (arg == "--json" && hasValue) {
            o.json = argv[++i];
        } else if (arg == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (arg.rfind("--benchmark_", 0) != 0) {  // the other suites' flags (scripts/bench)
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::cerr << "usage: bench_frame [--frames N] [--level K] [--stretch N] [--json PATH] [--screenshot "
                     "PREFIX]\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetConsoleEnabled(false);

    engine::WindowConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    std::unique_ptr<engine::Window> window = engine::Window::Open(config);
    bench::GlCapture capture(window->gl().profile() == engine::GlProfile::Es30);
    capture.Install();
    engine::TemporaryFolder data("zorvan-bench-frame");

    struct {
        Series sim, bullet, renderThread, renderProcess, renderWall, frameWall;
        Series glThread, glProcess, glWall, bulletWall;
        Series draws, triangles, contacts, steps;
        Series stages[engine::FrameProfile::Count];
        std::uint64_t drawMismatches = 0;
    } m;
    std::string levelFile;
    float levelLength = 0.f;
    {
        engine::World world;
        world.profile().enabled = true;
        world.random().Seed(1);
        bench::StepRecorder recorder(world);
        std::unique_ptr<engine::RenderHost> host = Zorvan::Content::SetUpRunWorld(
            world, window.get(), data.path(),
            options->lowEnd ? engine::DeviceTier::Low : engine::DeviceTier::Standard);
        world.Get<engine::Input>().SetScreenSize(window->drawableSize());
        Zorvan::Content::GameContent content = Zorvan::Content::LoadGameContent(engine::AssetFolder());
        const int level = options->level.value_or(LongestLevel(content));
        levelFile = content.assets->gameLevelFiles.at(static_cast<std::size_t>(level));
        auto desc = std::make_shared<const Zorvan::Content::LevelDesc>(bench::StretchedLevel(
            Zorvan::Content::LoadLevelFile(engine::AssetFolder() / levelFile, levelFile), options->stretch));
        levelLength = Zorvan::Content::Centerline(desc->path).length();
        if (options->stretch > 1) {
            content.assets->gameLevels.at(static_cast<std::size_t>(level)) =
                Zorvan::Content::BuildLevelTemplate(desc);
            levelFile += " x" + std::to_string(options->stretch);
        }
        Zorvan::Content::RegisterScenes(world, content);

        engine::Ref<Zorvan::Content::ScreenPilot> pilot;
        engine::Subscription start = world.onSceneLoaded.Subscribe([&](engine::Scene& scene) {
            if (scene.name() == Zorvan::Content::kMainSceneName && !pilot) {
                Zorvan::Content::ScreenPilotOptions o;
                o.levelsToWin = 1;
                o.firstLevel = level;
                pilot = engine::Ref<Zorvan::Content::ScreenPilot>(
                    &Zorvan::Content::StartScreenPilot(world, std::move(o)));
            }
        });
        // The render stage's edges: after every layout handler, after every render handler.
        Mark renderStart, renderEnd;
        engine::Subscription layoutDone =
            world.phase(engine::FramePhase::Layout).Subscribe([&] { renderStart = {}; });
        engine::Subscription renderDone =
            world.phase(engine::FramePhase::Render).Subscribe([&] { renderEnd = {}; });
        engine::FrameStats stats;
        engine::Subscription rendered = host->system().onRendered.Subscribe(
            [&](const engine::RenderFrame&, const engine::FrameStats& s) { stats = s; });
        world.LoadSceneNow("InitScene");

        std::unique_ptr<bench::BareLevel> bare;
        const engine::FrameProfile& profile = world.profile();
        for (std::int64_t frame = 0; frame < 100000; ++frame) {
            capture.BeginFrame();
            stats = {};
            const Mark frameStart;
            world.RunFrame(kFrame);
            const bool shoot = options->screenshot && bare && m.sim.values.size() == 60;
            if (shoot) {
                host->CaptureNow(*options->screenshot + "-game.png");
            }
            const Mark presentStart;
            window->SwapBuffers();
            glFinish();
            const Mark frameEnd;

            const Mark glStart;
            capture.Replay();
            if (shoot) {
                engine::CaptureScreenshot(host->device(), {}, window->drawableSize(),
                                          *options->screenshot + "-floor.png");
            }
            window->SwapBuffers();
            glFinish();
            const Mark glEnd;

            if (pilot && pilot->done()) {
                break;
            }
            if (!InPlay()) {
                if (bare) {
                    break;  // the level has ended: one level's run is measured
                }
                continue;
            }
            if (!bare) {
                // The level is in play: its bodies are tracked from the next step on.
                const Zorvan::Level& played = *Zorvan::GameManager::Instance()->level();
                recorder.Track(played.object(), *played.player());
                bare = std::make_unique<bench::BareLevel>(played.object(), recorder.bodies(),
                                                          world.Get<engine::PhysicsWorld>());
                continue;
            }
            Mark bulletStart;
            const std::vector<bench::StepRecord> steps = recorder.TakeSteps();
            for (const bench::StepRecord& step : steps) {
                bare->Step(step, world.time().fixedDeltaTime);
            }
            const Span bullet = Span::Between(bulletStart, Mark{});

            double sim = 0.0;
            for (int s = 0; s < engine::FrameProfile::Count; ++s) {
                if (s != engine::FrameProfile::Render) {
                    sim += profile.frameMicros[s].back();
                    m.stages[s].Add(profile.frameMicros[s].back());
                }
            }
            Span render = Span::Between(renderStart, renderEnd);
            render += Span::Between(presentStart, frameEnd);
            const Span gl = Span::Between(glStart, glEnd);
            m.sim.Add(sim);
            m.bullet.Add(bullet.thread);
            m.bulletWall.Add(bullet.wall);
            m.renderThread.Add(profile.frameMicros[engine::FrameProfile::Render].back() +
                               Span::Between(presentStart, frameEnd).thread);
            m.renderProcess.Add(render.process);
            m.renderWall.Add(render.wall);
            m.frameWall.Add(Span::Between(frameStart, frameEnd).wall);
            m.glThread.Add(gl.thread);
            m.glProcess.Add(gl.process);
            m.glWall.Add(gl.wall);
            m.draws.Add(static_cast<double>(stats.drawCalls));
            m.triangles.Add(static_cast<double>(stats.triangles));
            m.contacts.Add(bare->contactPoints());
            m.steps.Add(static_cast<double>(steps.size()));
            m.drawMismatches += capture.frameCounts().draws != stats.drawCalls ? 1 : 0;
            if (static_cast<int>(m.sim.values.size()) >= options->frames) {
                break;
            }
        }
    }

    const auto ms = [](double us) { return us / 1000.0; };
    const auto ratio = [](const Series& a, const Series& b) {
        const double d = b.Quantile(0.5);
        return d > 0.0 ? a.Quantile(0.5) / d : 0.0;
    };
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("level %s (%.0f m), %zu frames in play, %u cores, 540x960, %s\n", levelFile.c_str(),
                levelLength, m.sim.values.size(), cores,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%-34s %12s %12s %12s %12s %8s\n", "per frame", "game median", "game p99", "floor median",
                "floor p99", "ratio");
    const auto row = [&](const char* name, const Series& game, const Series& floor, bool millis) {
        const double k = millis ? 1.0 / 1000.0 : 1.0;
        std::printf("%-34s %12.2f %12.2f %12.2f %12.2f %8.2f\n", name, game.Quantile(0.5) * k,
                    game.Quantile(0.99) * k, floor.Quantile(0.5) * k, floor.Quantile(0.99) * k,
                    ratio(game, floor));
    };
    row("simulation thread CPU (us)", m.sim, m.bullet, false);
    row("render thread CPU (ms)", m.renderThread, m.glThread, true);
    row("render process CPU (ms)", m.renderProcess, m.glProcess, true);
    row("render wall (ms)", m.renderWall, m.glWall, true);
    std::printf(
        "whole frame wall: median %.2f ms, p99 %.2f ms; draws %.0f, triangles %.0f (median); floor: "
        "%.1f steps, %.0f contact points (median)\n",
        ms(m.frameWall.Quantile(0.5)), ms(m.frameWall.Quantile(0.99)), m.draws.Quantile(0.5),
        m.triangles.Quantile(0.5), m.steps.Quantile(0.5), m.contacts.Quantile(0.5));
    std::string stages;
    for (int s = 0; s < engine::FrameProfile::Count; ++s) {
        if (s != engine::FrameProfile::Render) {
            char part[64];
            std::snprintf(part, sizeof part, " %s %.0f", engine::FrameProfile::kNames[s],
                          m.stages[s].Quantile(0.5));
            stages += part;
        }
    }
    std::printf("simulation by stage (median us):%s\n", stages.c_str());
    if (m.drawMismatches > 0) {
        std::printf(
            "warning: in %llu frames the GL capture saw another number of draws than the renderer "
            "counted (a GL entry point it does not record)\n",
            static_cast<unsigned long long>(m.drawMismatches));
    }
    if (options->json) {
        const auto quantiles = [](const Series& s) {
            return nlohmann::ordered_json{{"median", s.Quantile(0.5)}, {"p99", s.Quantile(0.99)}};
        };
        nlohmann::ordered_json j;
        j["level"] = levelFile;
        j["levelMetres"] = levelLength;
        j["frames"] = m.sim.values.size();
        j["cores"] = cores;
        j["simulationMicroseconds"] = {{"game", quantiles(m.sim)}, {"bareBullet", quantiles(m.bullet)}};
        j["renderThreadMicroseconds"] = {{"game", quantiles(m.renderThread)},
                                         {"bareGl", quantiles(m.glThread)}};
        j["renderProcessMicroseconds"] = {{"game", quantiles(m.renderProcess)},
                                          {"bareGl", quantiles(m.glProcess)}};
        j["renderWallMicroseconds"] = {{"game", quantiles(m.renderWall)}, {"bareGl", quantiles(m.glWall)}};
        j["frameWallMicroseconds"] = quantiles(m.frameWall);
        nlohmann::ordered_json byStage;
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            if (s != engine::FrameProfile::Render) {
                byStage[engine::FrameProfile::kNames[s]] = m.stages[s].Quantile(0.5);
            }
        }
        j["simulationStageMedianMicroseconds"] = byStage;
        j["drawCalls"] = m.draws.Quantile(0.5);
        j["triangles"] = m.triangles.Quantile(0.5);
        j["bareContactPoints"] = m.contacts.Quantile(0.5);
        j["drawMismatchFrames"] = m.drawMismatches;
        std::ofstream(*options->json) << j.dump(2) << "\n";
    }
    return m.sim.values.empty() ? 1 : 0;
}
