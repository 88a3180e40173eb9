#include "content/game_runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/application_manager.h"
#include "app/config/content_error.h"
#include "content/ads/test_ad_provider.h"
#include "content/art/art.h"
#include "content/art/model_shape_mesh.h"
#include "content/autopilot/autopilot.h"
#include "content/autopilot/human_driving.h"
#include "content/autopilot/screen_pilot.h"
#include "content/autopilot/shop_handlers.h"
#include "content/check/content_checker.h"
#include "content/command_line.h"
#include "content/game_content.h"
#include "content/model/model_catalog.h"
#include "content/scenes/autopilot_screens.h"
#include "content/scenes/init_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_render_link.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/culture.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/persistent_folder.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/sdl_haptics.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_text_entry.h"
#include "engine/platform/stop_signals.h"
#include "engine/platform/web_vibration.h"
#include "engine/platform/window.h"
#include "engine/render/render_host.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "screens/hud/game_panel.h"

namespace Zorvan::Content {

namespace {

constexpr const char* kGalleryScene = "gallery";

volatile int g_stopRequested = 0;

// The colour of the launch frame: the screen fade's curtain, which the home screen fades in from.
constexpr engine::Color kLaunchColor = engine::Color::Black();

// The process's start as its code first sees it (static initialisation, after the loader).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_processStart)
        .count();
}

std::string SceneNames(const engine::World& world) {
    std::string names;
    for (int i = 0; i < world.sceneCount(); ++i) {
        names += (i ? ", " : "") + world.SceneName(i);
    }
    return names;
}

void OnStopSignal(int) {
    g_stopRequested = 1;
}

double CpuSeconds() {
#ifdef __EMSCRIPTEN__
    return engine::BrowserBusySeconds();  // the browser gives no process times
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

long PeakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Fail(const std::string& message, int code) {
    std::cerr << "zorvan-drive: " << message << "\n";
    return code;
}

// A run that only the autopilot or a test watches. Without --data-dir it keeps its
// save in a temporary folder, never in the player's.
// A plain windowed run is the player's game and saves in the player's folder.
bool UnattendedRun(const CommandLine& cl) {
    return cl.headless || cl.noRender || cl.autoplay || cl.level || cl.screenshot || cl.frames || cl.report;
}

bool WriteReport(const std::string& path, const nlohmann::ordered_json& report) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    return static_cast<bool>(out);
}

// The time of each frame spent driving a level (the HUD up), whole and by phase, for
// medians and tails; taken from the world's frame profile after every frame.
class PlayFrameTimes {
  public:
    // `waitSeconds`: how long the frame's swap waited for its drawing to finish (headless).
    void Add(const engine::FrameProfile& profile, double canvasSeconds, double waitSeconds, bool inPlay) {
        const double canvas = canvasSeconds - lastCanvas_;
        lastCanvas_ = canvasSeconds;
        double phase[engine::FrameProfile::Count];
        double whole = 0.0;
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            phase[s] = profile.seconds[s] - last_[s];
            last_[s] = profile.seconds[s];
            whole += phase[s];
        }
        previousWhole_ = lastWhole_;
        lastWhole_ = whole;
        if (!inPlay) {
            return;
        }
        whole_.push_back(whole);
        canvas_.push_back(canvas);
        wait_.push_back(waitSeconds);
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            phases_[s].push_back(phase[s]);
        }
    }

    nlohmann::ordered_json ToJson() const {
        nlohmann::ordered_json out;
        out["count"] = whole_.size();
        out["medianMicroseconds"] = Percentile(whole_, 0.5);
        out["p99Microseconds"] = Percentile(whole_, 0.99);
        // The canvas's own passes (touch routing, layout, draw list), inside the phases below.
        out["canvasMedianMicroseconds"] = Percentile(canvas_, 0.5);
        nlohmann::ordered_json phases = nlohmann::ordered_json::object();
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            phases[engine::FrameProfile::kNames[s]] = Percentile(phases_[s], 0.5);
        }
        out["phaseMedianMicroseconds"] = phases;
        // Wall time from the swap to the frame drawn, outside the thread CPU above: what
        // the rasteriser still had to do once the render stage had issued the frame.
        out["frameWaitMedianMicroseconds"] = Percentile(wait_, 0.5);
        out["frameWaitP99Microseconds"] = Percentile(wait_, 0.99);
        return out;
    }

    // The whole CPU time of the last frame and of the one before it, in seconds.
    double lastWhole() const { return lastWhole_; }
    double previousWhole() const { return previousWhole_; }

  private:
    static double Percentile(std::vector<double> values, double q) {
        if (values.empty()) {
            return 0.0;
        }
        const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
        return std::round(values[k] * 1e7) / 10.0;  // microseconds, one decimal
    }

    double last_[engine::FrameProfile::Count] = {};
    double lastCanvas_ = 0.0;
    double lastWhole_ = 0.0, previousWhole_ = 0.0;
    std::vector<double> whole_, canvas_, wait_;
    std::vector<double> phases_[engine::FrameProfile::Count];
};

