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
#include "content/autopilot/hands_off.h"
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
        host.CaptureScreenshot(next->file, next->frame);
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

namespace {

// Everything a run measures and decides, gathered as it goes and read by the report and
// the exit status once the world is gone.
struct RunRecord {
    std::optional<double> firstFrameMilliseconds;  // the launch frame on screen (none without a window)
    std::chrono::steady_clock::time_point wallStart;
    double cpuStart = 0.0;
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
};

// The bots a run starts once the main scene is up, and what they are hooked to.
struct RunBots {
    engine::Ref<TestAdProvider> testAds;
    engine::Ref<Autopilot> pilot;
    engine::Ref<ScreenPilot> screenPilot;
    engine::Subscription startPilot;
    engine::Subscription screenShot;
};

// The data folder, claimed for this run so two games never write one save.
struct DataFolderClaim {
    std::optional<engine::TemporaryFolder> temporary;
    std::filesystem::path path;
    std::optional<engine::FolderLock> lock;
};

// Flags that cannot go together; the exit code when they are given.
std::optional<int> RefuseConflictingFlags(const CommandLine& cl) {
    if (auto error = CheckOutputFiles(cl)) {
        return Fail(error->message, 2);
    }
    if (cl.screenshot && cl.noRender) {
        return Fail("--screenshot needs rendering: leave out --no-render", 2);
    }
    if (cl.exitAfterFirstFrame && cl.noRender) {
        return Fail("--exit-after-first-frame needs a window: leave out --no-render", 2);
    }
    return std::nullopt;
}

// The window comes first and shows the launch frame at once; the content is read and
// checked behind it. Returns an exit code when the run ends here.
std::optional<int> OpenLaunchWindow(const CommandLine& cl, std::unique_ptr<engine::Window>& window,
                                    RunRecord& run) {
    if (cl.noRender || cl.checkContent) {
        return std::nullopt;
    }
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
        window = engine::Window::Open(windowConfig);
    } catch (const engine::WindowError& e) {
        return Fail(e.what(), 1);
    }
    window->PresentColor(kLaunchColor);
    run.firstFrameMilliseconds = MillisecondsSinceStart();
    if (cl.exitAfterFirstFrame) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::cout << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << "\n" << std::flush;
        return 0;
    }
    return std::nullopt;
}

// A start refuses exactly the content the checker refuses, with the same messages.
// Returns an exit code when the run ends here.
std::optional<int> LoadCheckedContent(const CommandLine& cl, GameContent& content) {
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
    return std::nullopt;
}

std::optional<int> ClaimDataFolder(const CommandLine& cl, DataFolderClaim& data) {
    try {
        if (!cl.dataDir && UnattendedRun(cl)) {
            data.temporary.emplace("zorvan-drive-data");
            data.path = data.temporary->path();
        } else {
            data.path = engine::PersistentFolder(cl.dataDir).path();
        }
        data.lock = engine::FolderLock::TryAcquire(data.path);
    } catch (const std::exception& e) {
        return Fail(e.what(), 2);
    }
    if (!data.lock) {
        return Fail("the data folder " + data.path.string() +
                        " is in use by another running game; close that one first (nothing was changed)",
                    1);
    }
    return std::nullopt;
}

