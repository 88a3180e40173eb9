#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include "tests/support/shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/autopilot/autopilot.h"
#include "content/autopilot/driver.h"
#include "content/levels/centerline.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_parser.h"
#include "tests/content/game_world.h"

namespace Zorvan::Content {
namespace {

using test::GameWorld;

// Plays until the autopilot is done (or a minute of game time per level has gone by).
std::vector<LevelRun> Play(GameWorld& game, AutopilotOptions options) {
    const int limit = 60 * 60 * (options.levelCount + 1);
    const engine::Ref<Autopilot> pilot(&StartAutopilot(*game.world, std::move(options)));
    for (int frame = 0; frame < limit && pilot && !pilot->done(); ++frame) {
        game.Frames(1);
    }
    EXPECT_TRUE(pilot && pilot->done());
    return pilot ? pilot->runs() : std::vector<LevelRun>{};
}

TEST(Autopilot, WinsEveryShippedLevel) {
    GameWorld game;
    AutopilotOptions options;
    options.levelCount = 3;
    const std::vector<LevelRun> runs = Play(game, options);
    ASSERT_EQ(runs.size(), 3u);
    for (const LevelRun& run : runs) {
        SCOPED_TRACE(run.file);
        EXPECT_TRUE(run.won);
        EXPECT_EQ(run.end, "finish");
        EXPECT_EQ(run.keys, 1);
        EXPECT_GE(run.coins, 20);
        // 350 to 450 m at up to 22 m/s, a jump and a few seconds without control.
        EXPECT_GT(run.time, 10.0);
        EXPECT_LT(run.time, 40.0);
        EXPECT_GT(run.margin, 0.f) << "the car kept to the road";
    }
    EXPECT_EQ(runs[1].index, 1);
    EXPECT_EQ(runs[2].file, "levels/03-farm-bridge.json");
}

// Full lock from the start drives the car off the road: the floor's fall volume ends the run.
TEST(Autopilot, ReportsAFallIntoAFailVolume) {
    GameWorld game;
    AutopilotOptions options;
    options.makeDriver = [] { return std::make_unique<FixedDriver>(1.f, 1.f); };
    const std::vector<LevelRun> runs = Play(game, options);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].won);
    EXPECT_EQ(runs[0].end, "failVolume");
    EXPECT_EQ(runs[0].volume, "fall");
    EXPECT_LT(runs[0].time, 30.0);
}

// A road that ends over nothing: with no floor below, only the car's game-over timer can
// end the run, and the report says so.
TEST(Autopilot, ReportsTheGameOverTimer) {
    GameContent content = LoadGameContent("assets");
    const nlohmann::json level = nlohmann::json::parse(R"({
      "name": "Dead End",
      "path": [{"position": [0, 0, 0]}, {"position": [0, 0, 120]}],
      "pieces": [{"kind": "road", "from": 0, "to": 50}],
      "ends": [{"kind": "finish", "at": 110}],
      "cameras": {"start": {}, "driving": {}, "finisher": {}, "won": {}, "failed": {}},
      "car": {"at": 5},
      "dashboard": {"steeringWheel": {"position": [0, -1, 2]}, "lever": {"position": [1, -1, 2]},
                    "speedArrow": {"position": [-1, -1, 2]}}
    })");
    content.assets->gameLevels = {
        BuildLevelTemplate(std::make_shared<const LevelDesc>(ParseLevel(level, "levels/dead-end.json")))};
    GameWorld game(std::move(content));
    const std::vector<LevelRun> runs = Play(game, AutopilotOptions{});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].won);
    EXPECT_EQ(runs[0].end, "gameOverTimer");
    EXPECT_EQ(runs[0].volume, "");
    EXPECT_EQ(runs[0].file, "levels/dead-end.json");
}

