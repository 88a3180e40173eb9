// The reward rooms, the shop and a dressed car as the executable draws them on this
// machine's offscreen GL, each checked by coarse image statistics (never exact pixels):
// the bot plays from a prepared save and the picture is taken on the screen asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/platform/temp_folder.h"
#include "tests/support/png_stats.h"
#include "tests/support/shell.h"

namespace Zorvan::test {
namespace {

using testing_support::Png;
using testing_support::Vec3;

// Share of the pixels in the box (fractions of the picture) that `match`.
float Share(const Png& png, float x0, float x1, float y0, float y1, const std::function<bool(Vec3)>& match) {
    int hits = 0, count = 0;
    for (int y = static_cast<int>(y0 * png.height); y < static_cast<int>(y1 * png.height); ++y) {
        for (int x = static_cast<int>(x0 * png.width); x < static_cast<int>(x1 * png.width); ++x) {
            hits += match(png.at(x, y)) ? 1 : 0;
            ++count;
        }
    }
    return count ? static_cast<float>(hits) / static_cast<float>(count) : 0.f;
}

bool Wood(Vec3 c) {
    return c.x > 0.35f && c.x > c.y * 1.2f && c.y > c.z * 1.3f && c.z < 0.35f;
}
bool Light(Vec3 c) {
    return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f;
}
bool Dark(Vec3 c) {
    return c.x < 0.3f && c.y < 0.3f && c.z < 0.3f;
}
bool Orange(Vec3 c) {
    return c.x > 0.7f && c.y > 0.3f && c.y < 0.7f && c.z < 0.3f;
}

struct Shot {
    engine::testing::TempFolder folder;
    Png png;
    nlohmann::json widgets = nlohmann::json::array();  // the screen's buttons on the picture

    // Plays from a save holding `saveJson` and captures `frame` frames after `screen`.
    Shot(const std::string& saveJson, const std::string& args) {
        const auto data = folder / "data";
        std::filesystem::create_directories(data);
        EXPECT_EQ(testing_support::Shell("echo '" + saveJson + "' | ./zorvan-save write " +
                                         (data / "product.sav").string())
                      .exitCode,
                  0);
        const auto shot = folder / "shot.png";
        const auto report = folder / "report.json";
        const auto run = testing_support::Shell("./zorvan-drive --headless --seed 1 --data-dir " +
                                                data.string() + " --screenshot " + shot.string() +
                                                " --report " + report.string() + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        png = testing_support::Load(shot);
        EXPECT_EQ(png.width, 540);
        EXPECT_GT(testing_support::LuminanceSpread(png), 0.08f) << "not a flat picture";
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        if (r.is_object() && r.contains("screenshots") && !r["screenshots"].empty()) {
            widgets = r["screenshots"][0]["widgets"];
        }
    }

    // Each named button is on the picture whole, and something is drawn where it stands.
    void ExpectOnScreen(const std::vector<std::string>& names) const {
        for (const std::string& name : names) {
            const nlohmann::json* found = nullptr;
            for (const nlohmann::json& w : widgets) {
                found = w["name"] == name ? &w : found;
            }
            ASSERT_NE(found, nullptr) << name << " in " << widgets.dump();
            const float x = (*found)["x"], y = (*found)["y"], w = (*found)["w"], h = (*found)["h"];
            EXPECT_TRUE(x >= 0.f && y >= 0.f && x + w <= png.width + 0.5f && y + h <= png.height + 0.5f)
                << name;
            Png region;
            for (int row = static_cast<int>(y); row < static_cast<int>(y + h); ++row) {
                for (int col = static_cast<int>(x); col < static_cast<int>(x + w); ++col) {
                    region.pixels.push_back(png.at(col, row));
                }
            }
            EXPECT_GT(testing_support::LuminanceSpread(region), 0.05f) << name << " is drawn";
        }
    }
};

constexpr const char* kDressed =
    R"("unlockableContentDataList":[{"currentUnlockableContentID":5,"unlockedContentList":[0,5]},)"
    R"({"currentUnlockableContentID":4,"unlockedContentList":[0,4]},)"
    R"({"currentUnlockableContentID":6,"unlockedContentList":[0,6]}])";

TEST(RoomsScreenshot, TheChestRoomShowsItsChestsMidVisit) {
    Shot shot(std::string("{\"keyCount\":3,") + kDressed + "}",
              "--autoplay=1 --frames 3000 --screenshot-screen ChestRoomPanel --screenshot-frame 150");
    EXPECT_GT(Share(shot.png, 0.05f, 0.95f, 0.3f, 0.75f, Wood), 0.05f) << "wooden chests in the middle";
    shot.ExpectOnScreen(
        {"Chest0", "Chest1", "Chest2", "Chest3", "Chest4", "Chest5", "Chest6", "Chest7", "Chest8"});
}

TEST(RoomsScreenshot, TheBonusCardsShowTheZoomedCardAfterTheTap) {
    Shot shot(std::string("{") + kDressed + "}",
              "--autoplay=1 --frames 3000 --screenshot-screen BonusCardsPanel --screenshot-frame 150");
    EXPECT_GT(Share(shot.png, 0.3f, 0.7f, 0.3f, 0.55f, Light), 0.25f) << "a face-up card in the centre";
    shot.ExpectOnScreen({"Card0Btn", "Card1Btn", "Card2Btn", "GetBtn"});
}

TEST(RoomsScreenshot, TheShopShowsItsPreviewAndItems) {
    Shot shot(std::string("{\"softCurrency\":3000,") + kDressed + "}",
              "--autoplay=1 --frames 1500 --screenshot-screen ShopPanel --screenshot-frame 60");
    // The bot may already have bought and equipped a paint job by then, so the preview is
    // checked for a car on its podium rather than for one colour.
    EXPECT_GT(Share(shot.png, 0.25f, 0.75f, 0.12f, 0.38f, Light), 0.05f) << "the preview's podium";
    EXPECT_GT(Share(shot.png, 0.25f, 0.75f, 0.12f, 0.38f, Dark), 0.02f) << "the car on the preview";
    EXPECT_GT(Share(shot.png, 0.05f, 0.95f, 0.6f, 0.8f, Light), 0.02f) << "item cards in the grid";
    shot.ExpectOnScreen({"HomeBtn", "Shop_Tab0Btn", "Shop_Tab1Btn", "Shop_Tab2Btn", "Shop_TYPE10Btn"});
}

TEST(RoomsScreenshot, ALevelShowsTheEquippedPaintAndEffectOnTheCar) {
    Shot shot(std::string("{") + kDressed + "}",
              "--level 0 --autoplay=1 --drive-only --frames 260 --screenshot-frame 240");
    EXPECT_GT(Share(shot.png, 0.f, 1.f, 0.35f, 0.75f, Orange), 0.01f) << "the sunset paint job";
    // Nothing orange is drawn under the car without the effect.
    EXPECT_GT(Share(shot.png, 0.3f, 0.7f, 0.65f, 0.95f, Orange), 0.02f) << "the fire trailing the car";
}

}  // namespace
}  // namespace Zorvan::test
