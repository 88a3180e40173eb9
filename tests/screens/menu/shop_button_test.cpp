/*
 * Checks that a shop button turns clicks on its push button into an event carrying its id, and
 * stops once it is destroyed. The fixture launches the app, builds a small canvas holding one such
 * button and taps it by name through the input system. The test listens to both events, so it can
 * tell a silent shop button from a tap that never landed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "screens/menu/shop_button.h"
#include "tests/app/app_fixture.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::test {
namespace {

using UI::ShopButton;

struct ShopButtonTest : AppFixture {
    // Both pointers are filled in while the template is built, so they are null until SetUp has
    // instantiated it.
    UI::PushButton* push = nullptr;
    ShopButton* shopButton = nullptr;

    void SetUp() override {
        Launch();
        Frames(3);
        world->Get<engine::Input>().SetScreenSize({1080, 1920});
        engine::Template t{"UI", [this](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               root.AddComponent<engine::Canvas>();
                               root.AddComponent<engine::CanvasScaler>();
                               push = &UI::Kit::MakePushButton(rt, "TurboBtn",
                                                               {.kind = engine::ButtonKind::Primary,
                                                                .label = "500",
                                                                .icon = "",
                                                                .size = {400.f, 150.f}});
                               shopButton = &push->object().AddComponent<ShopButton>();
                               // The links a scene would normally supply are set by hand; the id
                               // is what the event must carry.
                               shopButton->button = push;
                               shopButton->id = "turbo";
                               shopButton->m_cost = 500;
                           }};
        world->Instantiate(t);
        Frames(2);
    }
    void Tap() {
        // Failing here ends only Tap, not the test that called it.
        ASSERT_TRUE(engine::PressButtonByName(*world, "TurboBtn"));
        Frames(3);
    }
};

TEST_F(ShopButtonTest, AClickRaisesTheIdUntilTheButtonIsDestroyed) {
    std::vector<std::string> ids;
    int pushClicks = 0;
    // onClick belongs to the class and not to one button, which is why the id is passed along. The
    // lists and counters are declared before the subscriptions and so outlive them.
    engine::Subscription listen =
        ShopButton::onClick.Subscribe([&](const std::string& id) { ids.push_back(id); });
    engine::Subscription clicks = push->onClick.Subscribe([&] { ++pushClicks; });

    Tap();
    EXPECT_EQ(ids, std::vector<std::string>{"turbo"});

    // Destroys the component alone: its object and the push button stay and can still be tapped.
    // shopButton must not be used after this.
    world->Destroy(*shopButton);
    Frames(2);
    Tap();
    // One click from each tap, which proves the second tap arrived and the unchanged id count
    // means silence.
    EXPECT_EQ(pushClicks, 2) << "the push button itself still clicks";
    EXPECT_EQ(ids.size(), 1u) << "a destroyed shop button raises nothing";
}

}  // namespace
}  // namespace Zorvan::test
