/*
 * Checks the gauge that fills towards a bonus item and the popup that hands an item or coins to
 * the player. ItemGaugeTest builds a bare gauge and steps it through wins, comparing its text, the
 * saved progress and the finish event. ItemPopupTest opens the popup in its different offers, taps
 * its buttons, and checks what was granted and when things appear or close. Both rely on
 * ResultsFixture and call Start first, then let time pass with Seconds, so the waits are chosen
 * around the animations' lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "tests/screens/results/results_fixture.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::test {
namespace {

// The finish event is static, so the fixture can subscribe before a gauge exists.
struct ItemGaugeTest : ResultsFixture {
    // Declared before the subscription that writes to it: members are destroyed in reverse order,
    // so the subscription ends while the vector is still alive.
    std::vector<bool> finishes;
    engine::Subscription finished = ItemUnlockGauge::onAnimationFinishAction.Subscribe(
        [this](bool completed) { finishes.push_back(completed); });

    ItemUnlockGauge* standalone = nullptr;

    // Wires by hand the parts a gauge works on: its bar, percentage text, preview image, and one
    // marker object each for the unfinished and the completed state.
    static ItemUnlockGauge& AddGauge(engine::RectTransform& parent) {
        engine::RectTransform& gaugeObject = engine::CreateUiObject(parent, "Gauge");
        auto& gauge = gaugeObject.object().AddComponent<ItemUnlockGauge>();
        gauge.m_parentRectTfm = &gaugeObject;
        gauge.m_gaugeRectTfm = &engine::CreateUiObject(gaugeObject, "Bar");
        gauge.m_completionPercentTxt = &engine::CreateText(gaugeObject, "Percent", "", 30.f);
        gauge.m_perviewImg = &engine::CreateImage(gaugeObject, "Preview");
        gauge.m_notCompleteGOArray.emplace_back(&engine::CreateUiObject(gaugeObject, "NotComplete").object());
        gauge.m_completedGOArray.emplace_back(&engine::CreateUiObject(gaugeObject, "Complete").object());
        return gauge;
    }

    // A gauge of its own, outside the (hidden) win panel.
    ItemUnlockGauge& gauge() {
        // Built on first use and kept for the rest of the test, so successive wins act on the same
        // gauge. It hangs under ui, which is why tests call Start before touching it.
        if (standalone == nullptr) {
            standalone = &AddGauge(*ui->object().GetComponent<engine::RectTransform>());
        }
        return *standalone;
    }
    std::string percent() { return gauge().m_completionPercentTxt->text(); }

    // One win's worth of the gauge: prepared, then filled to its end.
    std::string Step() {
        // The order matters: the init writes the stored progress into the text, which is read
        // before the fill overwrites it. The return value is therefore the text before this win,
        // and percent() afterwards gives the text after it.
        gauge().SetInstantInitValue("icon");
        const std::string before = percent();
        gauge().AnimateGauge();
        Seconds(2.5f);
        return before;
    }
};

TEST_F(ItemGaugeTest, FourWinsFillTheGaugeAndTheFourthStoresZero) {
    Start();
    struct Expected {
        std::string before, after;
        float saved;
        bool completed;
    };
    // The last row is the special one: the text ends at 100% while the saved value is already back
    // to 0, ready for the next round.
    const std::vector<Expected> steps{{"0%", "25%", 0.25f, false},
                                      {"25%", "50%", 0.5f, false},
                                      {"50%", "75%", 0.75f, false},
                                      {"75%", "100%", 0.f, true}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Step(), steps[i].before) << "win " << i + 1;
        EXPECT_EQ(percent(), steps[i].after) << "win " << i + 1;
        EXPECT_FLOAT_EQ(saved().levelGiftProgression(), steps[i].saved) << "win " << i + 1;
        // Exactly one finish event per win, and fatal because back() below needs an entry. The
        // event carries true only for the win that completes the gauge.
        ASSERT_EQ(finishes.size(), i + 1);
        EXPECT_EQ(finishes.back(), steps[i].completed);
    }
    EXPECT_TRUE(gauge().m_completedGOArray[0]->activeSelf());
    EXPECT_FALSE(gauge().m_notCompleteGOArray[0]->activeSelf());
    EXPECT_FLOAT_EQ(gauge().m_gaugeRectTfm->sizeDelta().x, 100.f) << "the bar is the percentage";

    // A fifth win: preparing the gauge switches the completed marker off again, and the saved
    // value grows from 0 to 0.25 instead of from the full gauge.
    Step();
    EXPECT_FLOAT_EQ(saved().levelGiftProgression(), 0.25f) << "a new round starts from zero";
    EXPECT_FALSE(gauge().m_completedGOArray[0]->activeSelf());
}

TEST_F(ItemGaugeTest, AThirdReadsUnroundedBeforeTheFillAndRoundedDuringIt) {
    // Three wins per item make the step one third, which a float cannot hold exactly.
    Start([](GameConfig& c) { c.meta.levelCountToUnlockBonus = 3; });
    Step();
    EXPECT_EQ(percent(), "33%");
    // Step returns the text set by the init, which prints the stored float times 100 as it is. The
    // fill that follows rounds, so two thirds read 67% below.
    EXPECT_EQ(Step(), "33.333336%");
    EXPECT_EQ(percent(), "67%");
    Step();
    // Three rounded thirds need not add up to exactly 1, yet the gauge has to count as full and
    // store 0 rather than a value just short of 1.
    EXPECT_FLOAT_EQ(saved().levelGiftProgression(), 0.f) << "three thirds complete it, float sum or not";
    EXPECT_EQ(finishes.back(), true);
}

struct ItemPopupTest : ResultsFixture {
    // The category is the numeric value of the enum, so Item(0, 2) is a TYPE1 item, at index 2.
    const UnlockableContent& Item(int category, int index) {
        return saved().GetUnlockableContent(static_cast<UnlockableContentType>(category), index);
    }
    // A null content stands for a gift without an item, which pays coins instead. The half second
    // spent here counts towards the delays measured by the tests.
    ItemUnlockPopup& Open(const UnlockableContent* content, bool oneTimeOffer, bool noRVClaim) {
        ItemUnlockPopup& popup = ui->OpenPopup<ItemUnlockPopup>(0.f, false);
        popup.Init(ClaimType::Shop, content, ui, oneTimeOffer, noRVClaim);
        Seconds(0.5f);  // the body has scaled in
        return popup;
    }
    bool Shown(const engine::Ref<PushButton>& button) { return button->object().activeSelf(); }
};

TEST_F(ItemPopupTest, AClaimUnlocksTheItemAndEquipsItWhileTheTickIsOn) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // Two different items, so the second pass also claims one that is still locked and not yet
    // equipped.
    for (const bool equip : {true, false}) {
        const UnlockableContent& content = Item(1, equip ? 2 : 3);
        ItemUnlockPopup& popup = Open(&content, false, /*noRVClaim=*/true);
        EXPECT_TRUE(Shown(popup.m_simpleClaimBtn));
        EXPECT_FALSE(Shown(popup.m_claimRVBtn));
        EXPECT_TRUE(popup.AutoEquip()) << "the tick starts on";
        if (!equip) {
            Tap(*popup.m_autoEquipBtn);
            EXPECT_FALSE(popup.AutoEquip());
        }
        bool closed = false;
        popup.onClosed += [&] { closed = true; };
        Tap(*popup.m_simpleClaimBtn);
        EXPECT_TRUE(saved().IsContentUnlocked(content));
        // Compares addresses: the equipped item must be this very catalog entry when the tick is
        // on, and must be another one when it is off.
        EXPECT_EQ(&saved().GetCurrentUnlockableContent(content.unlockableContentType) == &content, equip);
        Seconds(1.f);
        EXPECT_FALSE(closed) << "the popup waits a second after a claim";
        Seconds(0.5f);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(popup.object().activeSelf());
        // Well past the moment at which the decline button would appear in an offer with a video.
        Seconds(4.f);
        EXPECT_FALSE(Shown(popup.m_loseItBtn)) << "never for the chest room's plain claim";
    }
}

