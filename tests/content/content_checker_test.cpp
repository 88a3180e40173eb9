/*
 * Breaks private copies of the shipped assets and compares the content checker's messages with the
 * text expected for each break. An AssetCopy makes the copy, Edit changes one JSON file through a
 * callback, and Problems runs the checker and returns its messages as strings. Breaks that a
 * parsed JSON value cannot express are written as raw text instead. The tables count on the
 * shipped assets passing cleanly, so that the single message found comes from the edit. The assets
 * are found relative to the working directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "content/check/content_checker.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content {
namespace {

using nlohmann::json;

// A copy of the shipped assets whose files a test can break.
struct AssetCopy {
    // Declared before assets, because members are initialized in declaration order and assets is
    // built from this folder.
    engine::testing::TempFolder folder;
    std::filesystem::path assets = folder / "assets";

    AssetCopy() { std::filesystem::copy("assets", assets, std::filesystem::copy_options::recursive); }

    // Parses the file, lets the callback change the value in memory and writes it back. The result
    // is well-formed JSON again, so this suits wrong values and fields but not broken syntax.
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json j;
        {
            // The inner block closes this reader before the same file is truncated for writing.
            std::ifstream in(assets / file);
            j = json::parse(in);
        }
        change(j);
        // The temporary stream is destroyed at the end of this statement, which flushes the file
        // before the checker reads it.
        std::ofstream(assets / file, std::ios::trunc) << j.dump(2);
    }
    // Keeps the checker's own order, which the test with several broken files relies on.
    std::vector<std::string> Problems() const {
        std::vector<std::string> out;
        for (const ContentError& e : CheckContent(assets)) {
            out.emplace_back(e.what());
        }
        return out;
    }
};

constexpr const char* kConfig = "config.json";
constexpr const char* kCatalog = "catalog.json";
constexpr const char* kMeadow = "levels/01-meadow-drive.json";
constexpr const char* kHills = "levels/05-rolling-hills.json";
constexpr const char* kRidge = "levels/03-farm-bridge.json";
constexpr const char* kSummit = "levels/24-summit-finale.json";

TEST(ContentChecker, ShippedContentHasNoProblem) {
    // Comparing whole vectors makes a failure print the unexpected messages, not just their
    // number.
    EXPECT_EQ(AssetCopy().Problems(), std::vector<std::string>{});
}

// Each malformed file gets exactly one message naming the file, the field and the reason.
TEST(ContentChecker, NamesTheFileTheFieldAndTheReason) {
    // The field must follow the file name exactly, while the reason may stand anywhere in the
    // message.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        std::string field;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {kConfig, [](json& j) { j["game"]["wheelDetectionLayerMask"] = 512; }, "game.wheelDetectionLayerMask",
         "must select the Ground layer"},
        {kConfig, [](json& j) { j["game"]["wheelDetectionLayerMask"] = 256 + 1024; },
         "game.wheelDetectionLayerMask", "not ground"},
        {kConfig, [](json& j) { j["game"]["maxSpeed"] = "fast"; }, "game.maxSpeed", "expected a number"},
        {kConfig, [](json& j) { j["game"]["speedForDrifting"] = 1.5; }, "game.speedForDrifting",
         "expected 0 to 1"},
        {kConfig, [](json& j) { j["ui"]["chestSmallCoinsGainArray"] = {1, 2, 3, 4, 5, 6, 7}; },
         "ui.chestSmallCoinsGainArray", "needs at least 8 amounts"},
        {kConfig, [](json& j) { j["ui"]["bonusCardGemBigRewardAvailableArray"] = json::array(); },
         "ui.bonusCardGemBigRewardAvailableArray", "must not be empty"},
        {kConfig, [](json& j) { j["ui"]["firstChestItemIndex"] = 99; }, "ui.firstChestItemIndex",
         "has no item 99"},
        {kConfig, [](json& j) { j["theme"]["selectedTheme"] = 4; }, "theme.selectedTheme", "has no theme 4"},
        {kCatalog, [](json& j) { j["levels"] = json::array(); }, "levels", "needs at least one level"},
        {kCatalog, [](json& j) { j["levels"][1] = "levels/missing.json"; }, "levels[1]",
         "which is not a file"},
        {kCatalog, [](json& j) { j["levels"][2] = kMeadow; }, "levels[2]", "a second time"},
        {kMeadow, [](json& j) { j["cameras"].erase("won"); }, "cameras.won", "missing"},
        {kMeadow, [](json& j) { j["ends"] = json::parse(R"([{"kind": "fall"}])"); }, "ends",
         "needs a finish"},
        {kMeadow, [](json& j) { j.erase("car"); }, "car", "missing"},
        {kMeadow, [](json& j) { j["dashboard"].erase("lever"); }, "dashboard.lever", "missing"},
        {kMeadow, [](json& j) { j["objects"][0]["to"] = 999; }, "objects[0].to", "(the length of the path)"},
        {kMeadow, [](json& j) { j["objcts"] = json::array(); }, "objcts", "unknown field"},
        {kMeadow,
         [](json& j) { j["pieces"].push_back(json::parse(R"({"kind": "road", "from": 300, "to": 310})")); },
         "pieces[4].from", "overlaps pieces[2]"},
        {kMeadow,
         [](json& j) {
             // Only 0.2 m from the origin, so the expected reason holds as long as the level's
             // first point lies at or near the origin.
             j["path"][1]["position"] = {0, 0, 0.2};
         },
         "path[1].position", "less than 0.5 m from the point before"},
        {kMeadow, [](json& j) { j["theme"] = "lava"; }, "theme", "expected one of day"},
        {kHills, [](json& j) { j["car"]["at"] = 200; }, "car.at", "must start on a road or bridge"},
        {kHills, [](json& j) { j["objects"][6]["icon"] = "castle"; }, "objects[6].icon", "expected one of"},
        {kHills, [](json& j) { j["ends"][1]["kind"] = "lava"; }, "ends[1].kind", "expected one of finish"},
        {kRidge,
         [](json& j) {
             // Both ends move together, so the range still ascends, from 152 to 158, and the
             // position on the road pieces is the one thing wrong.
             j["pieces"][3]["from"] = 152;
             j["pieces"][3]["to"] = 158;
         },
         "pieces[3].from", "a ramp must lie on a single road piece"},
        {kRidge, [](json& j) { j["objects"][2]["blastRange"] = 0; }, "objects[2].blastRange",
         "must be above 0"},
        // A jump takes the controls away for 5 s at up to 22 m/s: 110 m past the jump zone.
        {kSummit, [](json& j) { j["objects"][6]["at"] = 162; }, "objects[6].at",
         "the police car at 162.0 m stands where the jump zone at 125.0 m throws the car, which cannot be "
         "steered again before 235.0 m"},
        {kHills,
         [](json& j) {
             // With the same reach of 110 m, the zone at 188 m extends to 298 m, so a hazard at
             // 297 m is just inside it. It is expected at index 3, which ties the case to a level
             // with three ends.
             j["ends"].push_back(json::parse(R"({"kind": "hazard", "at": 297, "size": [2, 2, 2]})"));
         },
         "ends[3].at", "the hazard at 297.0 m stands where the jump zone at 188.0 m"},
        {kRidge,
         [](json& j) {
             // The zone at 144 m reaches to 254 m, which covers the whole ramp from 200 to 210 m.
             j["pieces"].push_back(json::parse(R"({"kind": "ramp", "from": 200, "to": 210, "height": 1})"));
         },
         "pieces[5].from", "the ramp at 200.0 m stands where the jump zone at 144.0 m"},
        // What a level may hold: coordinates, path length, objects, numbers anywhere.
        {kMeadow,
         [](json& j) {
             // Still fits in a float, whose limit is about 3.4e38, so it is the range check on
             // plain numbers that has to refuse it.
             j["path"][1]["position"] = {3e38, 0, 0};
         },
         "path[1].position[0]", "expected -100000 to 100000"},
        {kMeadow,
         [](json& j) {
             // Within the 100000 allowed for a number but beyond the 10000 m allowed for a
             // coordinate, so this reaches the narrower check.
             j["path"][1]["position"] = {0, 0, 90000};
         },
         "path[1].position", "expected coordinates from -10000 to 10000 m"},
        {kMeadow,
         [](json& j) {
             // Each coordinate stays under 10000, so the coordinate check passes; the two legs of
             // 9000 m add up to 18000 m and break the length limit.
             j["path"] = json::parse(R"([{"position": [0, 0, 0]}, {"position": [0, 0, 9000]},
                                         {"position": [9000, 0, 9000]}])");
         },
         "path", "18000.0 m long from point to point; a level is at most 10000 m"},
        {kMeadow,
         [](json& j) {
             // The range for plain numbers also applies away from the path, here to a camera
             // offset.
             j["cameras"]["start"]["followOffset"] = {0, -3e38, 0};
         },
         "cameras.start.followOffset[1]", "expected -100000 to 100000"},
        {kMeadow,
         [](json& j) {
             // A row from 0 to 354 m at every 0.5 m has 708 gaps and so 709 coins. Two rows make
             // 1418 and the third brings 2127, past 2000, so the message names the third row
             // added, at index 11.
             for (int i = 0; i < 3; ++i) {
                 j["objects"].push_back(
                     json::parse(R"({"kind": "coins", "from": 0, "to": 354, "every": 0.5})"));
             }
         },
         "objects[11].every", "makes a row of 709 coins; a level holds at most 2000 objects"},
        {kMeadow,
         [](json& j) {
             // Emptied first so that the count is exactly 2001, one above the limit, whatever the
             // level shipped with.
             j["objects"] = json::array();
             for (int i = 0; i < 2001; ++i) {
                 j["objects"].push_back(json::parse(R"({"kind": "coin", "at": 10})"));
             }
         },
         "objects", "lists 2001 entries; a level holds at most 2000"},
        {kCatalog, [](json& j) { j["levels"][0] = "../../../../../etc/passwd"; }, "levels[0]",
         "must name a file inside the asset folder"},
        {kCatalog, [](json& j) { j["categories"][1]["classicBuyPrice"] = -600; },
         "categories[1].classicBuyPrice", "must be 0 or more"},
        {kCatalog, [](json& j) { j["categories"] = json::array(); }, "categories",
         "needs at least one category"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from adding messages to the next.
        AssetCopy copy;
        copy.Edit(c.file, c.change);
        const std::vector<std::string> problems = copy.Problems();
        // Has to be an ASSERT, since problems[0] is read below and an empty list would make that
        // invalid.
        ASSERT_EQ(problems.size(), 1u) << c.file << " " << c.field;
        const std::string expected = "assets/" + std::string(c.file) + ": " + c.field + ": ";
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with the expected text, such as "assets/config.json: game.maxSpeed:
        // ".
        EXPECT_EQ(problems[0].rfind(expected, 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.reason), std::string::npos) << problems[0];
    }
}

// A number beyond a double's range is named like any other bad value, in every kind of file.
TEST(ContentChecker, NumbersTooLargeForADoubleAreNamed) {
    struct Case {
        const char* file;
        const char* text;
        const char* replacement;
        const char* message;
    };
    // The last case splits one field in two: the first "width" gets 1e999 and its old value moves
    // to a key "w", so the syntax stays valid.
    const Case cases[] = {
        {kConfig, "\"maxSpeed\": 22.0", "\"maxSpeed\": 1e999",
         "assets/config.json: game.maxSpeed: the number 1e999 is too large"},
        {kCatalog, "\"firstBuyPrice\": 250", "\"firstBuyPrice\": -1e999",
         "assets/catalog.json: categories[0].firstBuyPrice: the number -1e999 is too large"},
        {kHills, "\"width\"", "\"width\": 1e999, \"w\"",
         "assets/levels/05-rolling-hills.json: path[0].width: the number 1e999"},
    };
    for (const Case& c : cases) {
        AssetCopy copy;
        // Patched as text because a json value holds numbers as doubles, so 1e999 could not pass
        // through Edit.
        std::string text = engine::testing::ReadRaw(copy.assets / c.file);
        const std::size_t at = text.find(c.text);
        // Stops here if the shipped file is reformatted and the searched text no longer matches;
        // replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.text;
        engine::testing::WriteRaw(copy.assets / c.file, text.replace(at, std::strlen(c.text), c.replacement));
        const std::vector<std::string> problems = copy.Problems();
        ASSERT_EQ(problems.size(), 1u) << c.file;
        EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
    }
}

// A level entry that is a link out of the asset folder is refused like a "../" path.
TEST(ContentChecker, LevelFilesStayInsideTheAssetFolder) {
    AssetCopy copy;
    // The target is a valid level placed beside the asset folder, so its location is the only
    // thing to complain about.
    engine::testing::WriteRaw(copy.folder / "outside.json", engine::testing::ReadRaw(copy.assets / kMeadow));
    std::filesystem::create_symlink(copy.folder / "outside.json", copy.assets / "levels" / "04-link.json");
    // Appended after the 24 shipped levels, which gives the entry index 24 in the message. Adding
    // a level to the catalog changes that number.
    copy.Edit(kCatalog, [](json& j) { j["levels"].push_back("levels/04-link.json"); });
    const std::vector<std::string> problems = copy.Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "assets/catalog.json: levels[24]: names \"levels/04-link.json\", which leads outside the "
              "asset folder");
}

TEST(ContentChecker, ReportsEveryBadFileOnce) {
    AssetCopy copy;
    // Cut off after the key, which Edit could not produce; the message is expected to name "name",
    // the field being read at that point.
    engine::testing::WriteRaw(copy.assets / kHills, "{\"name\": ");
    copy.Edit(kRidge, [](json& j) { j["cameras"].erase("start"); });
    copy.Edit(kConfig, [](json& j) { j["ui"]["bonusCardGemSmallRewardAvailableArray"] = json::array(); });
    const std::vector<std::string> problems = copy.Problems();
    // The files are broken in the order 05, 03, config but reported as config, 03, 05, so the
    // order comes from the checker and not from the edits.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("assets/config.json: ui.bonusCardGemSmallRewardAvailableArray"),
              std::string::npos);
    EXPECT_NE(problems[1].find("assets/levels/03-farm-bridge.json: cameras.start: missing"),
              std::string::npos);
    EXPECT_NE(problems[2].find("assets/levels/05-rolling-hills.json: name: is not valid JSON"),
              std::string::npos);
}

}  // namespace
}  // namespace Zorvan::Content
