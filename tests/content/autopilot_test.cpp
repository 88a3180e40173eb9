#include <gtest/gtest.h>

#include <sys/wait.h>
#include "tests/support/shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/autopilot/autopilot.h"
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
        // 150 to 400 m at up to 22 m/s, a jump and a few seconds without control.
        EXPECT_GT(run.time, 10.0);
        EXPECT_LT(run.time, 40.0);
    }
    EXPECT_EQ(runs[1].index, 1);
    EXPECT_EQ(runs[2].file, "levels/03-night-ridge.json");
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

using testing_support::Shell;
using testing_support::ShellRun;

nlohmann::json Levels(const std::filesystem::path& report) {
    std::ifstream in(report);
    return nlohmann::json::parse(in).at("levels");
}

TEST(AutoplayCommand, SameSeedSameReportAndExitOneOnALoss) {
    engine::testing::TempFolder folder;
    const auto autoplay = [&](const std::filesystem::path& exe, const std::string& name, int levels) {
        return Shell(exe.string() + " --headless --no-render --seed 9 --autoplay=" + std::to_string(levels) +
                     " --data-dir " + (folder / (name + "-data")).string() + " --report " +
                     (folder / (name + ".json")).string());
    };
    for (const char* name : {"first", "second"}) {
        const ShellRun run = autoplay("./zorvan-drive", name, 3);
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    const nlohmann::json first = Levels(folder / "first.json");
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(first, Levels(folder / "second.json"));

    // Without the road beyond its jump, the first level ends on the floor below.
    const std::filesystem::path copy = folder / "game";
    std::filesystem::create_directories(copy);
    std::filesystem::copy_file("zorvan-drive", copy / "zorvan-drive");
    std::filesystem::permissions(copy / "zorvan-drive", std::filesystem::perms::owner_all);
    std::filesystem::copy("assets", copy / "assets", std::filesystem::copy_options::recursive);
    nlohmann::json meadow;
    {
        std::ifstream in(copy / "assets/levels/01-meadow.json");
        meadow = nlohmann::json::parse(in);
    }
    auto& pieces = meadow["pieces"];
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const nlohmann::json& p) { return p["from"].get<float>() > 130.f; }),
                 pieces.end());
    std::ofstream(copy / "assets/levels/01-meadow.json", std::ios::trunc) << meadow.dump();
    const ShellRun lost = autoplay(copy / "zorvan-drive", "lost", 1);
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    const nlohmann::json levels = Levels(folder / "lost.json");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["won"], false);
    EXPECT_EQ(levels[0]["end"], "failVolume");
    EXPECT_EQ(levels[0]["volume"], "fall");
}

}  // namespace
}  // namespace Zorvan::Content