// A level that cannot be built: the manager's own load and the autopilot's both fail; the
// autopilot stops within its time limit, having played nothing.
TEST(Autopilot, GivesUpOnALevelThatDoesNotLoad) {
    GameContent content = LoadGameContent("assets");
    content.assets->gameLevels = {
        engine::MakeTemplate("Broken", [](engine::Object&) { throw std::runtime_error("no road"); })};
    GameWorld game(std::move(content));
    const std::vector<LevelRun> runs = Play(game, AutopilotOptions{});
    EXPECT_TRUE(runs.empty());
    const engine::Ref<Autopilot> pilot(game.world->FindObjectOfType<Autopilot>());
    ASSERT_TRUE(pilot);
    EXPECT_FALSE(pilot->startedAny());
    EXPECT_FALSE(pilot->allWon());
    EXPECT_EQ(pilot->failure(), "the level 0 did not load");
    EXPECT_TRUE(game.log.Contains("GameManager - the level 0 cannot be loaded: no road"));
}

// Wedged (no headway along the road), the driver backs off with the wheel the other way
// for a moment, then drives on; moving along, it never reverses.
TEST(PurePursuitDriver, BacksOffWhenWedgedThenDrivesOn) {
    const Centerline line({{{0, 0, 0}, 8, 0}, {{0, 0, 100}, 8, 0}});
    DriveInput in;
    in.line = &line;
    in.position = {-2.f, 0.f, 20.f};  // left of the line, facing along it: steer right
    in.progress = 20.f;
    in.maxTurnAngle = 9.f;
    in.dt = 1.f / 60.f;
    PurePursuitDriver moving;
    for (int frame = 0; frame < 600; ++frame) {
        in.progress += 0.3f;
        ASSERT_GT(moving.Drive(in).speedRatio, 0.f) << frame;
    }

    PurePursuitDriver wedged;
    in.progress = 20.f;
    std::vector<DriveCommand> commands;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        commands.push_back(wedged.Drive(in));
    }
    const auto reversing = [](const DriveCommand& c) { return c.speedRatio < 0.f; };
    const auto first = std::find_if(commands.begin(), commands.end(), reversing);
    ASSERT_NE(first, commands.end());
    EXPECT_NEAR(static_cast<float>(first - commands.begin()) / 60.f, wedged.stuckSeconds, 0.05f);
    EXPECT_GT(commands.front().turnRatio, 0.f);
    EXPECT_LT(first->turnRatio, 0.f) << "backing up, the wheel goes the other way";
    const auto resumed = std::find_if_not(first, commands.end(), reversing);
    ASSERT_NE(resumed, commands.end()) << "it drives on after backing off";
    EXPECT_NEAR(static_cast<float>(resumed - first) / 60.f, wedged.reverseSeconds, 0.05f);
    EXPECT_GT(resumed->speedRatio, 0.f);
}

// A hazard on one side of the road: the driver keeps to the other side as it passes,
// and to the middle again once it is behind.
TEST(PurePursuitDriver, KeepsClearOfAHazard) {
    const Centerline line({{{0, 0, 0}, 8, 0}, {{0, 0, 200}, 8, 0}});
    struct Case {
        float hazardOffset;
        float steer;  // the sign of the turn approaching it
    };
    for (const Case c : {Case{2.f, -1.f}, Case{-2.f, 1.f}}) {
        EndDesc hazard;
        hazard.kind = EndKind::Hazard;
        hazard.place.at = 60.f;
        hazard.place.offset = c.hazardOffset;
        hazard.size = {2.f, 2.f, 2.f};
        const std::vector<EndDesc> ends = {hazard};
        DriveInput in;
        in.line = &line;
        in.ends = &ends;
        in.maxTurnAngle = 9.f;
        in.dt = 1.f / 60.f;
        in.speed = 20.f;
        PurePursuitDriver driver;
        // A car that follows its commands along the straight: x across, z along.
        float x = 0.f;
        float heading = 0.f;  // radians, + to the right
        float closest = 10.f;
        for (float z = 5.f; z < 150.f; z += in.speed * in.dt) {
            in.position = {x, 0.f, z};
            in.forward = {std::sin(heading), 0.f, std::cos(heading)};
            in.right = {std::cos(heading), 0.f, -std::sin(heading)};
            in.progress = z;
            const DriveCommand command = driver.Drive(in);
            if (z > 40.f && z < 45.f) {
                EXPECT_EQ(command.turnRatio > 0.f ? 1.f : -1.f, c.steer) << "at " << z;
            }
            heading += command.turnRatio * in.maxTurnAngle * 0.017453292f * in.speed * in.dt;
            x += std::sin(heading) * in.speed * in.dt;
            if (std::abs(z - 60.f) < 1.f) {
                closest = std::min(closest, std::abs(x - c.hazardOffset) - 1.f);
            }
        }
        EXPECT_GT(closest, 1.5f) << "the car's centre passes well clear of the hazard's side";
        EXPECT_LT(std::abs(x), 0.2f) << "back on the middle of the road";
    }
}