// A player's run has sound and real input; headless runs have neither.
void ConnectPlayerDevices(engine::World& world, engine::Window* window, const CommandLine& cl,
                          std::optional<engine::SdlInput>& sdlInput,
                          std::optional<engine::SdlTextEntry>& textEntry) {
    if (window) {
        // Touches and the canvas use the drawable's pixels (SdlInput keeps this up to date).
        world.Get<engine::Input>().SetScreenSize(window->drawableSize());
    }
    if (!window || cl.headless) {
        return;
    }
    engine::Platform& platform = world.Get<engine::Platform>();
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

// The physics-only bot: it writes the car's controls itself, the HUD follows.
void StartDrivingBotWithMainScene(engine::World& world, const CommandLine& cl, RunBots& bots) {
    bots.startPilot = world.onSceneLoaded.Subscribe([&world, &cl, &bots](engine::Scene& scene) {
        if (scene.name() != kMainSceneName || bots.pilot) {
            return;
        }
        AutopilotOptions options;
        options.firstLevel = cl.level.value_or(0);
        options.levelCount = cl.autoplay.value_or(1);
        // Level indexes are 32-bit: the last one the bot may reach is the largest.
        const std::int64_t reachable =
            std::int64_t{std::numeric_limits<std::int32_t>::max()} - options.firstLevel + 1;
        options.levelCount = static_cast<std::int32_t>(std::min<std::int64_t>(options.levelCount, reachable));
        options.drive = true;
        bots.pilot = engine::Ref<Autopilot>(&StartAutopilot(world, std::move(options)));
        FollowAutopilotOnScreens(world);
    });
}

// The bot plays as a person does, from the home screen: --autoplay=N levels won, the first
// one --level K when given; it captures the screens asked for on its way.
void StartScreenBotWithMainScene(engine::World& world, const CommandLine& cl, engine::RenderHost& host,
                                 RunBots& bots, RunRecord& run) {
    bots.startPilot = world.onSceneLoaded.Subscribe([&world, &cl, &host, &bots, &run](engine::Scene& scene) {
        if (scene.name() != kMainSceneName || bots.screenPilot) {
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
        if (cl.handsOff) {
            options.maxAttempts = 1;  // a level it cannot win is lost once, not retried
        }
        bots.screenPilot = engine::Ref<ScreenPilot>(&StartScreenPilot(world, std::move(options)));
        if (cl.handsOff) {
            bots.screenPilot->SetHandler<Scene::MainScene::UI::GamePanel>(
                MakeHandsOffHandler(*ParseHandsOffLever(*cl.handsOff)));
        }
        if (cl.human) {
            bots.screenPilot->SetHandler<Scene::MainScene::UI::GamePanel>(
                MakeHumanDrivingHandler({.reactionSeconds = cl.humanReactionMs / 1000.f,
                                         .correctionsPerSecond = static_cast<float>(cl.humanRateHz),
                                         .aimNoiseDegrees = cl.humanNoiseDeg,
                                         .seed = cl.seed.value_or(1)}));
        }
        if (!cl.screenshotScreens.empty()) {
            bots.screenShot =
                bots.screenPilot->onScreenEntered.Subscribe([&world, &host, &run](const std::string& screen) {
                    for (ScreenShot& shot : run.shots) {
                        if (shot.frame < 0 && shot.screen == screen) {
                            shot.frame = world.time().frameCount + shot.delay;
                            break;
                        }
                    }
                    run.takingShot = ScheduleNextShot(run.shots, run.takingShot, host);
                });
        }
    });
}

// Loads the first scene, then the one asked for or the bot that will play. Returns an
// exit code when the run ends here.
std::optional<int> StartScenesAndBots(engine::World& world, GameContent& content, const CommandLine& cl,
                                      engine::RenderHost& host, RunBots& bots, RunRecord& run) {
    RegisterScenes(world, content);
    if (cl.testAds) {
        bots.testAds = engine::Ref<TestAdProvider>(&AttachTestAds(world, {.failCall = cl.adsFailCall}));
    }
    world.LoadSceneNow("InitScene");
    if (cl.scene) {
        if (world.SceneIndex(*cl.scene) < 0) {
            return Fail("unknown scene \"" + *cl.scene + "\"; scenes: " + SceneNames(world), 2);
        }
        world.LoadSceneNow(*cl.scene);
    } else if (cl.driveOnly && (cl.autoplay || cl.level)) {
        StartDrivingBotWithMainScene(world, cl, bots);
    } else if (cl.autoplay || cl.level) {
        StartScreenBotWithMainScene(world, cl, host, bots, run);
    }
    // A plain run opens on the home screen and waits for the player.
    return std::nullopt;
}

// Runs frames until the bot is done, the picture is taken, --frames are over or a stop
// signal comes, measuring each frame on the way.
void PlayFrames(engine::World& world, engine::Window* window, engine::SdlInput* sdlInput,
                engine::RenderHost& host, const CommandLine& cl, RunBots& bots, RunRecord& run) {
    engine::Subscription countDrawCalls = host.system().onRendered.Subscribe(
        [&run](const engine::RenderFrame&, const engine::FrameStats& stats) {
            run.drawCalls.frames += 1;
            run.drawCalls.total += stats.drawCalls;
            run.drawCalls.most = std::max(run.drawCalls.most, stats.drawCalls);
            run.drawCalls.triangles += stats.triangles;
            run.drawCalls.mostTriangles = std::max(run.drawCalls.mostTriangles, stats.triangles);
        });
    if (cl.screenshot && run.shots.empty()) {
        host.CaptureScreenshot(*cl.screenshot, cl.screenshotFrame.value_or(cl.frames.value_or(1)));
    }

    engine::AppLoopOptions loopOptions;
    loopOptions.fixedFrameTime = cl.fixedDt;
    loopOptions.maxFrames = cl.frames;
    auto* rumble = dynamic_cast<engine::SdlRumbleHaptics*>(world.Get<engine::Platform>().haptics.device());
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
            run.firstWorldFrameMilliseconds = MillisecondsSinceStart();
        }
        if (GameManager* game = GameManager::Instance(); game && game->level() && game->level()->player()) {
            const float turn = game->level()->player()->turnRatio;
            if (turn != run.steering.last) {
                run.steering.last = turn;
                engine::PublishPageValue("steering", turn);
            }
            run.steering.min = std::min(run.steering.min, turn);
            run.steering.max = std::max(run.steering.max, turn);
        }
        // Controllers are enumerated once the first frame is on screen, never before it.
        if (rumble != nullptr && !rumble->started()) {
            rumble->Start();
        }
        for (; winsAnnounced < winsToAnnounce; ++winsAnnounced) {
            engine::Log::Info("level won and saved (" + std::to_string(winsAnnounced + 1) + " this run)");
        }
        if (world.profile().enabled) {
            run.playTimes.Add(world.profile(), world.Get<engine::CanvasSystem>().profiledSeconds(),
                              window ? window->lastFrameWaitSeconds() : 0.0, InPlay());
            if (levelLoaded) {
                run.mostLoadSeconds =
                    std::max({run.mostLoadSeconds, run.playTimes.lastWhole(), run.playTimes.previousWhole()});
            }
        }
        levelLoaded = false;
        for (ScreenShot& shot : run.shots) {
            if (bots.screenPilot && shot.frame == world.time().frameCount) {
                shot.widgets = WidgetsOnScreen(*bots.screenPilot, shot.screen);
            }
        }
        if (run.takingShot && host.screenshotResult()) {
            run.takingShot->written = host.screenshotResult();
            run.takingShot = ScheduleNextShot(run.shots, nullptr, host);
        }
        if ((bots.pilot && bots.pilot->done()) || (bots.screenPilot && bots.screenPilot->done())) {
            return false;
        }
        // A screenshot run without the autopilot ends once the picture is taken.
        return !(cl.screenshot && !cl.autoplay && host.screenshotResult().has_value());
    };
    engine::AppLoop loop(world, window, sdlInput);
    run.framesRun = loop.Run(loopOptions, &g_stopRequested);
    run.screenshotWritten = host.screenshotResult();
}

