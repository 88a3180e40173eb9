// The shop as the game's renderer draws it on this machine's offscreen context, one
// picture per tab (every category and the VIP tab), each reached through real taps from
// the home screen. A picture must not be blank, its key buttons must be on screen, drawn
// and free to press, and the preview must show the item equipped in that tab. The
// pictures stay in the build folder (shots/) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/platform/window.h"
#include "screens/app/scene_manager.h"
#include "screens/app/vip_tiers_popup.h"
#include "screens/menu/shop_panel.h"
#include "tests/content/rendered_game_world.h"
#include "tests/support/png_stats.h"
#include "ui/ui_manager.h"

namespace Zorvan::Content {
namespace {

using Scene::MainScene::UI::ShopPanel;
using Scene::MainScene::UI::VIPTiersPopup;
using testing_support::Png;
using testing_support::Vec3;

constexpr engine::IVec2 kSize{540, 960};

// A rectangle of the picture, in pixels from its top-left corner.
struct Box {
    float x0, y0, x1, y1;
};

Box OnPicture(const engine::RectTransform& node) {
    const engine::Vec2 low = engine::ScreenPointOf(node, {0.f, 0.f});
    const engine::Vec2 high = engine::ScreenPointOf(node, {1.f, 1.f});
    return {std::min(low.x, high.x), kSize.y - std::max(low.y, high.y), std::max(low.x, high.x),
            kSize.y - std::min(low.y, high.y)};
}

std::vector<Vec3> PixelsIn(const Png& png, Box b) {
    std::vector<Vec3> pixels;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(png.height, static_cast<int>(b.y1)); ++y) {
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(png.width, static_cast<int>(b.x1));
             ++x) {
            pixels.push_back(png.at(x, y));
        }
    }
    return pixels;
}

float Share(const std::vector<Vec3>& pixels, const std::function<bool(Vec3)>& match) {
    int hits = 0;
    for (const Vec3& c : pixels) {
        hits += match(c) ? 1 : 0;
    }
    return pixels.empty() ? 0.f : static_cast<float>(hits) / static_cast<float>(pixels.size());
}

float Spread(const std::vector<Vec3>& pixels) {
    Png region;
    region.pixels = pixels;
    return pixels.empty() ? 0.f : testing_support::LuminanceSpread(region);
}

// The colours of the items each case equips, as they come out lit on the preview.
bool Orange(Vec3 c) {  // the sunset paint job
    return c.x > 0.7f && c.y > 0.3f && c.y < 0.68f && c.z < 0.35f;
}
bool Yellow(Vec3 c) {  // the rubber duck
    return c.x > 0.7f && c.y > 0.6f && c.z < 0.4f;
}
bool Pink(Vec3 c) {  // the hearts, glowing over the preview's blue
    return c.x > 0.6f && c.x > c.y + 0.1f && c.z > 0.5f;
}

struct TabCase {
    const char* name;
    const char* tab;  // the tab button a finger presses
    int category;     // the tab's category (the VIP tab keeps the one before it)
    const char* equipped;
    std::function<bool(Vec3)> itemColour;
    std::vector<std::string> keyButtons;  // besides the tabs and the home button
};

const std::vector<TabCase>& Cases() {
    static const std::vector<TabCase> cases = {
        {"paint",
         "Shop_Tab0Btn",
         0,
         "SkinSunset",
         Orange,
         {"Shop_TYPE10Btn", "Shop_TYPE10Btn_RV", "Shop_TYPE10Btn_VIP", "Shop_UnlockRndBtn_TYPE1"}},
        {"wheels-and-accessories",
         "Shop_Tab1Btn",
         1,
         "AccDuck",
         Yellow,
         {"Shop_TYPE20Btn", "Shop_TYPE20Btn_RV", "Shop_TYPE20Btn_VIP", "Shop_UnlockRndBtn_TYPE2"}},
        {"effects",
         "Shop_Tab2Btn",
         2,
         "FxHearts",
         Pink,
         {"Shop_TYPE30Btn", "Shop_TYPE30Btn_RV", "Shop_TYPE30Btn_VIP", "Shop_UnlockRndBtn_TYPE3"}},
        {"vip", "Shop_TabVIPBtn", 2, "FxHearts", Pink, {"CloseButton", "NoAdsBtn"}},
    };
    return cases;
}

// The main scene on the offscreen renderer, with ads and the VIP offer switched on so
// every row and tab of the shop is there, one item equipped in each category, and
// enough coins for the random unlock.
struct ShopShots : ::testing::Test {
    std::optional<test::RenderedGameWorld> game;