bool InPlay() {
    const GameManager* game = GameManager::Instance();
    return game != nullptr && game->gameState() == GameManager::GameState::InGame;
}

struct ScreenShot {
    std::string screen;
    std::string file;
    std::int64_t delay = 60;
    std::int64_t frame = -1;                     // scheduled for this frame; -1 until the screen comes up
    std::optional<bool> written = std::nullopt;  // once taken: whether the file was written
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
};

// The host takes one picture at a time: the shot due first is handed to it, and the
// next once that one is taken. Returns the shot now being taken (`taking` if still on).
ScreenShot* ScheduleNextShot(std::vector<ScreenShot>& shots, ScreenShot* taking, engine::RenderHost& host) {
    ScreenShot* next = nullptr;
    for (ScreenShot& shot : shots) {
        if (shot.frame >= 0 && !shot.written && (next == nullptr || shot.frame < next->frame)) {
            next = &shot;
        }
    }
    if (next != nullptr && next != taking) {
        host.captureScreenshot(next->file, next->frame);
    }
    return next;
}

std::string ScreenShotPath(const std::string& pattern, const std::string& screen) {
    std::string path = pattern;
    if (const std::size_t at = path.find("{screen}"); at != std::string::npos) {
        path.replace(at, 8, screen);
    }
    return path;
}

// The buttons of a screen as they are on the picture: name, rectangle in pixels from the
// picture's top-left corner, and whether a tap would press them.
nlohmann::ordered_json WidgetsOnScreen(ScreenPilot& pilot, const std::string& screen) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    engine::Object* root = pilot.ScreenObject(screen);
    if (root == nullptr) {
        return list;
    }
    const float height = static_cast<float>(pilot.world().Get<engine::Input>().screenSize().y);
    for (UI::PushButton* button : root->GetComponentsInChildren<UI::PushButton>(false)) {
        const engine::Vec2 low = engine::ScreenPointOf(button->rectTransform(), {0.f, 0.f});
        const engine::Vec2 high = engine::ScreenPointOf(button->rectTransform(), {1.f, 1.f});
        list.push_back({{"name", button->object().name()},
                        {"x", std::min(low.x, high.x)},
                        {"y", height - std::max(low.y, high.y)},
                        {"w", std::abs(high.x - low.x)},
                        {"h", std::abs(high.y - low.y)},
                        {"pressable", pilot.CanPress(*button)}});
    }
    return list;
}

}  // namespace

std::unique_ptr<engine::RenderHost> SetUpRunWorld(engine::World& world, engine::Window* window,
                                                  const std::filesystem::path& dataFolder,
                                                  engine::DeviceTier tier) {
    engine::Platform& platform = world.Get<engine::Platform>();
    platform.dataFolder = dataFolder;
    platform.preferences = std::make_unique<engine::JsonFilePreferences>(dataFolder / "prefs.json");
    platform.utcClock = std::make_unique<engine::SystemUtcClock>();
    platform.systemLanguage = engine::SystemLanguageName();

    // Drawing: the art's materials and theme look, the renderer on the window (or the
    // null device), and the UI canvas drawn through it.
    Art::InstallArt(world);
    auto host = window ? std::make_unique<engine::RenderHost>(world, *window)
                       : std::make_unique<engine::RenderHost>(world);
    host->system().deviceTier = tier;
    // Without a window nothing is ever shown: no frame is gathered or drawn at all.
    host->system().renderEachFrame = window != nullptr;
    world.Get<Art::ViewBridge>().SetMeshSource(
        [&world](std::string_view name) -> std::shared_ptr<const engine::MeshData> {
            const ModelShape* shape = world.Get<ModelCatalog>().Find(name);
            return shape ? Art::MeshFromModelShape(*shape) : nullptr;
        });
    world.Get<engine::CanvasSystem>().LoadFonts(engine::AssetFolder() / "fonts");
    world.Get<engine::CanvasRenderLink>();
    return host;
}