TEST_F(ItemPopupTest, TheDailyGiftWithoutAnItemPaysCoinsAndClosesAfterTheCount) {
    Start();
    const std::uint64_t before = saved().softCurrency();
    ItemUnlockPopup& popup = Open(nullptr, true, false);
    EXPECT_TRUE(popup.m_oneTimeOfferTitleGO->activeSelf());
    EXPECT_FALSE(popup.m_classicTitleGO->activeSelf());
    EXPECT_FALSE(popup.m_icon->object().activeSelf());
    EXPECT_FALSE(Shown(popup.m_autoEquipBtn));
    EXPECT_EQ(popup.m_softCounter->CounterText()->text(), "500");
    EXPECT_TRUE(Shown(popup.m_simpleClaimBtn)) << "ads are off: the plain claim";
    Tap(*popup.m_simpleClaimBtn);
    EXPECT_EQ(saved().softCurrency(), before + 500);
    // The second tap comes while the popup is still waiting to close, so it reaches the same
    // button and must not pay another 500.
    Tap(*popup.m_simpleClaimBtn);
    EXPECT_EQ(saved().softCurrency(), before + 500) << "one claim per showing";
    Seconds(1.5f + 0.4f);
    EXPECT_FALSE(popup.object().activeSelf());
}

TEST_F(ItemPopupTest, TheLoseItButtonComesLateOnlyToAPlayerOfferedAVideo) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    const UnlockableContent& content = Item(0, 2);
    ItemUnlockPopup& popup = Open(&content, true, false);
    EXPECT_TRUE(Shown(popup.m_claimRVBtn));
    EXPECT_FALSE(Shown(popup.m_claimVIPBtn));
    EXPECT_EQ(popup.m_loseItBtn->object().name(), "ItemUnlockPopup_ShopType_NoThanksBtn");
    // Open has used 0.5 s, so this looks at 3.0 s and the next check at 3.6 s; the button has to
    // appear between the two.
    Seconds(2.5f);
    EXPECT_FALSE(Shown(popup.m_loseItBtn));
    Seconds(0.6f);
    ASSERT_TRUE(Shown(popup.m_loseItBtn));
    Tap(*popup.m_loseItBtn);
    Seconds(0.5f);
    EXPECT_FALSE(popup.object().activeSelf());
    EXPECT_FALSE(saved().IsContentUnlocked(content)) << "declined: nothing granted";

    // The item was declined and is still locked, so the same offer can be opened again and only
    // the subscription differs.
    saved().SetSubscribed(true);
    ItemUnlockPopup& vip = Open(&content, true, false);
    EXPECT_TRUE(Shown(vip.m_claimVIPBtn));
    EXPECT_FALSE(Shown(vip.m_claimRVBtn));
    Seconds(5.f);
    EXPECT_FALSE(Shown(vip.m_loseItBtn)) << "never for a subscriber";
}