// What the bots played, and whether the run succeeded by them.
void RecordBotOutcome(const CommandLine& cl, const RunBots& bots, RunRecord& run) {
    if (ScreenPilot* screenPilot = bots.screenPilot.get()) {
        run.levels = LevelRunsToJson(screenPilot->runs());
        // A run cut short by --frames or a signal has lost nothing; a bot that gave up
        // (a level lost too often, a level that never ended, a screen it could not
        // leave) failed, and says why.
        run.allWon = !screenPilot->done() || screenPilot->succeeded();
        run.playedNothing = screenPilot->done() && screenPilot->runs().empty();
        run.pilotFailure = screenPilot->failure();
        if (const ShopLog* shop = screenPilot->GetComponent<ShopLog>()) {
            run.shopLog = shop->ToJson();
        }
        if (bots.testAds) {
            run.adsLog = bots.testAds->ToJson();
        }
        run.screensSeen = screenPilot->screensSeen();
    } else if (cl.autoplay || cl.level) {
        const Autopilot* pilot = bots.pilot.get();
        run.levels = pilot ? LevelRunsToJson(pilot->runs()) : nlohmann::ordered_json::array();
        // A run cut short by --frames or a signal has lost nothing; only a finished
        // autopilot run with a lost level fails.
        run.allWon = !pilot || !pilot->done() || pilot->allWon();
        // ...but one that never got to start a level played nothing, which is no success.
        run.playedNothing = pilot && !pilot->startedAny();
    }
}