using testing_support::Shell;
using testing_support::ShellRun;

nlohmann::json Levels(const std::filesystem::path& report) {
    std::ifstream in(report);
    return nlohmann::json::parse(in).at("levels");
}

nlohmann::json SavedGame(const std::filesystem::path& dataDir) {
    const ShellRun dump = Shell("./zorvan-save dump " + (dataDir / "product.sav").string() + " 2>/dev/null");
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    return nlohmann::json::parse(dump.output);
}

// The bot plays from the home screen through the HUD and the win panel, as a person does.
TEST(AutoplayCommand, PlaysThroughTheScreensTheSameWayTwiceAndPaysWhatItReports) {
    engine::testing::TempFolder folder;
    const auto autoplay = [&](const std::string& name, const std::string& flags) {
        return Shell("./zorvan-drive --headless --no-render --seed 1 " + flags + " --data-dir " +
                     (folder / (name + "-data")).string() + " --report " +
                     (folder / (name + ".json")).string());
    };
    for (const char* name : {"first", "second"}) {
        const ShellRun run = autoplay(name, "--autoplay=3");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const nlohmann::json first = Levels(folder / "first.json");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, Levels(folder / "second.json"));
    std::int64_t paid = 0;
    int keys = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const nlohmann::json& run = first[i];
        SCOPED_TRACE(run.dump());
        EXPECT_EQ(run["index"], i);
        EXPECT_EQ(run["won"], true);
        // Three keys open the chest room, and are spent there; otherwise the bonus cards.
        keys = std::min(keys + run["keys"].get<int>(), 3);
        const char* reward = keys == 3 ? "ChestRoomPanel" : "BonusCardsPanel";
        EXPECT_EQ(run["screens"], nlohmann::json({"GamePanel", "WinPanel", reward, "MainPanel"}));
        if (keys == 3) {
            keys = 0;
        }
        // Ads are off in the shipped configuration: the plain collect, levelEarning + coins,
        // then the one bonus card taken (coins, or an item); the few coins touched in the
        // level's last 0.15 s count later.
        EXPECT_GE(run["paid"], 100 + run["coins"].get<int>() - 3);
        paid += run["paid"].get<std::int64_t>();
    }
    const nlohmann::json saved = SavedGame(folder / "first-data");
    EXPECT_EQ(saved["softCurrency"], paid);
    EXPECT_EQ(saved["levelProgression"], 3);
    EXPECT_EQ(saved["keyCount"], keys) << "the keys picked up, capped at three, less those spent";

    // Driven off the road once: the lose popup, home on the same level, and a win.
    const ShellRun lost = autoplay("lost", "--autoplay=1 --autoplay-lose=0");
    ASSERT_EQ(lost.exitCode, 0) << lost.output;
    const nlohmann::json levels = Levels(folder / "lost.json");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]["won"], false);
    EXPECT_EQ(levels[0]["end"], "failVolume");
    EXPECT_EQ(levels[0]["paid"], 0);
    EXPECT_EQ(levels[0]["screens"], nlohmann::json({"GamePanel", "LosePopup", "MainPanel"}));
    EXPECT_EQ(levels[1]["index"], 0) << "the same level again";
    EXPECT_EQ(levels[1]["won"], true);
    EXPECT_EQ(SavedGame(folder / "lost-data")["levelProgression"], 1);
}