int RunGame(const std::vector<std::string>& args) {
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::cerr << "zorvan-drive: " << error->message << "\n" << CommandLineUsage();
        return 2;
    }
    const CommandLine& cl = std::get<CommandLine>(parsed);
    if (cl.help) {
        std::cout << CommandLineUsage();
        return 0;
    }
    if (auto error = CheckOutputFiles(cl)) {
        return Fail(error->message, 2);
    }
    if (cl.screenshot && cl.noRender) {
        return Fail("--screenshot needs rendering: leave out --no-render", 2);
    }
    if (cl.exitAfterFirstFrame && cl.noRender) {
        return Fail("--exit-after-first-frame needs a window: leave out --no-render", 2);
    }

    // The window comes first and shows the launch frame at once; the content is read and
    // checked behind it. The window outlives the world, whose renderer draws into its context.
    std::unique_ptr<engine::Window> window;
    std::optional<double> firstFrameMilliseconds;
    if (!cl.noRender && !cl.checkContent) {
        engine::WindowConfig windowConfig;
        windowConfig.headless = cl.headless;
        if (cl.headless && cl.scene == kGalleryScene) {
            // The gallery is checked at the phone's full resolution.
            windowConfig.width = 1080;
            windowConfig.height = 1920;
        }
        if (cl.size) {
            windowConfig.width = cl.size->first;
            windowConfig.height = cl.size->second;
        }
        try {
            window = engine::Window::open(windowConfig);
        } catch (const engine::WindowError& e) {
            return Fail(e.what(), 1);
        }
        window->presentColor(kLaunchColor);
        firstFrameMilliseconds = MillisecondsSinceStart();
        if (cl.exitAfterFirstFrame) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::cout << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << "\n"
                      << std::flush;
            return 0;
        }
    }

    // A start refuses exactly the content the checker refuses, with the same messages.
    const std::vector<ContentError> problems = CheckContent(engine::AssetFolder());
    for (const ContentError& problem : problems) {
        std::cerr << "zorvan-drive: " << problem.what() << "\n";
    }
    if (!problems.empty()) {
        return 2;
    }
    if (cl.checkContent) {
        std::cout << "content ok\n";
        return 0;
    }
    GameContent content;
    try {
        content = LoadGameContent(engine::AssetFolder());
    } catch (const ContentError& e) {
        return Fail(e.what(), 2);
    }
    if (cl.testAds) {
        // The test ad mode offers every rewarded video, as the ads-on configuration does.
        content.config->application.enableAds = true;
    }
    const auto levelCount = static_cast<int>(content.assets->gameLevels.size());
    if (cl.level && *cl.level >= levelCount) {
        return Fail("--level: there is no level " + std::to_string(*cl.level) + " (the levels are 0 to " +
                        std::to_string(levelCount - 1) + ")",
                    2);
    }

    // The data folder, claimed for this run so two games never write one save.
    std::optional<engine::TemporaryFolder> temporaryData;
    std::filesystem::path dataFolder;
    std::optional<engine::FolderLock> dataLock;
    try {
        if (!cl.dataDir && UnattendedRun(cl)) {
            temporaryData.emplace("zorvan-drive-data");
            dataFolder = temporaryData->path();
        } else {
            dataFolder = engine::PersistentFolder(cl.dataDir).path();
        }
        dataLock = engine::FolderLock::TryAcquire(dataFolder);
    } catch (const std::exception& e) {
        return Fail(e.what(), 2);
    }
    if (!dataLock) {
        return Fail("the data folder " + dataFolder.string() +
                        " is in use by another running game; close that one first (nothing was changed)",
                    1);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    std::int64_t framesRun = 0;
    nlohmann::ordered_json phases = nlohmann::ordered_json::object();
    nlohmann::ordered_json frameMicros = nlohmann::ordered_json::object();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    nlohmann::ordered_json shopLog;        // the bot's shop visits and purchases
    nlohmann::ordered_json adsLog;         // the test ad provider's videos
    std::vector<std::string> screensSeen;  // by the screen pilot, in order
    bool allWon = true;
    bool playedNothing = false;
    std::string pilotFailure;
    std::optional<bool> screenshotWritten;
    PlayFrameTimes playTimes;
    double mostLoadSeconds = 0.0;              // the dearest frame of any level load
    double firstWorldFrameMilliseconds = 0.0;  // the game's own first frame (the home screen)
    // The screens to capture on the bot's way, and what was on them.
    std::vector<ScreenShot> shots;
    ScreenShot* takingShot = nullptr;
    for (const CommandLine::ScreenShot& shot : cl.screenshotScreens) {
        shots.push_back({shot.screen, ScreenShotPath(*cl.screenshot, shot.screen),
                         shot.frames.value_or(cl.screenshotFrame.value_or(60))});
    }
    // Outlives the world, whose input fields stop text entry when they go.
    std::optional<engine::SdlTextEntry> textEntry;
    struct {
        int written = 0, failed = 0;
        bool unsaved = false;  // changes that never reached the disk
    } saves;
    std::shared_ptr<GameDatas> savedData;
    struct {
        float min = 0.f, max = 0.f, last = 0.f;
    } steering;
    struct {
        std::uint64_t frames = 0, total = 0, most = 0, triangles = 0, mostTriangles = 0;
    } drawCalls;
    {
        engine::World world;
        world.profile().enabled = cl.report.has_value();
        world.random().Seed(cl.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));

        engine::Platform& platform = world.Get<engine::Platform>();
        std::unique_ptr<engine::RenderHost> host;
        try {
            host = SetUpRunWorld(world, window.get(), dataFolder,
                                 cl.lowEnd ? engine::DeviceTier::Low : engine::DeviceTier::Standard);
        } catch (const std::exception& e) {
            return Fail(e.what(), 2);
        }

        if (window) {
            // Touches and the canvas use the drawable's pixels (SdlInput keeps this up to date).
            world.Get<engine::Input>().SetScreenSize(window->drawableSize());
        }
        // A player's run has sound and real input; headless runs have neither.
        std::optional<engine::SdlInput> sdlInput;
        if (window && !cl.headless) {
            engine::SdlInput::DisableTouchMouseEmulation();
            sdlInput.emplace(world.Get<engine::Input>());
            sdlInput->SetWindowMetrics(window->sdlWindow());
            if (auto backend = engine::SdlAudioBackend::Open()) {
                world.Get<engine::AudioSystem>().SetBackend(std::move(backend));
            }
            textEntry.emplace(window->sdlWindow());
            world.Get<engine::CanvasSystem>().SetTextEntryPlatform(&*textEntry);
#ifdef __EMSCRIPTEN__
            platform.haptics.SetDevice(std::make_unique<engine::WebVibrationHaptics>());
#else
            platform.haptics.SetDevice(std::make_unique<engine::SdlRumbleHaptics>());
#endif
            platform.urlOpener.SetHandler(&engine::UrlOpener::OpenWithSdl);
        }

        engine::InstallStopSignals(OnStopSignal);

        RegisterScenes(world, content);
        engine::Ref<TestAdProvider> testAds;
        if (cl.testAds) {
            testAds = engine::Ref<TestAdProvider>(&AttachTestAds(world, {.failCall = cl.adsFailCall}));
        }
        world.LoadSceneNow("InitScene");
        engine::Ref<Autopilot> pilotRef;
        engine::Ref<ScreenPilot> screenPilot;
        engine::Subscription startPilot;
        engine::Subscription screenShot;
        if (cl.scene) {
            if (world.SceneIndex(*cl.scene) < 0) {
                return Fail("unknown scene \"" + *cl.scene + "\"; scenes: " + SceneNames(world), 2);
            }
            world.LoadSceneNow(*cl.scene);
        } else if (cl.driveOnly && (cl.autoplay || cl.level)) {
            // The physics-only bot: it writes the car's controls itself, the HUD follows.
            startPilot = world.onSceneLoaded.Subscribe([&](engine::Scene& scene) {
                if (scene.name() != kMainSceneName || pilotRef) {
                    return;
                }
                AutopilotOptions options;
                options.firstLevel = cl.level.value_or(0);
                options.levelCount = cl.autoplay.value_or(1);
                // Level indexes are 32-bit: the last one the bot may reach is the largest.
                const std::int64_t reachable =
                    std::int64_t{std::numeric_limits<std::int32_t>::max()} - options.firstLevel + 1;
                options.levelCount =
                    static_cast<std::int32_t>(std::min<std::int64_t>(options.levelCount, reachable));
                options.drive = true;
                pilotRef = engine::Ref<Autopilot>(&StartAutopilot(world, std::move(options)));
                FollowAutopilotOnScreens(world);
            });
        } else if (cl.autoplay || cl.level) {
            // The bot plays as a person does, from the home screen: --autoplay=N levels
            // won, the first one --level K when given.
            startPilot = world.onSceneLoaded.Subscribe([&](engine::Scene& scene) {
                if (scene.name() != kMainSceneName || screenPilot) {
                    return;
                }
                ScreenPilotOptions options;
                options.levelsToWin = cl.autoplay.value_or(1);
                options.firstLevel = cl.level;
                options.loseAttemptOfLevel = cl.autoplayLose;
                if (cl.testAds && !cl.autoplayLose) {
                    // With test ads the bot also goes once through the lose popup's videos.
                    options.loseAttemptOfLevel = 1;
                }
                screenPilot = engine::Ref<ScreenPilot>(&StartScreenPilot(world, std::move(options)));
                if (cl.human) {
                    screenPilot->SetHandler<Scene::MainScene::UI::GamePanel>(
                        MakeHumanDrivingHandler({.reactionSeconds = cl.humanReactionMs / 1000.f,
                                                 .correctionsPerSecond = static_cast<float>(cl.humanRateHz),
                                                 .aimNoiseDegrees = cl.humanNoiseDeg,
                                                 .seed = cl.seed.value_or(1)}));
                }
                if (!cl.screenshotScreens.empty()) {
                    screenShot = screenPilot->onScreenEntered.Subscribe([&](const std::string& screen) {
                        for (ScreenShot& shot : shots) {
                            if (shot.frame < 0 && shot.screen == screen) {
                                shot.frame = world.time().frameCount + shot.delay;
                                break;
                            }
                        }
                        takingShot = ScheduleNextShot(shots, takingShot, *host);
                    });
                }
            });
        }
        // A plain run opens on the home screen and waits for the player.
        engine::Subscription countDrawCalls = host->system().onRendered.Subscribe(
            [&](const engine::RenderFrame&, const engine::FrameStats& stats) {
                drawCalls.frames += 1;
                drawCalls.total += stats.drawCalls;
                drawCalls.most = std::max(drawCalls.most, stats.drawCalls);
                drawCalls.triangles += stats.triangles;
                drawCalls.mostTriangles = std::max(drawCalls.mostTriangles, stats.triangles);
            });
        if (cl.screenshot && shots.empty()) {
            host->captureScreenshot(*cl.screenshot, cl.screenshotFrame.value_or(cl.frames.value_or(1)));
        }

        engine::AppLoopOptions loopOptions;
        loopOptions.fixedFrameTime = cl.fixedDt;
        loopOptions.maxFrames = cl.frames;
        auto* rumble = dynamic_cast<engine::SdlRumbleHaptics*>(platform.haptics.device());
        // Each win is announced after the frame it happened in, once the game has saved it, so
        // a run cut short can be checked against what reached the disk.
        int winsToAnnounce = 0;
        int winsAnnounced = 0;
        engine::Subscription countWins =
            GameManager::onLevelEnd.Subscribe([&](bool won) { winsToAnnounce += won ? 1 : 0; });
        // A level is announced the frame after the one that built it: each load's cost is
        // the dearer of the two frames, the first physics step with its colliders included.
        bool levelLoaded = false;
        engine::Subscription countLoads = GameManager::onLevelLoaded.Subscribe([&] { levelLoaded = true; });
        loopOptions.afterFrame = [&](std::int64_t frame) {
            if (frame == 1) {
                firstWorldFrameMilliseconds = MillisecondsSinceStart();
            }
            if (GameManager* game = GameManager::Instance();
                game && game->level() && game->level()->player()) {
                const float turn = game->level()->player()->turnRatio;
                if (turn != steering.last) {
                    steering.last = turn;
                    engine::PublishPageValue("steering", turn);
                }
                steering.min = std::min(steering.min, turn);
                steering.max = std::max(steering.max, turn);
            }
            // Controllers are enumerated once the first frame is on screen, never before it.
            if (rumble != nullptr && !rumble->started()) {
                rumble->Start();
            }
            for (; winsAnnounced < winsToAnnounce; ++winsAnnounced) {
                engine::Log::Info("level won and saved (" + std::to_string(winsAnnounced + 1) + " this run)");
            }
            if (world.profile().enabled) {
                playTimes.Add(world.profile(), world.Get<engine::CanvasSystem>().profiledSeconds(),
                              window ? window->lastFrameWaitSeconds() : 0.0, InPlay());
                if (levelLoaded) {
                    mostLoadSeconds =
                        std::max({mostLoadSeconds, playTimes.lastWhole(), playTimes.previousWhole()});
                }
            }
            levelLoaded = false;
            for (ScreenShot& shot : shots) {
                if (screenPilot && shot.frame == world.time().frameCount) {
                    shot.widgets = WidgetsOnScreen(*screenPilot, shot.screen);
                }
            }
            if (takingShot && host->screenshotResult()) {
                takingShot->written = host->screenshotResult();
                takingShot = ScheduleNextShot(shots, nullptr, *host);
            }
            if ((pilotRef && pilotRef->done()) || (screenPilot && screenPilot->done())) {
                return false;
            }
            // A screenshot run without the autopilot ends once the picture is taken.
            return !(cl.screenshot && !cl.autoplay && host->screenshotResult().has_value());
        };
        engine::AppLoop loop(world, window.get(), sdlInput ? &*sdlInput : nullptr);
        framesRun = loop.Run(loopOptions, &g_stopRequested);
        screenshotWritten = host->screenshotResult();

        if (screenPilot) {
            levels = LevelRunsToJson(screenPilot->runs());
            // A run cut short by --frames or a signal has lost nothing; a bot that gave up
            // (a level lost too often, a level that never ended, a screen it could not
            // leave) failed, and says why.
            allWon = !screenPilot->done() || screenPilot->succeeded();
            playedNothing = screenPilot->done() && screenPilot->runs().empty();
            pilotFailure = screenPilot->failure();
            if (const ShopLog* shop = screenPilot->GetComponent<ShopLog>()) {
                shopLog = shop->ToJson();
            }
            if (testAds) {
                adsLog = testAds->ToJson();
            }
            screensSeen = screenPilot->screensSeen();
        } else if (cl.autoplay || cl.level) {
            levels = pilotRef ? LevelRunsToJson(pilotRef->runs()) : nlohmann::ordered_json::array();
            // A run cut short by --frames or a signal has lost nothing; only a finished
            // autopilot run with a lost level fails.
            allWon = !pilotRef || !pilotRef->done() || pilotRef->allWon();
            // ...but one that never got to start a level played nothing, which is no success.
            playedNothing = pilotRef && !pilotRef->startedAny();
        }
        // The normal quit path: quit hooks, then every object's disable and destroy hooks.
        world.SendApplicationQuit();
        if (ApplicationManager* app = ApplicationManager::singleton()) {
            savedData = app->m_gameDatas;  // read once the world, and its last save, are gone
        }
        const engine::FrameProfile& profile = world.profile();
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            phases[engine::FrameProfile::kNames[s]] =
                profile.frames ? profile.seconds[s] / profile.frames : 0.0;
        }
        // Thread CPU time per frame: each phase, and the simulation (all but drawing).
        const auto quantiles = [&](int stage) {
            return nlohmann::ordered_json{{"median", profile.Quantile(stage, 0.5)},
                                          {"p99", profile.Quantile(stage, 0.99)}};
        };
        frameMicros["simulation"] = quantiles(engine::FrameProfile::Count);
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            frameMicros[engine::FrameProfile::kNames[s]] = quantiles(s);
        }
    }
    if (savedData) {
        saves = {savedData->writesSucceeded(), savedData->writesFailed(), savedData->dirty()};
    }
    if (cl.report) {
        nlohmann::ordered_json report;
        report["frames"] = framesRun;
        report["cpuSeconds"] = CpuSeconds() - cpuStart;
        // From the process's start: to the launch frame on screen (none without a window),
        // and to the end of the game's first frame.
        report["firstFrameMilliseconds"] = firstFrameMilliseconds
                                               ? nlohmann::ordered_json(*firstFrameMilliseconds)
                                               : nlohmann::ordered_json();
        report["firstWorldFrameMilliseconds"] = firstWorldFrameMilliseconds;
        report["wallSeconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        report["cpuSecondsPerFramePhase"] = phases;
        report["cpuMicrosecondsPerFrame"] = frameMicros;
        report["framesInPlay"] = playTimes.ToJson();
        report["levelLoadFrameMilliseconds"] = std::round(mostLoadSeconds * 1e4) / 10.0;
        report["peakMemoryKilobytes"] = PeakMemoryKilobytes();
        report["drawCallsPerFrame"] = {
            {"mean", drawCalls.frames ? static_cast<double>(drawCalls.total) / drawCalls.frames : 0.0},
            {"max", drawCalls.most}};
        report["trianglesPerFrame"] = {
            {"mean", drawCalls.frames ? static_cast<double>(drawCalls.triangles) / drawCalls.frames : 0.0},
            {"max", drawCalls.mostTriangles}};
        report["levels"] = levels;
        report["saves"] = {{"written", saves.written}, {"failed", saves.failed}, {"unsaved", saves.unsaved}};
        if (!screensSeen.empty()) {
            report["screens"] = screensSeen;
        }
        if (!adsLog.is_null()) {
            report["ads"] = adsLog;
        }
        if (!shopLog.is_null()) {
            report["shop"] = shopLog;
        }
        // How far the car was steered each way over the run, whoever steered it.
        report["steering"] = {{"min", steering.min}, {"max", steering.max}};
        if (!pilotFailure.empty()) {
            report["failure"] = pilotFailure;
        }
        if (!shots.empty()) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const ScreenShot& shot : shots) {
                list.push_back({{"screen", shot.screen},
                                {"file", shot.file},
                                {"frame", shot.frame},
                                {"written", shot.written.value_or(false)},
                                {"widgets", shot.widgets}});
            }
            report["screenshots"] = list;
        }
        if (!WriteReport(*cl.report, report)) {
            return Fail("cannot write the report " + *cl.report, 1);
        }
    }
    // After the report, which says which pictures were taken.
    for (const ScreenShot& shot : shots) {
        if (!shot.written.value_or(false)) {
            return Fail("the screenshot of " + shot.screen + " was not written (" +
                            (shot.frame < 0 ? "the screen never came up" : shot.file) + ")",
                        1);
        }
    }
    if (cl.screenshot && shots.empty() && !screenshotWritten.value_or(false)) {
        return Fail("the screenshot " + *cl.screenshot + " was not written", 1);
    }
    if (saves.unsaved) {
        return Fail("the game could not save its progress (" + std::to_string(saves.failed) +
                        " failed writes); see the log above",
                    1);
    }
    if ((cl.autoplay || cl.level) && playedNothing) {
        return Fail("the autopilot played no level", 1);
    }
    if ((cl.autoplay || cl.level) && !allWon) {
        return Fail(pilotFailure.empty() ? "the autopilot did not win every level"
                                         : "the autopilot gave up: " + pilotFailure,
                    1);
    }
    return 0;
}

}  // namespace Zorvan::Content