// The frame profile's CPU times: mean per phase, and quantiles per phase and for the
// simulation (all but drawing).
void RecordFrameProfile(const engine::FrameProfile& profile, RunRecord& run) {
    for (int s = 0; s < engine::FrameProfile::Count; ++s) {
        run.phases[engine::FrameProfile::kNames[s]] =
            profile.frames ? profile.seconds[s] / profile.frames : 0.0;
    }
    const auto quantiles = [&](int stage) {
        return nlohmann::ordered_json{{"median", profile.Quantile(stage, 0.5)},
                                      {"p99", profile.Quantile(stage, 0.99)}};
    };
    run.frameMicros["simulation"] = quantiles(engine::FrameProfile::Count);
    for (int s = 0; s < engine::FrameProfile::Count; ++s) {
        run.frameMicros[engine::FrameProfile::kNames[s]] = quantiles(s);
    }
}

// Builds the world, plays it and records what happened. The world is gone when it returns.
// Returns an exit code when the run ends early.
std::optional<int> PlayWorld(const CommandLine& cl, GameContent& content, engine::Window* window,
                             const std::filesystem::path& dataFolder,
                             std::optional<engine::SdlTextEntry>& textEntry, RunRecord& run) {
    engine::World world;
    world.profile().enabled = cl.report.has_value();
    world.random().Seed(cl.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));

    std::unique_ptr<engine::RenderHost> host;
    try {
        host = SetUpRunWorld(world, window, dataFolder,
                             cl.lowEnd ? engine::DeviceTier::Low : engine::DeviceTier::Standard);
    } catch (const std::exception& e) {
        return Fail(e.what(), 2);
    }
    std::optional<engine::SdlInput> sdlInput;
    ConnectPlayerDevices(world, window, cl, sdlInput, textEntry);
    engine::InstallStopSignals(OnStopSignal);

    RunBots bots;
    if (auto exit = StartScenesAndBots(world, content, cl, *host, bots, run)) {
        return exit;
    }
    PlayFrames(world, window, sdlInput ? &*sdlInput : nullptr, *host, cl, bots, run);
    RecordBotOutcome(cl, bots, run);

    // The normal quit path: quit hooks, then every object's disable and destroy hooks.
    world.SendApplicationQuit();
    if (ApplicationManager* app = ApplicationManager::singleton()) {
        run.savedData = app->m_gameDatas;  // read once the world, and its last save, are gone
    }
    RecordFrameProfile(world.profile(), run);
    return std::nullopt;
}

