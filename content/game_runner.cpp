#include "content/game_runner.h"

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/config/content_error.h"
#include "content/autopilot/autopilot.h"
#include "content/check/content_checker.h"
#include "content/command_line.h"
#include "content/game_content.h"
#include "engine/core/log.h"
#include "engine/platform/asset_folder.h"
#include "engine/platform/culture.h"
#include "engine/platform/persistent_folder.h"
#include "engine/platform/platform.h"

namespace Zorvan::Content {

namespace {

constexpr float kFixedFrameSeconds = 1.f / 60.f;

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& tv) { return tv.tv_sec + tv.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

bool WriteReport(const std::string& path, const nlohmann::ordered_json& report) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << report.dump(2) << "\n";
    return static_cast<bool>(out);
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
    if (cl.checkContent) {
        const std::vector<ContentError> problems = CheckContent(engine::AssetFolder());
        for (const ContentError& problem : problems) {
            std::cerr << "zorvan-drive: " << problem.what() << "\n";
        }
        if (!problems.empty()) {
            return 2;
        }
        std::cout << "content ok\n";
        return 0;
    }
    GameContent content;
    try {
        content = LoadGameContent(engine::AssetFolder());
    } catch (const ContentError& e) {
        return Fail(e.what(), 2);
    }
    if (cl.scene || cl.screenshot || cl.screenshotFrame) {
        return Fail("--scene and --screenshot need the renderer, which this build does not include yet", 2);
    }
    if (!cl.headless || !cl.noRender) {
        return Fail("this build runs headless only: use --headless --no-render", 2);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    std::int64_t framesRun = 0;
    nlohmann::ordered_json phases = nlohmann::ordered_json::object();
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    bool allWon = true;
    {
        engine::World world;
        world.profile().enabled = cl.report.has_value();
        world.random().Seed(cl.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));

        engine::Platform& platform = world.Get<engine::Platform>();
        try {
            platform.dataFolder = engine::PersistentFolder(cl.dataDir).path();
            platform.preferences =
                std::make_unique<engine::JsonFilePreferences>(platform.dataFolder / "prefs.json");
        } catch (const std::exception& e) {
            return Fail(e.what(), 2);
        }
        platform.utcClock = std::make_unique<engine::SystemUtcClock>();
        platform.systemLanguage = engine::SystemLanguageName();

        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);

        RegisterScenes(world, content);
        world.LoadSceneNow("InitScene");
        // Without the screens, the autopilot (or --level alone) plays straight in the main scene.
        Autopilot* pilot = nullptr;
        if (cl.autoplay || cl.level) {
            world.LoadSceneNow("MainScene");
            AutopilotOptions options;
            options.firstLevel = cl.level.value_or(0);
            options.levelCount = cl.autoplay.value_or(0);
            options.drive = cl.autoplay.has_value();
            pilot = &StartAutopilot(world, std::move(options));
        }
        const engine::Ref<Autopilot> pilotRef(pilot);
        while (!world.quitRequested() && !g_stopRequested && (!cl.frames || framesRun < *cl.frames) &&
               !(cl.autoplay && pilotRef && pilotRef->done())) {
            world.RunFrame(kFixedFrameSeconds);
            ++framesRun;
        }
        if (cl.autoplay) {
            levels = pilotRef ? LevelRunsToJson(pilotRef->runs()) : nlohmann::ordered_json::array();
            allWon = pilotRef && pilotRef->done() && pilotRef->allWon();
        }
        // The normal quit path: quit hooks, then every object's disable and destroy hooks.
        world.SendApplicationQuit();
        const engine::FrameProfile& profile = world.profile();
        for (int s = 0; s < engine::FrameProfile::Count; ++s) {
            phases[engine::FrameProfile::kNames[s]] =
                profile.frames ? profile.seconds[s] / profile.frames : 0.0;
        }
    }

    if (cl.report) {
        nlohmann::ordered_json report;
        report["frames"] = framesRun;
        report["cpuSeconds"] = CpuSeconds() - cpuStart;
        report["wallSeconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        report["cpuSecondsPerFramePhase"] = phases;
        report["peakMemoryKilobytes"] = PeakMemoryKilobytes();
        report["levels"] = levels;
        if (!WriteReport(*cl.report, report)) {
            return Fail("cannot write the report " + *cl.report, 1);
        }
    }
    if (!allWon) {
        return Fail("the autopilot did not win every level", 1);
    }
    return 0;
}

}  // namespace Zorvan::Content