// The player model plays the same screens with a person's limits; its seed decides its
// errors, so the same seed plays the same run.
TEST(AutoplayCommand, ThePlayerModelWinsTheFirstLevelTheSameWayForASeed) {
    engine::testing::TempFolder folder;
    const auto human = [&](const std::string& name, const std::string& flags) {
        return Shell("./zorvan-drive --headless --no-render --autoplay-human=1 " + flags + " --data-dir " +
                     (folder / (name + "-data")).string() + " --report " +
                     (folder / (name + ".json")).string());
    };
    for (const char* name : {"first", "second"}) {
        const ShellRun run = human(name, "--seed 5");
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const nlohmann::json first = Levels(folder / "first.json");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first, Levels(folder / "second.json"));
    for (const nlohmann::json& run : first) {
        SCOPED_TRACE(run.dump());
        EXPECT_EQ(run["won"], true);
        EXPECT_EQ(run["attempts"], 1);
        for (const char* shown : {"coins", "progress", "playerScore", "rivalScore"}) {
            EXPECT_TRUE(run["hud"].contains(shown)) << shown;
        }
    }
}

// Pressing Play and leaving the wheel alone never wins: without a hand on the wheel the
// car leaves the road at a bend, or stops against its rail, whether the lever stays as
// the level starts it or is held at full speed. These levels all used to drive
// themselves to the finish.
class HandsOff : public testing::TestWithParam<int> {};

TEST_P(HandsOff, TheLevelIsNotWonWithTheWheelLeftAlone) {
    engine::testing::TempFolder folder;
    for (const char* lever : {"start", "full"}) {
        SCOPED_TRACE(lever);
        const std::filesystem::path report = folder / (std::string(lever) + ".json");
        const ShellRun run = Shell(
            "./zorvan-drive --headless --no-render --seed 1 --autoplay --hands-off=" + std::string(lever) +
            " --level " + std::to_string(GetParam()) + " --data-dir " + (folder / lever).string() +
            " --report " + report.string());
        EXPECT_EQ(run.exitCode, 1) << run.output;
        const nlohmann::json levels = Levels(report);
        ASSERT_EQ(levels.size(), 1u) << "one attempt, not retried";
        EXPECT_EQ(levels[0]["index"], GetParam());
        EXPECT_EQ(levels[0]["won"], false) << levels[0].dump();
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsThatDroveThemselves, HandsOff, testing::Values(0, 1, 2, 3, 4, 6, 8));

// A saved campaign loads its level at launch, so the driving camera blends in from
// further away and the wheel sweeps across the screen under the finger as the level
// starts; the bot steers on from the angle the wheel shows and keeps the car on its line.
TEST(AutoplayCommand, ContinuesASavedCampaignWithoutLosing) {
    engine::testing::TempFolder folder;
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    const ShellRun saved =
        Shell("echo '{\"levelProgression\":16}' | ./zorvan-save write " + (data / "product.sav").string());
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    const ShellRun run = Shell("./zorvan-drive --headless --no-render --seed 1 --autoplay=1 --data-dir " +
                               data.string() + " --report " + (folder / "r.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json levels = Levels(folder / "r.json");
    ASSERT_EQ(levels.size(), 1u) << levels.dump();
    EXPECT_EQ(levels[0]["index"], 16);
    EXPECT_EQ(levels[0]["won"], true);
    EXPECT_GT(levels[0]["margin"].get<double>(), 1.0) << "the car kept near the middle of the narrow road";
}

// A level nobody can finish: the bot retries it, then gives up and the run fails.
TEST(AutoplayCommand, GivesUpOnALevelLostThreeTimes) {
    engine::testing::TempFolder folder;
    // Without the road beyond its jump, the first level ends on the floor below.
    const std::filesystem::path copy = folder / "game";
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file("zorvan-drive", copy / "zorvan-drive");
    std::filesystem::permissions(copy / "zorvan-drive", std::filesystem::perms::owner_all);
    std::filesystem::copy("assets", copy / "assets", std::filesystem::copy_options::recursive);
    nlohmann::json meadow;
    {
        std::ifstream in(copy / "assets/levels/01-meadow-drive.json");
        meadow = nlohmann::json::parse(in);
    }
    auto& pieces = meadow["pieces"];
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const nlohmann::json& p) { return p["from"].get<float>() > 130.f; }),
                 pieces.end());
    std::ofstream(copy / "assets/levels/01-meadow-drive.json", std::ios::trunc) << meadow.dump();
    const ShellRun lost =
        Shell((copy / "zorvan-drive").string() + " --headless --no-render --seed 9 --autoplay=1" +
              " --data-dir " + (folder / "data").string() + " --report " + (folder / "lost.json").string());
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    EXPECT_NE(lost.output.find("the autopilot gave up: the level 0 was lost 3 times"), std::string::npos)
        << lost.output;
    const nlohmann::json levels = Levels(folder / "lost.json");
    ASSERT_EQ(levels.size(), 3u);
    int attempt = 0;
    for (const nlohmann::json& run : levels) {
        EXPECT_EQ(run["attempts"], ++attempt);
        EXPECT_EQ(run["won"], false);
        EXPECT_EQ(run["end"], "failVolume");
        EXPECT_EQ(run["volume"], "fall");
    }
}

