/*
 * Checks that a settings toggle keeps the stored vibration flag, the platform's haptics switch and
 * its own icon in step. The fixture builds the button with two named sprites, and the single test
 * clicks it off and on again, reading all three after the clicks.
 */
#include "screens/app/vibrate_button.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace Zorvan::test {
namespace {

using Scene::MainScene::UI::VibrateButton;

struct VibrateButtonTest : UiFixture {
    VibrateButton* toggle = nullptr;
    // The sprites carry nothing but a name, which is enough for the test to tell which icon is
    // shown.
    engine::Sprite on = Named("on");
    engine::Sprite off = Named("off");

    static engine::Sprite Named(const char* name) {
        engine::Sprite s;
        s.name = name;
        return s;
    }

    VibrateButtonTest() {
        engine::Template t{
            "Toggle", [this](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                toggle = &root.AddComponent<VibrateButton>();
                toggle->m_pushButton = &root.AddComponent<UI::PushButton>();
                toggle->m_image =
                    &engine::CreateUiObject(rt, "Icon").object().AddComponent<engine::UiImage>();
                toggle->m_vibration = on;
                toggle->m_noVibration = off;
            }};
        world->Instantiate(t);
        Frames(1);
    }
    // The count runs over the whole test, so the 1 after the second click means that click alone
    // pulsed.
    int medium() { return platform().haptics.pulseCount(engine::HapticType::MediumImpact); }
};

TEST_F(VibrateButtonTest, OffIsSilentAndOnConfirmsWithAPulse) {
    ASSERT_TRUE(datas->isVibrationActive());
    toggle->m_pushButton->InvokeOnClick();
    EXPECT_FALSE(datas->isVibrationActive());
    EXPECT_FALSE(platform().haptics.enabled());
    EXPECT_EQ(medium(), 0) << "the switch is already off";
    EXPECT_EQ(toggle->m_image->sprite().name, "off");

    toggle->m_pushButton->InvokeOnClick();
    EXPECT_TRUE(platform().haptics.enabled());
    EXPECT_EQ(medium(), 1);
    EXPECT_EQ(toggle->m_image->sprite().name, "on");
}

}  // namespace
}  // namespace Zorvan::test
