// The service popups drawn by the game's renderer on this machine's offscreen context, at
// a phone's two sizes and at 3:4 and 9:21. Each picture is kept in the build folder
// (shots/) for a person to look at, one per popup of screens/app/popups.list; the test checks coarse
// statistics only: the dim over the home screen, the card in the middle, text on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "app/application_manager.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/input/synthetic_input.h"
#include "screens/app/listed_popups.h"
#include "screens/app/scene_manager.h"
#include "tests/content/rendered_game_world.h"
#include "tests/support/png_stats.h"
#include "ui/leave_game_popup.h"
#include "ui/ui_manager.h"

namespace Zorvan::Content {
namespace {

using Scene::MainScene::UI::LeaveGamePopup;
using Scene::MainScene::UI::RatingPopup;
using Scene::MainScene::UI::RestorePurchasePopup;
using Scene::MainScene::UI::SettingsPopup;
using Scene::MainScene::UI::VIPTiersPopup;

struct Shots : ::testing::TestWithParam<engine::IVec2>, test::RenderedGameWorld {
    Shots() : RenderedGameWorld(GetParam()) {
        Load();
        Frames(90);
    }
    UI::AUIManager& ui() { return *ApplicationManager::currentSceneManager()->UI(); }

    // Draws one more frame and keeps it as shots/<name>-<w>x<h>.png.
    testing_support::Png Shoot(const std::string& name) {
        const engine::IVec2 size = GetParam();
        const std::filesystem::path path =
            "shots/" + name + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        EXPECT_TRUE(RenderedGameWorld::Shoot(path)) << path;
        return testing_support::Load(path);
    }
};

// A popup's picture: the card white in the middle, darker around it, text on the card.
void ExpectPopupOnScreen(const testing_support::Png& png, const char* what) {
    // Stops before any averages are taken from an empty picture. It leaves this helper only; the
    // calling test goes on.
    ASSERT_GT(png.width, 0) << what;
    // Averages a patch around the centre for the card and a small one in the top left corner for
    // the background. The limit is relative: a card at 0.9 needs a corner below 0.65.
    const float card = testing_support::Luminance(testing_support::Mean(png, 0.45f, 0.55f, 0.3f, 0.7f));
    const float edge = testing_support::Luminance(testing_support::Mean(png, 0.f, 0.05f, 0.f, 0.08f));
    EXPECT_GT(card, 0.6f) << what << ": the card";
    EXPECT_LT(edge, card - 0.25f) << what << ": the dimmed home screen";
    EXPECT_GT(testing_support::LuminanceSpread(png), 0.1f) << what;
}

TEST_P(Shots, SettingsWithTheNameFieldFocusedVipAndRating) {
    ASSERT_TRUE(engine::PressButtonByName(*world, "SettingsBtn"));
    Frames(40);
    ASSERT_TRUE(engine::PressButtonByName(*world, "InputNameBtn"));
    // Lets the click be handled and the field take focus; letters typed before that would have no
    // field to go to.
    Frames(4);
    world->Get<engine::SyntheticInput>().Type("ace");
    Frames(20);
    ASSERT_TRUE(ui().GetPopup<SettingsPopup>().m_inputNameField->isFocused());
    ExpectPopupOnScreen(Shoot("settings-popup-name-focused"), "settings");
    // Ends the edit first, so that the close button is pressed with no field holding the keyboard.
    world->Get<engine::SyntheticInput>().PressKey(engine::Key::Return);
    Frames(3);
    ASSERT_TRUE(engine::PressButtonByName(*world, "CloseButton"));
    Frames(40);

    ui().OpenPopup<VIPTiersPopup>();
    Frames(40);
    ExpectPopupOnScreen(Shoot("vip-popup"), "VIP");
    ui().CloseActivePopup(true);
    Frames(40);

    // Opens the popup by way of the platform's prompt, as the game would. The answer does not
    // matter here, so the callback is empty.
    world->Get<engine::Platform>().ratingPrompt.Show([](engine::RatingPrompt::Answer) {});
    Frames(40);
    ExpectPopupOnScreen(Shoot("rating-popup"), "rating, first page");
    ASSERT_TRUE(engine::PressButtonByName(*world, "YesLikeButton"));
    Frames(60);
    ASSERT_TRUE(ui().GetPopup<RatingPopup>().onRatePage());
    ExpectPopupOnScreen(Shoot("rating-popup-stars"), "rating, stars");
}

// Every popup of screens/app/popups.list, and the leave-game question, opened over the
// home screen.
TEST_P(Shots, EveryListedPopupAndTheLeaveGameQuestion) {
    const auto shoot = [&](UI::AUIPopup& popup, const std::string& name) {
        Frames(40);
        ExpectPopupOnScreen(Shoot(name), name.c_str());
        popup.Close(0.f, true);
        Frames(40);
    };
    shoot(ui().OpenPopup<LeaveGamePopup>(), "leave_game_popup");
    Scene::MainScene::UI::ForEachListedPopup([&]<class Popup>(const char* file) {
        Popup& popup = ui().OpenPopup<Popup>();
        if constexpr (std::is_same_v<Popup, RestorePurchasePopup>) {
            popup.Init(false);  // one of its two pages
        }
        shoot(popup, file);
    });
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, Shots,
                         ::testing::Values(engine::IVec2{540, 960}, engine::IVec2{1080, 1920},
                                           engine::IVec2{720, 960}, engine::IVec2{540, 1260}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is written as 540x960.
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace Zorvan::Content