    void SetUp() override {
        try {
            game.emplace(kSize);
        } catch (const engine::WindowError& e) {
            GTEST_SKIP() << "no offscreen GL context here: " << e.what();
        }
        ApplicationConfig& application = game->content.config->application;
        application.enableAds = true;
        application.enableFakeRV = true;
        application.enableVIPSub = true;
        game->Load();
        game->Frames(90);
        GameDatas& datas = ApplicationManager::datas();
        for (const TabCase& c : Cases()) {
            const UnlockableContent& item = Item(c.category, c.equipped);
            datas.UnlockContent(item);
            datas.SetCurrentUnlockableContent(item);
        }
        ApplicationManager::AddSoftCurrency(5000);
        game->Frames(2);
    }
    static const UnlockableContent& Item(int category, const std::string& model) {
        for (const auto& item :
             ApplicationManager::assets().unlockableContentInfoArray.at(category)->unlockableContentArray) {
            if (item->contentToLoad == model) {
                return *item;
            }
        }
        throw std::runtime_error("no item " + model);
    }
    UI::AUIManager& ui() { return *ApplicationManager::currentSceneManager()->UI(); }
    ShopPanel& shop() { return ui().GetPanel<ShopPanel>(); }
    engine::World& world() { return *game->world; }
    void Tap(const std::string& name) {
        ASSERT_TRUE(engine::PressButtonByName(world(), name)) << name << " is not on screen";
        game->Frames(3);
    }
    Png Shoot(const std::string& name) {
        const std::filesystem::path path = "shots/shop-" + name + ".png";
        EXPECT_TRUE(game->Shoot(path)) << path;
        return testing_support::Load(path);
    }
};

TEST_F(ShopShots, EveryTabShowsItsItemsButtonsAndTheEquippedItemOnThePreview) {
    Tap("ShopBtn");
    game->Frames(60);
    ASSERT_TRUE(shop().object().activeInHierarchy());
    for (const TabCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Tap(c.tab);
        // Long enough for the camera move, and for an effect (the first one spawns 2.3 s
        // after the tab opens) to spread.
        game->Frames(c.category == 2 ? 240 : 60);
        const Png png = Shoot(c.name);
        ASSERT_EQ(png.width, kSize.x);
        ASSERT_EQ(png.height, kSize.y);
        EXPECT_GT(testing_support::LuminanceSpread(png), 0.08f) << "not a blank picture";
        EXPECT_EQ(shop().currentTabIndex(), c.category);

        const bool vip = std::string(c.tab) == "Shop_TabVIPBtn";
        EXPECT_EQ(ui().GetPopup<VIPTiersPopup>().object().activeInHierarchy(), vip)
            << "the VIP tab opens the VIP offer over the shop";
        std::vector<std::string> buttons = c.keyButtons;
        if (!vip) {
            buttons.insert(buttons.end(),
                           {"HomeBtn", "Shop_Tab0Btn", "Shop_Tab1Btn", "Shop_Tab2Btn", "Shop_TabVIPBtn"});
        }
        for (const std::string& name : buttons) {
            SCOPED_TRACE(name);
            engine::Button* button = engine::FindButtonByName(world(), name);
            ASSERT_NE(button, nullptr);
            const Box b = OnPicture(*button->object().GetComponent<engine::RectTransform>());
            EXPECT_GE(b.x0, 0.f);
            EXPECT_GE(b.y0, 0.f);
            EXPECT_LE(b.x1, kSize.x + 0.5f);
            EXPECT_LE(b.y1, kSize.y + 0.5f);
            EXPECT_GT(Spread(PixelsIn(png, b)), 0.05f) << "the button's face and picture are drawn";
            if (button->interactable()) {  // the current tab and an offer the store cannot sell are not
                EXPECT_TRUE(engine::IsReachable(*button)) << "nothing covers it";
            }
        }

        // The preview: the equipped item in its colours, on the preview camera's picture
        // (under the VIP offer it is covered).
        const std::vector<Vec3> preview = PixelsIn(png, OnPicture(*shop().m_rawImgTfm));
        if (!vip) {
            EXPECT_GT(Share(preview, c.itemColour), 0.01f) << "the equipped " << c.equipped;
        }
        if (c.category == 1) {
            const engine::Object* stand = shop().previewInstance(1);
            ASSERT_NE(stand, nullptr);
            EXPECT_EQ(stand->name(), c.equipped) << "the model on the stand";
        }
        if (vip) {
            ui().CloseActivePopup(true);
            game->Frames(40);
        }
    }
}

}  // namespace
}  // namespace Zorvan::Content