// From a save with coins to spend and three keys: the bot buys and equips an item on its
// first look at the shop, opens the chest room after the first win and draws a bonus card
// after the second, and the report's shop section says what the saved game holds.
TEST(AutoplayCommand, PlaysTheRewardLoopAndItsShopReportMatchesTheSave) {
    engine::testing::TempFolder folder;
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(Shell(R"(echo '{"softCurrency":1000,"keyCount":3}' | ./zorvan-save write )" +
                    (data / "product.sav").string())
                  .exitCode,
              0);
    const std::filesystem::path report = folder / "r.json";
    const ShellRun run = Shell("./zorvan-drive --headless --no-render --seed 1 --autoplay=2 --data-dir " +
                               data.string() + " --report " + report.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json r;
    {
        std::ifstream in(report);
        r = nlohmann::json::parse(in);
    }
    ASSERT_EQ(r["levels"].size(), 2u);
    EXPECT_EQ(r["levels"][0]["screens"][2], "ChestRoomPanel");
    EXPECT_EQ(r["levels"][1]["screens"][2], "BonusCardsPanel");

    const nlohmann::json& shop = r["shop"];
    ASSERT_FALSE(shop["purchases"].empty()) << shop.dump();
    const nlohmann::json saved = SavedGame(data);
    EXPECT_EQ(shop["coins"], saved["softCurrency"]);
    EXPECT_EQ(shop["keys"], saved["keyCount"]);
    const nlohmann::json& items = saved["unlockableContentDataList"];
    ASSERT_EQ(shop["items"].size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(shop["items"][i]["equipped"], items[i]["currentUnlockableContentID"]) << i;
        EXPECT_EQ(shop["items"][i]["unlocked"], items[i]["unlockedContentList"]) << i;
    }
    const nlohmann::json& bought = shop["purchases"][0];
    EXPECT_EQ(bought["equipped"], true) << "the unlock animation equips what was bought";
    const nlohmann::json& unlocked = items[bought["category"].get<std::size_t>()]["unlockedContentList"];
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), bought["item"]), unlocked.end());
}

}  // namespace
}  // namespace Zorvan::Content