TEST_F(ItemPopupTest, ClosingShrinksTheBodyWhileTheModalFades) {
    Start();
    ItemUnlockPopup& popup = Open(nullptr, false, true);
    EXPECT_FLOAT_EQ(popup.m_mainContainerRectTfm->transform().localScale().x, 1.f);
    // Kept as the starting point for the fade, since the middle of it is checked against this
    // value.
    const float shown = popup.m_modalImg->color().a;
    EXPECT_FLOAT_EQ(shown, UI::Kit::Style(*popup.m_mainContainerRectTfm).palette.overlayDim.a)
        << "the layout's dim colour is the shown colour";
    popup.Close(0.f, false);
    // A moment in the middle of closing. Strict bounds on both sides show that scale and alpha are
    // moving and have neither stayed nor jumped to the end; by 0.5 s in all, the popup is gone.
    Seconds(0.2f);
    const float scale = popup.m_mainContainerRectTfm->transform().localScale().x;
    const float alpha = popup.m_modalImg->color().a;
    EXPECT_GT(scale, 0.f);
    EXPECT_LT(scale, 1.f);
    EXPECT_GT(alpha, 0.f);
    EXPECT_LT(alpha, shown);
    Seconds(0.3f);
    EXPECT_FALSE(popup.object().activeSelf());
}

}  // namespace
}  // namespace Zorvan::test
