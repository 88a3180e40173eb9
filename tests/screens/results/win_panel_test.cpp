/*
 * Follows the win panel from opening to what comes after the collect: the buttons shown, the coins
 * paid, the saved flags and the next screen. Each test builds the scene with Start, sets the saved
 * data it needs, opens the panel and mostly taps a collect button. Saved data must be set before
 * OpenWin, because the panel picks its offers while it opens. The base amount is 100 coins in
 * these tests, so 500 means a multiplier of five.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/screens/results/results_fixture.h"

namespace Zorvan::test {
namespace {

struct WinPanelTest : ResultsFixture {
    bool Shown(const engine::Ref<PushButton>& button) { return button->object().activeSelf(); }
    std::uint64_t coins() { return saved().softCurrency(); }
};

TEST_F(WinPanelTest, APlainCollectPaysTheLevelOnceAndGoesHomeBehindTheFade) {
    Start();  // ads off: the plain collect only
    saved().SetTotalLevelDoneCount(7);
    const std::uint64_t before = coins();
    OpenWin();
    EXPECT_EQ(win->m_levelText->text(), "LEVEL 7");
    EXPECT_EQ(win->collectedCurrency(), 100) << "levelEarning, no coins picked up";
    EXPECT_TRUE(Shown(win->m_normalCollectBtn));
    for (const auto* other : {&win->m_RVMultiplyCollectBtn, &win->m_FakeRVMultiplyCollectBtn,
                              &win->m_VIPCollectBtn, &win->m_noThanksBtn}) {
        EXPECT_FALSE(Shown(*other)) << (*other)->object().name();
    }
    EXPECT_FALSE(win->m_RVMultiplierManager->object().activeSelf());
    EXPECT_EQ(win->m_normalCollectBtn->text(), "100");
    EXPECT_FLOAT_EQ(saved().levelGiftProgression(), 0.25f) << "the item gauge took its step";

    Tap(*win->m_normalCollectBtn);
    // The coins are saved at once, while the number on the button counts down for 1.5 s
    // afterwards. The two are therefore checked apart.
    EXPECT_EQ(coins(), before + 100);
    Seconds(0.75f);  // half the count (1.5 s)
    const int shown = std::stoi(win->m_normalCollectBtn->text());
    // Tap's three frames and the wait make about 0.8 s of the 1.5 s, so some 46 of the 100 are
    // left at an even pace. The wide range allows for the exact frame on which the click lands.
    EXPECT_GT(shown, 35);
    EXPECT_LT(shown, 65);
    Tap(*win->m_normalCollectBtn);
    EXPECT_EQ(coins(), before + 100) << "clicks stay blocked after the first collect";
    Seconds(0.9f);
    EXPECT_EQ(win->m_normalCollectBtn->text(), "0");

    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_FALSE(win->object().activeSelf());
    // Read again after the way home, so that a second payment made late, during the fade, would be
    // caught.
    EXPECT_EQ(coins(), before + 100);
}

TEST_F(WinPanelTest, AVIPCollectPaysFiveTimesAndTheNoThanksJoinsItLate) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // Set before OpenWin, so the panel offers the subscriber's button in place of the plain
    // collect.
    saved().SetSubscribed(true);
    const std::uint64_t before = coins();
    OpenWin();
    EXPECT_TRUE(Shown(win->m_VIPCollectBtn));
    EXPECT_FALSE(Shown(win->m_normalCollectBtn));
    EXPECT_FALSE(win->m_RVMultiplierManager->object().activeSelf()) << "no gauge for a subscriber";
    EXPECT_EQ(win->m_VIPCollectBtn->text(), "500");
    EXPECT_FALSE(Shown(win->m_noThanksBtn));
    Seconds(3.5f);
    EXPECT_TRUE(Shown(win->m_noThanksBtn)) << "after noThankBtnApparitionDelay of clickable time";

    Tap(*win->m_VIPCollectBtn);
    EXPECT_EQ(coins(), before + 500);
    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
}

TEST_F(WinPanelTest, TheNoThanksPaysThePlainAmount) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // With the free offer already used, the panel falls back to the rewarded-video button, and
    // only then does the give-up appear later.
    saved().SetFakeRVclaimMultiplierUsed(true);
    const std::uint64_t before = coins();
    OpenWin();
    EXPECT_TRUE(Shown(win->m_RVMultiplyCollectBtn));
    EXPECT_FLOAT_EQ(win->m_RVMultiplierInnerBlackVeilArray[0]->alpha(), 1.f)
        << "veiled without the free offer";
    Seconds(4.f);
    ASSERT_TRUE(Shown(win->m_noThanksBtn));
    Tap(*win->m_noThanksBtn);
    Seconds(0.3f);
    EXPECT_EQ(coins(), before + 100);
    EXPECT_FALSE(win->m_RVMultiplierManager->isLooping()) << "the cursor stops";
    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
}

TEST_F(WinPanelTest, TheFreeMultipliedCollectPaysTheZoneUnderTheStoppedCursorOnce) {
    Start([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = true;
    });
    const std::uint64_t before = coins();
    OpenWin();
    RewardGaugeMultiplier& gauge = *win->m_RVMultiplierManager;
    EXPECT_TRUE(Shown(win->m_FakeRVMultiplyCollectBtn));
    EXPECT_FALSE(Shown(win->m_RVMultiplyCollectBtn));
    EXPECT_FLOAT_EQ(win->m_RVMultiplierInnerBlackVeilArray[0]->alpha(), 0.f);
    // Wait for the middle zone (x5), then press: the cursor moves between the press and
    // the click, and the zone it stops on is what is paid.
    for (int i = 0; i < 200 && gauge.currentMultiplier != 5; ++i) {
        Frames(1);
    }
    // The search gives up after 200 frames, about 3.3 s. One sweep there and back takes 1.8 s and
    // passes the middle twice, so a running gauge gets here in time.
    ASSERT_EQ(gauge.currentMultiplier, 5);
    Tap(*win->m_FakeRVMultiplyCollectBtn);
    // Works the expected value out again from where the cursor stopped. At x = 0 the ratio is 0.5,
    // zone 2, which pays 5; at x = -50 it is 0.375, zone 1, which pays 3, or 300 coins.
    const float ratio = (gauge.m_cursorRectTfm->anchoredPosition().x + 200.f) / 400.f;
    const int stopped =
        gauge.m_multiplierValueArray[RewardGaugeMultiplier::ZoneOf(ratio, gauge.m_ratioStepValuesArray)];
    EXPECT_EQ(gauge.currentMultiplier, stopped);
    Seconds(0.3f);
    EXPECT_EQ(coins(), before + 100 * static_cast<std::uint64_t>(stopped));
    EXPECT_TRUE(saved().fakeRVclaimMultiplierUsed());
    EXPECT_TRUE(win->hasCollectedRVReward());
    Seconds(3.f);
    EXPECT_FALSE(Shown(win->m_noThanksBtn)) << "never beside the free offer";

    // The next win offers the rewarded-video button, veiled.
    UntilHome();
    // The saved data is kept from the first win, so the used flag is still set and the free offer
    // must not return.
    OpenWin();
    EXPECT_TRUE(Shown(win->m_RVMultiplyCollectBtn));
    EXPECT_FALSE(Shown(win->m_FakeRVMultiplyCollectBtn));
    EXPECT_FLOAT_EQ(win->m_RVMultiplierInnerBlackVeilArray[0]->alpha(), 1.f);
}

TEST_F(WinPanelTest, WhatFollowsTheCollect) {
    // One row of the table: the keys held, the two bonus card settings, whether the multiplied
    // collect is tapped, whether the chest route exists, and the screen expected next. The name
    // goes into the trace, so a failure tells which row it came from.
    struct Case {
        const char* name;
        int keys;
        bool bonusEnabled;
        bool onlyAfterSimple;
        bool multiplied;
        bool chestRoute;
        const char* next;
    };
    const Case cases[] = {
        {"three keys: the chest room, bonus cards on or not", 3, true, false, false, true, "chest"},
        {"three keys, bonus off", 3, false, false, false, true, "chest"},
        {"two keys: the bonus cards", 2, true, false, false, true, "bonus"},
        {"bonus only after a simple collect, multiplied", 2, true, true, true, true, "home"},
        {"bonus only after a simple collect, plain", 2, true, true, false, true, "bonus"},
        {"no bonus cards: home", 2, false, false, false, true, "home"},
        {"no chest room in this game yet: the next in line", 3, true, false, false, false, "bonus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new world, configuration and saved data, so keys and used offers cannot
        // leak into the next one. The running application is quit first, before the objects it
        // uses are replaced.
        Quit();
        world = std::make_unique<engine::World>();
        config = std::make_shared<GameConfig>();
        datas = std::make_shared<GameDatas>();
        ResetPlatform();
        // Start leaves the counters and route flags alone, so they are set here, and before Start,
        // because the routes are made while the scene is built.
        chestRoomOpened = bonusCardsOpened = 0;
        withChestRoom = c.chestRoute;
        withBonusCards = true;
        Start([&](GameConfig& g) {
            g.application.enableBonusCardPanel = c.bonusEnabled;
            g.ui.bonusCardAppearOnlyAfterSimpleCollect = c.onlyAfterSimple;
            // Ads and the free offer are switched on together for a multiplied row, which brings
            // up the free multiplied button. With both off, the plain collect is the one to tap.
            g.application.enableAds = c.multiplied;
            g.application.enableFakeRV = c.multiplied;
        });
        saved().SetKeyCount(c.keys);
        saved().SetFakeRVclaimMultiplierUsed(false);
        OpenWin();
        Tap(c.multiplied ? *win->m_FakeRVMultiplyCollectBtn : *win->m_normalCollectBtn);
        // Long enough for the 1.5 s count to end and the next step to be taken.
        Seconds(2.5f);
        // Home is inferred from neither counter having moved; the current panel is not read.
        const std::string next = chestRoomOpened ? "chest" : bonusCardsOpened ? "bonus" : "home";
        EXPECT_EQ(next, std::string(c.next) == "bonus" ? "bonus" : c.next);
        // Catches a collect that opens both rooms, or one room twice, which the name in next would
        // hide.
        EXPECT_EQ(chestRoomOpened + bonusCardsOpened, next == "home" ? 0 : 1);
    }
}

TEST_F(WinPanelTest, ThePreviewedItemStaysUntilItIsUnlocked) {
    Start();
    OpenWin(false);
    // Kept as a pointer, so the later checks compare the very same content object and not just an
    // equal one.
    const UnlockableContent* first = win->currentGaugeUnlockableReward();
    ASSERT_NE(first, nullptr);
    Seconds(10.f);
    Tap(*win->m_normalCollectBtn);
    UntilHome();
    OpenWin(false);
    EXPECT_EQ(win->currentGaugeUnlockableReward(), first);
    Seconds(10.f);
    Tap(*win->m_normalCollectBtn);
    UntilHome();

    // Two wins at 0.25 each leave the gauge half full, so the item is unlocked by hand. The panel
    // must then preview another one that is still locked.
    saved().UnlockContent(*first);
    OpenWin(false);
    ASSERT_NE(win->currentGaugeUnlockableReward(), nullptr);
    EXPECT_NE(win->currentGaugeUnlockableReward(), first);
    EXPECT_FALSE(saved().IsContentUnlocked(*win->currentGaugeUnlockableReward()));
}

}  // namespace
}  // namespace Zorvan::test
