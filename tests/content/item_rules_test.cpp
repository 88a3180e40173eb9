/*
 * Each table entry pairs an edit of the parsed catalog JSON with text that the resulting problem
 * must contain. The loop applies one edit to a fresh copy of the assets, writes the catalog back
 * to disk and runs CheckContent over that folder. The source path is relative, so the working
 * directory must hold the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/check/content_checker.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content {
namespace {

using nlohmann::json;

// The checker on a copy of the shipped assets whose catalog a case breaks: one message
// each, naming the item's field.
TEST(ItemRules, EachBrokenItemGetsOneMessage) {
    struct Case {
        std::function<void(json&)> change;
        std::string expected;
    };
    // The explicit json& return type makes an assignment change the catalog itself; without it the
    // lambda would return a copy and the edit would be lost.
    const auto item = [](json& c, int category, int index) -> json& {
        return c["categories"][category]["items"][index];
    };
    // Indices and quoted names follow the shipped catalog's order, so reordering its items means
    // updating them here.
    const std::vector<Case> cases = {
        {[&](json& c) { item(c, 0, 2)["icon"] = ""; }, "categories[0].items[2].icon: is empty"},
        {[&](json& c) { item(c, 1, 3)["icon"] = item(c, 0, 1)["icon"]; },
         "categories[1].items[3].icon: \"skin-lime\" is already the icon of categories[0].items[1]"},
        {[&](json& c) { item(c, 2, 1)["contentToLoad"] = "FxMystery"; },
         "categories[2].items[1].contentToLoad: \"FxMystery\" names no item model"},
        {[&](json& c) { item(c, 0, 4)["contentToLoad"] = "WheelStar"; },
         "categories[0].items[4].contentToLoad: \"WheelStar\" is a wheel set, which a ON_CHARACTER category"},
        {[&](json& c) { item(c, 1, 0)["claimType"] = "Lottery"; }, "categories[1].items[0].claimType"},
        {[&](json& c) { c["categories"][2]["items"] = json::array(); },
         "categories[2].items: needs at least one item"},
    };
    for (const Case& c : cases) {
        // A new folder per case keeps one edit from adding problems to the next.
        engine::testing::TempFolder folder;
        const auto assets = folder / "assets";
        std::filesystem::copy("assets", assets, std::filesystem::copy_options::recursive);
        json catalog;
        std::ifstream(assets / "catalog.json") >> catalog;
        c.change(catalog);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the checker reads it.
        std::ofstream(assets / "catalog.json", std::ios::trunc) << catalog.dump(2);
        const std::vector<ContentError> problems = CheckContent(assets);
        ASSERT_EQ(problems.size(), 1u) << c.expected;
        const std::string message = problems.front().what();
        EXPECT_NE(message.find("assets/catalog.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Zorvan::Content
