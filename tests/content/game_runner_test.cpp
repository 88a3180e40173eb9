#include <gtest/gtest.h>

#include <sys/wait.h>
#include "tests/support/shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/save/saved_datas.h"
#include "content/command_line.h"
#include "content/game_runner.h"
#include "engine/platform/nrbf_string.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content {
namespace {

using testing_support::Shell;
using testing_support::ShellRun;

TEST(CommandLine, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},     {"--frames", "0"}, {"--frames=abc"}, {"--seed", "-1"},
        {"--autoplay=0"}, {"--what"},        {"--headless=1"},
    };
    for (const auto& args : bad) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(args), 2) << args[0];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: zorvan-drive"), std::string::npos);
    }
    auto ok =
        ParseCommandLine({"--headless", "--data-dir=/tmp/x", "--autoplay", "--seed", "7", "--frames", "120"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(ok));
    const auto& cl = std::get<CommandLine>(ok);
    EXPECT_TRUE(cl.fixedDt) << "headless implies a fixed frame time";
    EXPECT_EQ(cl.autoplay, 1);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.dataDir, "/tmp/x");
}

TEST(GameRunner, TwoHeadlessRunsCountTwoSessions) {
    engine::testing::TempFolder data;
    const std::string command =
        "./zorvan-drive --headless --no-render --frames 120 --data-dir " + data.path().string();
    for (int i = 0; i < 2; ++i) {
        const ShellRun run = Shell(command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const ShellRun dump = Shell("./zorvan-save dump " + (data / "product.sav").string());
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const SavedDatas saved = SavedDatas::FromJson(dump.output);
    EXPECT_EQ(saved.sessionCount, 2u);
    EXPECT_NE(saved.firstApplicationLaunchTime, 0u);
    EXPECT_GE(saved.lastApplicationQuitTime, saved.firstApplicationLaunchTime);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json"));
}

TEST(GameRunner, ReportAndCheckContent) {
    engine::testing::TempFolder data;
    const ShellRun run = Shell("./zorvan-drive --headless --no-render --frames 30 --data-dir " +
                               data.path().string() + " --report " + (data / "r.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "r.json");
    const auto report = nlohmann::json::parse(in);
    EXPECT_EQ(report["frames"], 30);
    EXPECT_TRUE(report["cpuSecondsPerFramePhase"].contains("physics"));
    const auto& simulation = report["cpuMicrosecondsPerFrame"]["simulation"];
    EXPECT_GT(simulation["median"].get<double>(), 0.0);
    EXPECT_GE(simulation["p99"].get<double>(), simulation["median"].get<double>());
    EXPECT_GT(report["peakMemoryKilobytes"].get<long>(), 0);
    const ShellRun check = Shell("./zorvan-drive --check-content");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// A copy of the executable beside a broken asset folder stops with one clear line.
TEST(GameRunner, BrokenContentStopsWithExitTwo) {
    engine::testing::TempFolder copy;
    std::filesystem::copy_file("zorvan-drive", copy / "zorvan-drive");
    std::filesystem::permissions(copy / "zorvan-drive", std::filesystem::perms::owner_all);
    std::filesystem::copy("assets", copy / "assets", std::filesystem::copy_options::recursive);

    std::ifstream in("assets/config.json");
    nlohmann::json config = nlohmann::json::parse(in);
    config["game"].erase("maxSpeed");
    std::ofstream(copy / "assets" / "config.json") << config.dump();
    ShellRun run = Shell((copy / "zorvan-drive").string() + " --headless --no-render --frames 5 --data-dir " +
                         (copy / "data").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("config.json: game.maxSpeed: missing"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(copy / "data" / "product.sav"));

    std::filesystem::copy_file("assets/config.json", copy / "assets" / "config.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(copy / "assets" / "catalog.json") << "{\"themes\": [";
    run = Shell((copy / "zorvan-drive").string() + " --check-content");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("is not valid JSON"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace Zorvan::Content