nlohmann::ordered_json RunReport(const RunRecord& run) {
    nlohmann::ordered_json report;
    report["frames"] = run.framesRun;
    report["cpuSeconds"] = CpuSeconds() - run.cpuStart;
    // From the process's start: to the launch frame on screen (none without a window),
    // and to the end of the game's first frame.
    report["firstFrameMilliseconds"] = run.firstFrameMilliseconds
                                           ? nlohmann::ordered_json(*run.firstFrameMilliseconds)
                                           : nlohmann::ordered_json();
    report["firstWorldFrameMilliseconds"] = run.firstWorldFrameMilliseconds;
    report["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    report["cpuSecondsPerFramePhase"] = run.phases;
    report["cpuMicrosecondsPerFrame"] = run.frameMicros;
    report["framesInPlay"] = run.playTimes.ToJson();
    report["levelLoadFrameMilliseconds"] = std::round(run.mostLoadSeconds * 1e4) / 10.0;
    report["peakMemoryKilobytes"] = PeakMemoryKilobytes();
    const auto& draws = run.drawCalls;
    report["drawCallsPerFrame"] = {
        {"mean", draws.frames ? static_cast<double>(draws.total) / draws.frames : 0.0}, {"max", draws.most}};
    report["trianglesPerFrame"] = {
        {"mean", draws.frames ? static_cast<double>(draws.triangles) / draws.frames : 0.0},
        {"max", draws.mostTriangles}};
    report["levels"] = run.levels;
    report["saves"] = {
        {"written", run.saves.written}, {"failed", run.saves.failed}, {"unsaved", run.saves.unsaved}};
    if (!run.screensSeen.empty()) {
        report["screens"] = run.screensSeen;
    }
    if (!run.adsLog.is_null()) {
        report["ads"] = run.adsLog;
    }
    if (!run.shopLog.is_null()) {
        report["shop"] = run.shopLog;
    }
    // How far the car was steered each way over the run, whoever steered it.
    report["steering"] = {{"min", run.steering.min}, {"max", run.steering.max}};
    if (!run.pilotFailure.empty()) {
        report["failure"] = run.pilotFailure;
    }
    if (!run.shots.empty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ScreenShot& shot : run.shots) {
            list.push_back({{"screen", shot.screen},
                            {"file", shot.file},
                            {"frame", shot.frame},
                            {"written", shot.written.value_or(false)},
                            {"widgets", shot.widgets}});
        }
        report["screenshots"] = list;
    }
    return report;
}

// The run's exit status: the first of the pictures, the save and the bot that failed.
int RunExitStatus(const CommandLine& cl, const RunRecord& run) {
    for (const ScreenShot& shot : run.shots) {
        if (!shot.written.value_or(false)) {
            return Fail("the screenshot of " + shot.screen + " was not written (" +
                            (shot.frame < 0 ? "the screen never came up" : shot.file) + ")",
                        1);
        }
    }
    if (cl.screenshot && run.shots.empty() && !run.screenshotWritten.value_or(false)) {
        return Fail("the screenshot " + *cl.screenshot + " was not written", 1);
    }
    if (run.saves.unsaved) {
        return Fail("the game could not save its progress (" + std::to_string(run.saves.failed) +
                        " failed writes); see the log above",
                    1);
    }
    if ((cl.autoplay || cl.level) && run.playedNothing) {
        return Fail("the autopilot played no level", 1);
    }
    if ((cl.autoplay || cl.level) && !run.allWon) {
        return Fail(run.pilotFailure.empty() ? "the autopilot did not win every level"
                                             : "the autopilot gave up: " + run.pilotFailure,
                    1);
    }
    return 0;
}

}  // namespace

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
    if (auto exit = RefuseConflictingFlags(cl)) {
        return *exit;
    }
    RunRecord run;
    // The window outlives the world, whose renderer draws into its context.
    std::unique_ptr<engine::Window> window;
    if (auto exit = OpenLaunchWindow(cl, window, run)) {
        return *exit;
    }
    GameContent content;
    if (auto exit = LoadCheckedContent(cl, content)) {
        return *exit;
    }
    DataFolderClaim data;
    if (auto exit = ClaimDataFolder(cl, data)) {
        return *exit;
    }

    run.wallStart = std::chrono::steady_clock::now();
    run.cpuStart = CpuSeconds();
    for (const CommandLine::ScreenShot& shot : cl.screenshotScreens) {
        run.shots.push_back({shot.screen, ScreenShotPath(*cl.screenshot, shot.screen),
                             shot.frames.value_or(cl.screenshotFrame.value_or(60))});
    }
    // Outlives the world, whose input fields stop text entry when they go.
    std::optional<engine::SdlTextEntry> textEntry;
    if (auto exit = PlayWorld(cl, content, window.get(), data.path, textEntry, run)) {
        return *exit;
    }
    if (run.savedData) {
        run.saves = {run.savedData->writesSucceeded(), run.savedData->writesFailed(), run.savedData->dirty()};
    }
    if (cl.report && !WriteReport(*cl.report, RunReport(run))) {
        return Fail("cannot write the report " + *cl.report, 1);
    }
    // After the report, which says which pictures were taken.
    return RunExitStatus(cl, run);
}

}  // namespace Zorvan::Content
