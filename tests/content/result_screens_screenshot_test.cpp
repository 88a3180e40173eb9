// The end-of-level screens as the executable draws them on this machine's offscreen GL:
// one bot run per picture size through the daily offer, a lost level and a won one,
// with ads and the free offers switched on so that the win panel shows its multiplier
// gauge. Checked by coarse statistics and by the buttons the run reports on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/engine/platform/temp_folder.h"
#include "tests/support/png_stats.h"
#include "tests/support/shell.h"

namespace Zorvan::Content {
namespace {

using testing_support::Png;

// The spread of luminance over a rectangle of the picture (pixels, top-left origin).
float Spread(const Png& png, float x, float y, float w, float h) {
    Png region;
    for (int row = std::max(0, static_cast<int>(y)); row < std::min(png.height, static_cast<int>(y + h));
         ++row) {
        for (int col = std::max(0, static_cast<int>(x)); col < std::min(png.width, static_cast<int>(x + w));
             ++col) {
            region.pixels.push_back(png.at(col, row));
        }
    }
    return region.pixels.empty() ? 0.f : testing_support::LuminanceSpread(region);
}

struct ResultScreens : ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ResultScreens, AreDrawnWithTheirButtonsOnScreen) {
    const auto [width, height] = GetParam();
    engine::testing::TempFolder folder;
    const std::filesystem::path game = folder / "game";
    std::filesystem::create_directories(game);
    std::filesystem::copy_file("zorvan-drive", game / "zorvan-drive");
    std::filesystem::permissions(game / "zorvan-drive", std::filesystem::perms::owner_all);
    std::filesystem::copy("assets", game / "assets", std::filesystem::copy_options::recursive);
    nlohmann::json config;
    {
        std::ifstream in(game / "assets/config.json");
        config = nlohmann::json::parse(in);
    }
    config["application"]["enableAds"] = true;
    config["application"]["enableFakeRV"] = true;
    std::ofstream(game / "assets/config.json", std::ios::trunc) << config.dump(2);

    const testing_support::ShellRun run = testing_support::Shell(
        (game / "zorvan-drive").string() + " --headless --size " + std::to_string(width) + "x" +
        std::to_string(height) + " --autoplay=1 --autoplay-lose=0 --seed 1 --data-dir " +
        (folder / "data").string() + " --screenshot " + (folder / "{screen}.png").string() +
        " --screenshot-screen MainPanel@40,ItemUnlockPopup@28,LosePopup@40,WinPanel@525 --report " +
        (folder / "report.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    nlohmann::json report;
    {
        std::ifstream in(folder / "report.json");
        report = nlohmann::json::parse(in);
    }

    // The buttons a player must see on each picture.
    const std::map<std::string, std::vector<std::string>> keyButtons{
        {"MainPanel", {}},  // due while the item popup's shot is taken: each picture in turn
        {"ItemUnlockPopup",
         {"ItemUnlockPopup_ShopType_ClaimBtn_RV", "ItemUnlockPopup_ShopType_autoEquipBtn"}},
        {"LosePopup", {"RetryFakeRVBtn"}},
        {"WinPanel", {"FakeRVMultiplyCollectBtn"}},
    };
    ASSERT_EQ(report["screenshots"].size(), keyButtons.size());
    for (const nlohmann::json& shot : report["screenshots"]) {
        const std::string screen = shot["screen"];
        SCOPED_TRACE(screen);
        const Png png = testing_support::Load(shot["file"].get<std::string>());
        ASSERT_EQ(png.width, width);
        ASSERT_EQ(png.height, height);
        EXPECT_GT(testing_support::LuminanceSpread(png), 0.06f) << "not a blank picture";
        for (const std::string& name : keyButtons.at(screen)) {
            SCOPED_TRACE(name);
            const nlohmann::json* found = nullptr;
            for (const nlohmann::json& widget : shot["widgets"]) {
                found = widget["name"] == name ? &widget : found;
            }
            ASSERT_NE(found, nullptr) << shot["widgets"].dump();
            const float x = (*found)["x"], y = (*found)["y"], w = (*found)["w"], h = (*found)["h"];
            EXPECT_GE(x, 0.f);
            EXPECT_GE(y, 0.f);
            EXPECT_LE(x + w, width + 0.5f);
            EXPECT_LE(y + h, height + 0.5f);
            EXPECT_GT(w, 0.2f * width) << "a button a finger can hit";
            EXPECT_GT(Spread(png, x, y, w, h), 0.05f) << "the button's face, label and icon are drawn";
        }
        if (screen == "WinPanel") {
            // The multiplier gauge sits over the multiplied collect: its zones are drawn there.
            const nlohmann::json& button = shot["widgets"][0];
            const float y = button["y"];
            EXPECT_GT(Spread(png, 0.15f * width, y - 0.12f * height, 0.7f * width, 0.08f * height), 0.05f);
        }
    }
}

// A picture the disk refuses is a failed run, not one counted as written.
TEST(Screenshot, AWriteTheDiskRefusesFailsTheRun) {
    engine::testing::TempFolder folder;
    const testing_support::ShellRun run =
        testing_support::Shell("./zorvan-drive --headless --frames 5 --screenshot /dev/full --data-dir " +
                               (folder / "data").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("zorvan-drive: the screenshot /dev/full was not written"), std::string::npos)
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ResultScreens,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace Zorvan::Content
