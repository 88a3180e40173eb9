/*
 * Runs the built game through a shell and judges it by its exit code, its output and the files it
 * leaves; a few checks call the argument parser and the output file check in process. Paths are
 * relative, so the working directory must hold zorvan-drive, zorvan-save and assets. Tests that
 * need broken content edit a copy made by CopyGame in a temporary folder, which leaves the real
 * assets unchanged. Saves are read back through zorvan-save dump and SavedDatas::FromJson. The
 * expected codes are 0 for a normal run, 1 for a folder in use or failed saves, and 2 for refused
 * arguments or content.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include "tests/support/shell.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/save/saved_datas.h"
#include "content/command_line.h"
#include "content/game_runner.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/nrbf_string.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content {
namespace {

using testing_support::Shell;
using testing_support::ShellRun;

// The executable and a copy of its assets in `folder`, for runs over changed content.
void CopyGame(const std::filesystem::path& folder) {
    // copy_file throws when the target exists, so the folder must not hold an earlier copy.
    std::filesystem::copy_file("zorvan-drive", folder / "zorvan-drive");
    // This replaces the file's mode with read, write and execute for the owner, so the shell can
    // start the copy.
    std::filesystem::permissions(folder / "zorvan-drive", std::filesystem::perms::owner_all);
    std::filesystem::copy("assets", folder / "assets", std::filesystem::copy_options::recursive);
}

TEST(CommandLine, BadArgumentsExitWithTwo) {
    // Some lists are wrong only for what they leave out: --human-noise=5 is refused alone, while a
    // noise of 4.5 is accepted below together with --autoplay-human.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames=abc"},
        {"--seed", "-1"},
        {"--autoplay=0"},
        {"--what"},
        {"--headless=1"},
        {"--human-noise=5"},
        {"--autoplay-human=0"},
        {"--autoplay-human", "--human-rate=0"},
        {"--autoplay-human", "--human-noise=-1"},
        {"--autoplay-human", "--drive-only"},
        {"--hands-off=full"},
        {"--autoplay", "--hands-off=sideways"},
        {"--autoplay-human", "--hands-off=start"},
    };
    for (const auto& args : bad) {
        // The capture has to start before RunGame, and reading it back ends it, so each list is
        // judged on its own output.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(args), 2) << args[0];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: zorvan-drive"), std::string::npos);
    }
    // The list mixes both spellings of a value, --data-dir=/tmp/x and --seed 7, and both must
    // parse.
    auto ok =
        ParseCommandLine({"--headless", "--data-dir=/tmp/x", "--autoplay", "--seed", "7", "--frames", "120"});
    // std::get throws on the wrong alternative, so a refused command line has to stop the test
    // here.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(ok));
    const auto& cl = std::get<CommandLine>(ok);
    EXPECT_TRUE(cl.fixedDt) << "headless implies a fixed frame time";
    // A bare --autoplay means 1; the second command line shows that --autoplay-human=4 fills the
    // same field with 4.
    EXPECT_EQ(cl.autoplay, 1);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.dataDir, "/tmp/x");

    auto human = ParseCommandLine({"--autoplay-human=4", "--human-reaction=300", "--human-noise=4.5"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(human));
    const auto& h = std::get<CommandLine>(human);
    EXPECT_TRUE(h.human);
    EXPECT_EQ(h.autoplay, 4);
    EXPECT_EQ(h.humanReactionMs, 300);
    EXPECT_EQ(h.humanRateHz, 8) << "the default";
    EXPECT_FLOAT_EQ(h.humanNoiseDeg, 4.5f);
}

TEST(GameRunner, TwoHeadlessRunsCountTwoSessions) {
    engine::testing::TempFolder data;
    const std::string command =
        "./zorvan-drive --headless --no-render --frames 120 --data-dir " + data.path().string();
    // Both runs share one data folder, so the second must load the count the first saved and raise
    // it from 1 to 2.
    for (int i = 0; i < 2; ++i) {
        const ShellRun run = Shell(command);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const ShellRun dump = Shell("./zorvan-save dump " + (data / "product.sav").string());
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    const SavedDatas saved = SavedDatas::FromJson(dump.output);
    EXPECT_EQ(saved.sessionCount, 2u);
    EXPECT_NE(saved.firstApplicationLaunchTime, 0u);
    // Equality is allowed, because runs this short may start and quit within one step of the
    // clock.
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
    // The 99th percentile of a set of times cannot lie below its median, so a smaller value means
    // the statistics are mixed up.
    EXPECT_GE(simulation["p99"].get<double>(), simulation["median"].get<double>());
    EXPECT_EQ(report["saves"]["failed"], 0);
    EXPECT_EQ(report["saves"]["unsaved"], false);
    EXPECT_GT(report["peakMemoryKilobytes"].get<long>(), 0);
    EXPECT_TRUE(report["firstFrameMilliseconds"].is_null()) << "no window, no launch frame";
    EXPECT_GT(report["firstWorldFrameMilliseconds"].get<double>(), 0.0);
    // The unchanged assets must pass the checker, which gives the tests on broken copies their
    // baseline.
    const ShellRun check = Shell("./zorvan-drive --check-content");
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// With a window, the launch frame is presented before the content is read: the start-up
// measurement stops there, and a report gives the time it took.
TEST(GameRunner, TheLaunchFrameComesFirstAndIsTimed) {
    engine::testing::TempFolder data;
    // Mesa leaks a little at exit; these runs open a GL context.
    const std::string game = "ASAN_OPTIONS=detect_leaks=0 ./zorvan-drive";
    const ShellRun first =
        Shell(game + " --headless --exit-after-first-frame --data-dir " + data.path().string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // std::stoll throws unless the output begins with a number, so text printed ahead of the time
    // fails the test too.
    EXPECT_GT(std::stoll(first.output), 0) << "the monotonic clock at the launch frame: " << first.output;
    EXPECT_FALSE(std::filesystem::exists(data / "product.sav")) << "the game did not start past it";

    const ShellRun run = Shell(game + " --headless --frames 2 --data-dir " + data.path().string() +
                               " --report " + (data / "r.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(data / "r.json");
    const auto report = nlohmann::json::parse(in);
    const double launch = report["firstFrameMilliseconds"].get<double>();
    EXPECT_GT(launch, 0.0);
    // The comparison is strict: the first world frame must come later than the launch frame, not
    // merely be reported beside it.
    EXPECT_GT(report["firstWorldFrameMilliseconds"].get<double>(), launch);

    // Without rendering there is no launch frame to stop at, so this pair of options is refused as
    // a bad command line.
    EXPECT_EQ(Shell("./zorvan-drive --no-render --exit-after-first-frame").exitCode, 2);
}

TEST(GameRunner, BotAndTestRunsWithoutADataFolderLeaveThePlayersAlone) {
    engine::testing::TempFolder home;
    // The folder must exist before the run for TMPDIR to be usable, and the emptiness check at the
    // end needs it as well.
    std::filesystem::create_directories(home / "tmp");
    // HOME, XDG_DATA_HOME and TMPDIR all point into the test's folder, so anything the run writes
    // to a per-user or temporary place shows up there.
    const ShellRun run =
        Shell("HOME=" + home.path().string() + " XDG_DATA_HOME=" + (home / "xdg").string() +
              " TMPDIR=" + (home / "tmp").string() + " ./zorvan-drive --headless --no-render --frames 30");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(home / "xdg" / "ZorvanCrew"))
        << "the per-user folder is the player's";
    // Data would go under .local in HOME if XDG_DATA_HOME were ignored, so that place is checked
    // too.
    EXPECT_FALSE(std::filesystem::exists(home / ".local"));
    EXPECT_TRUE(std::filesystem::is_empty(home / "tmp")) << "the temporary folder goes with the run";
}

TEST(GameRunner, ASecondGameOnTheSameDataFolderRefusesToStart) {
    engine::testing::TempFolder data;
    // This first run creates the save whose bytes are compared after the refused start.
    ASSERT_EQ(Shell("./zorvan-drive --headless --no-render --frames 10 --data-dir " + data.path().string())
                  .exitCode,
              0);
    const std::string before = engine::testing::ReadRaw(data / "product.sav");
    // The test process takes the lock itself and so plays the running game. The object stays in
    // scope until the test ends, past the second start.
    const std::optional<engine::FolderLock> running = engine::FolderLock::TryAcquire(data.path());
    ASSERT_TRUE(running);
    const ShellRun second =
        Shell("./zorvan-drive --headless --no-render --frames 10 --data-dir " + data.path().string());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos) << second.output;
    EXPECT_EQ(engine::testing::ReadRaw(data / "product.sav"), before);
}

// Root writes through permissions; an immutable folder refuses every new entry.
TEST(GameRunner, ARunWhoseSavesFailedSaysSoAndFails) {
    engine::testing::TempFolder data;
    // The report needs a folder of its own, since the frozen data folder accepts no new files.
    engine::testing::TempFolder out;
    // The lock file is made before the folder is frozen. Afterwards no entry can be added, though
    // files already there can still be opened.
    engine::testing::WriteRaw(data / "game.lock", "");
    if (Shell("chattr +i " + data.path().string()).exitCode != 0) {
        GTEST_SKIP() << "this file system cannot make a folder immutable";
    }
    const ShellRun run = Shell("./zorvan-drive --headless --no-render --frames 30 --data-dir " +
                               data.path().string() + " --report " + (out / "r.json").string());
    // The flag is cleared straight after the run and ahead of the assertions: a fatal one would
    // leave the test early, and an immutable folder cannot be removed.
    Shell("chattr -i " + data.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("could not save its progress"), std::string::npos) << run.output;
    std::ifstream in(out / "r.json");
    const auto report = nlohmann::json::parse(in);
    // At least one save must have been tried and failed, none written, and the progress still be
    // marked as unsaved at the end.
    EXPECT_GE(report["saves"]["failed"].get<int>(), 1);
    EXPECT_EQ(report["saves"]["written"], 0);
    EXPECT_EQ(report["saves"]["unsaved"], true);
}

// A copy of the executable beside a broken asset folder stops with one clear line.
TEST(GameRunner, BrokenContentStopsWithExitTwo) {
    engine::testing::TempFolder copy;
    CopyGame(copy.path());

    std::ifstream in("assets/config.json");
    nlohmann::json config = nlohmann::json::parse(in);
    // Removing one required key must be reported by its dotted path, here game.maxSpeed.
    config["game"].erase("maxSpeed");
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the game reads it.
    std::ofstream(copy / "assets" / "config.json") << config.dump();
    ShellRun run = Shell((copy / "zorvan-drive").string() + " --headless --no-render --frames 5 --data-dir " +
                         (copy / "data").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("config.json: game.maxSpeed: missing"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(copy / "data" / "product.sav"));

    // The good config comes back first, so that the cut-off catalog is the only fault left for the
    // checker to find.
    std::filesystem::copy_file("assets/config.json", copy / "assets" / "config.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(copy / "assets" / "catalog.json") << "{\"themes\": [";
    run = Shell((copy / "zorvan-drive").string() + " --check-content");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("is not valid JSON"), std::string::npos) << run.output;
}

// A start runs the checker's rules: content it refuses never starts, exit 2 with its message.
TEST(GameRunner, StartRefusesWhatTheCheckerRefuses) {
    engine::testing::TempFolder copy;
    CopyGame(copy.path());
    using nlohmann::json;
    // One fault: the asset file to edit, the edit itself, and text that must appear in the run's
    // output. Some messages are only a beginning, so the wording after them is free.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"config.json", [](json& j) { j["theme"]["selectedTheme"] = 99; },
         "config.json: theme.selectedTheme"},
        {"config.json", [](json& j) { j["game"]["maxSpeed"] = -22; },
         "config.json: game.maxSpeed: must be above 0"},
        {"config.json", [](json& j) { j["meta"]["onBoardingGameLevelToSkipCount"] = -1; },
         "config.json: meta.onBoardingGameLevelToSkipCount: must be 0 or more"},
        {"config.json", [](json& j) { j["ui"]["chestSmallCoinsGainArray"] = json::array(); },
         "config.json: ui.chestSmallCoinsGainArray: needs at least 8 amounts"},
        {"config.json", [](json& j) { j["ui"]["firstChestItemTypeIndex"] = 99; },
         "config.json: ui.firstChestItemTypeIndex: the catalog has no category 99"},
        {"catalog.json", [](json& j) { j["levels"] = json::array(); },
         "catalog.json: levels: needs at least one level"},
        {"catalog.json", [](json& j) { j["levels"][1] = j["levels"][0]; }, "catalog.json: levels[1]: lists"},
        {"catalog.json", [](json& j) { j["categories"] = json::array(); },
         "catalog.json: categories: needs at least one category"},
    };
    // Each pass copies the good file, applies one change, runs the game and puts the good file
    // back, so a run sees a single fault.
    for (const Case& c : cases) {
        const std::filesystem::path file = copy / "assets" / c.file;
        std::filesystem::copy_file(std::filesystem::path("assets") / c.file, file,
                                   std::filesystem::copy_options::overwrite_existing);
        json j = json::parse(engine::testing::ReadRaw(file));
        c.change(j);
        engine::testing::WriteRaw(file, j.dump());
        const ShellRun run =
            Shell((copy / "zorvan-drive").string() + " --headless --no-render --frames 5 --data-dir " +
                  (copy / "data").string());
        EXPECT_EQ(run.exitCode, 2) << c.message << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(copy / "data" / "product.sav")) << c.message;
        // The copy at the top of the loop renews only the file about to change. Without this one,
        // the firstChestItemTypeIndex of 99 from the last config case would still be there when
        // the first catalog case runs, and its message could come out instead.
        std::filesystem::copy_file(std::filesystem::path("assets") / c.file, file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// Each broken catalog item stops the content check with exit 2 and one line naming the
// file, the item's field and the reason.
TEST(GameRunner, CheckContentRefusesEachBrokenItemWithOneLine) {
    engine::testing::TempFolder copy;
    CopyGame(copy.path());
    using nlohmann::json;
    // The return type is spelled out as a reference; a deduced one would return a copy, and the
    // edits below would be lost.
    const auto item = [](json& j, int category, int index) -> json& {
        return j["categories"][category]["items"][index];
    };
    // An erased contentToLoad is reported like an empty name, so its message quotes "", while an
    // unknown name is quoted as written.
    const std::pair<std::function<void(json&)>, std::string> cases[] = {
        {[&](json& j) { item(j, 0, 3).erase("icon"); },
         "catalog.json: categories[0].items[3].icon: is empty"},
        {[&](json& j) { item(j, 1, 2).erase("contentToLoad"); },
         "catalog.json: categories[1].items[2].contentToLoad: \"\" names no item model"},
        {[&](json& j) { item(j, 2, 4)["contentToLoad"] = "FxMystery"; },
         "catalog.json: categories[2].items[4].contentToLoad: \"FxMystery\" names no item model"},
        {[&](json& j) { item(j, 0, 1)["claimType"] = "Raffle"; },
         "catalog.json: categories[0].items[1].claimType"},
        {[](json& j) { j["categories"][1]["items"] = json::array(); },
         "catalog.json: categories[1].items: needs at least one item"},
    };
    const std::filesystem::path file = copy / "assets" / "catalog.json";
    for (const auto& [change, message] : cases) {
        SCOPED_TRACE(message);
        // Every pass starts from the untouched catalog, so changes do not add up and nothing has
        // to be restored.
        json catalog = json::parse(engine::testing::ReadRaw("assets/catalog.json"));
        change(catalog);
        engine::testing::WriteRaw(file, catalog.dump());
        const ShellRun run = Shell((copy / "zorvan-drive").string() + " --check-content");
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // Exactly one newline means one complete line: a second message, or a missing line end,
        // fails.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one message: " << run.output;
    }
}

// A closed terminal (SIGHUP) ends the run as SIGTERM does, saving on the way out, and a
// log pipe closed early (SIGPIPE) never ends it.
TEST(GameRunner, HangUpAndABrokenLogPipeEndTheRunWithItsSave) {
    engine::testing::TempFolder data;
    const std::string dir = data.path().string();
    // The frame count is too high for the run to end by itself in time. The script polls the log
    // up to 600 times, 0.1 seconds apart, so about a minute, until a save is reported. Only then
    // does it send the signal, and wait hands the game's exit status to echo.
    const std::string hangUp =
        "./zorvan-drive --headless --no-render --frames 10000000 --data-dir " + dir + "/a > " + dir +
        "/a.log 2>&1 & pid=$!; for i in $(seq 600); do grep -q 'saved game:' " + dir +
        "/a.log 2>/dev/null && break; sleep 0.1; done; kill -HUP $pid; wait $pid; echo \"exit $?\"";
    std::filesystem::create_directory(data / "a");
    const ShellRun hung = Shell(hangUp);
    // The last command of the script is echo, so the shell's own exit code says nothing about the
    // game; the printed status does.
    EXPECT_NE(hung.output.find("exit 0"), std::string::npos) << hung.output;

    std::filesystem::create_directory(data / "b");
    // head -c0 quits without reading, which closes the pipe while the game may still be writing.
    // PIPESTATUS belongs to bash, hence the explicit bash, and its entry 0 is the game's status
    // rather than head's. A game killed by SIGPIPE would show 141, that is 128 + 13.
    const ShellRun piped = Shell("bash -c './zorvan-drive --headless --no-render --frames 120 --data-dir " +
                                 dir + "/b 2>&1 | head -c0; echo \"exit ${PIPESTATUS[0]}\"'");
    EXPECT_NE(piped.output.find("exit 0"), std::string::npos) << piped.output;

    // Each folder saw one run, so a count of 1 proves that both endings wrote their session.
    for (const char* run : {"a", "b"}) {
        const ShellRun dump = Shell("./zorvan-save dump " + (data / run / "product.sav").string());
        ASSERT_EQ(dump.exitCode, 0) << run << ": " << dump.output;
        EXPECT_EQ(SavedDatas::FromJson(dump.output).sessionCount, 1u) << run;
    }
}

// Arguments that only the content or the disk can judge are still refused before the run.
TEST(GameRunner, LevelAndOutputFilesAreCheckedBeforeTheRun) {
    engine::testing::TempFolder data;
    const std::string base =
        "./zorvan-drive --headless --no-render --frames 5 --data-dir " + data.path().string();
    // Level 24 is the first number past the range 0 to 23 and so pins the upper limit, while 99999
    // also checks the full message.
    const std::pair<std::string, std::string> cases[] = {
        {" --level 99999", "--level: there is no level 99999 (the levels are 0 to 23)"},
        {" --level 24", "--level: there is no level 24"},
        {" --report /nonexistent-folder/r.json",
         "--report: the folder /nonexistent-folder of /nonexistent-folder/r.json does not exist"},
        {" --report " + data.path().string(), "--report: " + data.path().string() + " is a folder"},
        {" --screenshot /nonexistent-folder/s.png", "--screenshot: the folder /nonexistent-folder"},
    };
    for (const auto& [args, message] : cases) {
        const ShellRun run = Shell(base + args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        // The cases share one data folder, so a save written by any of them would show here.
        EXPECT_FALSE(std::filesystem::exists(data / "product.sav")) << args << ": the run must not start";
    }
    // The probe of a writable path leaves no file behind.
    CommandLine cl;
    // The check is called directly, without a run that would write the report itself, so a file
    // found afterwards could only come from the probe.
    cl.report = (data / "r.json").string();
    EXPECT_FALSE(CheckOutputFiles(cl).has_value());
    EXPECT_FALSE(std::filesystem::exists(data / "r.json"));
}

}  // namespace
}  // namespace Zorvan::Content
