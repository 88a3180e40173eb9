/*
 * Runs the level tool in process through RunLevelTool, with string streams in place of the
 * console, and checks its exit code, its messages and the pictures it writes. RunTool bundles
 * those results into one ToolRun. LevelCopy gives a test a private, edited copy of the assets, so
 * a level can be broken without touching the shared ones. Pictures are read back with the PNG
 * helpers and judged by counting pixels of known colours. The paths are relative, so the working
 * directory has to be the one that holds the assets folder.
 */
#include "tools/level_tool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/engine/platform/temp_folder.h"

#include "tests/support/png_stats.h"

namespace Zorvan::Tools {
namespace {

using json = nlohmann::json;

struct ToolRun {
    int code = 0;
    std::string out;
    std::string err;
};

// The arguments start at the command, with no program name in front. Both streams are local to the
// call, so text from one run cannot satisfy a check on another.
ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunLevelTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A copy of the shipped assets (tests run from the build folder) with one level edited.
struct LevelCopy {
    engine::testing::TempFolder folder;
    std::filesystem::path file;

    // The whole assets tree is copied, not just the one level, so the edited level keeps the same
    // neighbours as the original. The change works on parsed JSON and can therefore reach a field
    // by its path.
    LevelCopy(const std::string& name, const std::function<void(json&)>& change) {
        std::filesystem::copy("assets", folder.path() / "assets", std::filesystem::copy_options::recursive);
        file = folder.path() / "assets/levels" / name;
        json level;
        {
            // The inner block closes the reading stream before the same file is truncated for
            // writing below.
            std::ifstream in(file);
            level = json::parse(in);
        }
        change(level);
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the tool finds a complete file as soon as the constructor returns.
        std::ofstream(file, std::ios::trunc) << level.dump(1);
    }
};

// Each broken level gets one message naming the field and the distance, and exit code 2.
TEST(LevelTool, MalformedLevelsGetOneClearMessage) {
    struct Case {
        const char* level;
        std::function<void(json&)> change;
        std::string field;
        std::string reason;
    };
    // Each case gives the level, the edit, the field the message must name and part of its reason.
    // The road case shows the arithmetic: a 10.0 m road reaches 5.0 m either side of its centre,
    // so an offset of 6.5 m lies outside it. The hazard is appended at the end of the list and is
    // expected at index 3, so the level must have three ends before the edit.
    const std::vector<Case> cases = {
        {"01-meadow-drive.json", [](json& j) { j["pieces"][2]["to"] = 900; }, "pieces[2].to",
         "(the length of the path)"},
        {"01-meadow-drive.json", [](json& j) { j["objects"][2]["offset"] = 6.5; }, "objects[2].offset",
         "the key at 222.0 m stands 6.5 m from the centre, off the 10.0 m road"},
        {"06-meadow-finale.json", [](json& j) { j["cameras"].erase("finisher"); }, "cameras.finisher",
         "the finisher at 326.0 m needs its camera"},
        {"05-rolling-hills.json",
         [](json& j) {
             j["ends"].push_back(json::parse(R"({"kind": "hazard", "at": 509, "size": [2, 2, 2]})"));
         },
         "ends[3].at", "the hazard at 509.0 m overlaps the finish of ends[0] at 509.0 m"},
        {"06-meadow-finale.json", [](json& j) { j["finisher"]["at"] = 450; }, "finisher.at",
         "must lie between the car's start at 5.0 m and the finish"},
    };
    for (const Case& c : cases) {
        LevelCopy copy(c.level, c.change);
        // Both commands have to refuse the level in the same way; map also needs an output path,
        // and that picture must not appear.
        for (const std::string command : {"check", "map"}) {
            std::vector<std::string> args = {command, copy.file.string()};
            if (command == "map") {
                args.push_back((copy.folder.path() / "map.png").string());
            }
            const ToolRun run = RunTool(args);
            EXPECT_EQ(run.code, 2) << c.field;
            EXPECT_NE(run.err.find(copy.file.string() + ": " + c.field + ": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
            // The message must be a single line: exactly one newline means no second error follows
            // from the first.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_FALSE(std::filesystem::exists(copy.folder.path() / "map.png"));
        }
    }
}

TEST(LevelTool, RejectsBadArguments) {
    // In order: no command at all, an unknown command, map without an output path, a size below
    // the minimum of 200, and a level that does not exist. All of them count as bad input, code 2.
    EXPECT_EQ(RunTool({}).code, 2);
    EXPECT_EQ(RunTool({"draw", "assets/levels/01-meadow-drive.json"}).code, 2);
    EXPECT_EQ(RunTool({"map", "assets/levels/01-meadow-drive.json"}).code, 2);
    EXPECT_EQ(RunTool({"map", "assets/levels/01-meadow-drive.json", "m.png", "--size", "5"}).code, 2);
    const ToolRun missing = RunTool({"check", "assets/levels/no-such-level.json"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no-such-level.json"), std::string::npos) << missing.err;
}

// What cannot be done is never reported as done: no "wrote" for a picture the disk
// refused, no wait for ever on a FIFO, no size read from the front of an argument.
TEST(LevelTool, FailuresAreNeverReportedAsSuccess) {
    engine::testing::TempFolder folder;
    const std::string fifo = (folder / "level.json").string();
    // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
    // does. The tool must look at the kind of file before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string level = "assets/levels/01-meadow-drive.json";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // On Linux /dev/full opens normally and fails when written to, so the error shows up only if
    // the result of the write is checked. It gives code 1, while unusable input gives 2. A lenient
    // number parser would take 300 from both "300abc" and " 300", which is why both must be
    // refused.
    const Case cases[] = {
        {{"map", level, "/dev/full", "--size", "300"}, 1, "zorvan-level: cannot write /dev/full"},
        {{"check", fifo}, 2, "is not a regular file"},
        {{"map", level, (folder / "m.png").string(), "--size", "300abc"}, 2, "--size: expected 200 to 8000"},
        {{"map", level, (folder / "m.png").string(), "--size", " 300"}, 2, "--size: expected 200 to 8000"},
    };
    for (const Case& c : cases) {
        // The cases share the same assertions, so the trace tells which arguments a failure
        // belongs to.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("wrote"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "m.png"));
}

// Pixels within `tolerance` (0-255 steps) of the colour.
std::size_t CountColor(const testing_support::Png& png, int r, int g, int b, int tolerance = 12) {
    // Channels are stored as 0..1, so the tolerance is scaled likewise, with a little slack so
    // that rounding does not drop a channel exactly at the limit. With a tolerance of 4, a wanted
    // 92 accepts 88 to 96. Each channel is tested by itself.
    const float t = static_cast<float>(tolerance) / 255.f + 1e-4f;
    const engine::Vec3 want(r / 255.f, g / 255.f, b / 255.f);
    return static_cast<std::size_t>(
        std::count_if(png.pixels.begin(), png.pixels.end(), [&](const engine::Vec3& c) {
            return std::abs(c.x - want.x) <= t && std::abs(c.y - want.y) <= t && std::abs(c.z - want.z) <= t;
        }));
}

// The plan shows the road, the ramp and the pick-ups; with --drive the path of the
// autopilot is drawn over it, and the summary says how the drive ended.
TEST(LevelTool, MapsALevelAndTheAutopilotsDrive) {
    engine::testing::TempFolder folder;
    const std::string level = "assets/levels/05-rolling-hills.json";
    const ToolRun check = RunTool({"check", level});
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.out.find("\"Rolling Hills\""), std::string::npos) << check.out;

    const ToolRun plain = RunTool({"map", level, (folder.path() / "plan.png").string(), "--size", "600"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const testing_support::Png plan = testing_support::Load(folder.path() / "plan.png");
    // Load returns a picture of height 0 when it cannot read the file, so this also stops the test
    // before it counts pixels that are not there.
    ASSERT_GT(plan.height, 600);
    EXPECT_GT(CountColor(plan, 92, 92, 100, 4), 2000u) << "road";
    EXPECT_GT(CountColor(plan, 255, 140, 46, 4), 20u) << "ramp";
    EXPECT_GT(CountColor(plan, 255, 205, 40, 4), 50u) << "coins";

    const ToolRun driven =
        RunTool({"map", level, (folder.path() / "drive.png").string(), "--size", "600", "--drive"});
    ASSERT_EQ(driven.code, 0) << driven.err;
    EXPECT_NE(driven.out.find("autopilot won"), std::string::npos) << driven.out;
    const testing_support::Png drive = testing_support::Load(folder.path() / "drive.png");
    // Flat out is drawn red: most of the drive is at full speed.
    EXPECT_GT(CountColor(drive, 255, 40, 30, 30), 500u);
    // The plain plan must hold none of this red, which proves that the pixels counted above come
    // from the drive. Even with a tolerance of 30 green may reach only 70, so the ramp (140) and
    // the coins (205) are not mistaken for it.
    EXPECT_EQ(CountColor(plan, 255, 40, 30, 30), 0u);
}

}  // namespace
}  // namespace Zorvan::Tools
