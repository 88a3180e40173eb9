/*
 * Checks the moving cursor of the win panel's reward gauge: how a position maps to a zone, when
 * the cursor sweeps or waits, and what a multiplied collect pays. The zone rule is tested as a
 * plain function. The rest runs the whole results scene frame by frame, since the sweep depends on
 * the panel, the availability of videos and the saved data together. Configuration goes in through
 * Start, OpenWin then opens the panel, and the gauge is read after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/screens/results/results_fixture.h"

namespace Zorvan::test {
namespace {

// Four boundaries make five zones, 0 to 4, and the zone is the number of boundaries below the
// ratio. 0.5 is above 0.2 and 0.4, so it is in zone 2; 0.4 equals the second boundary and is above
// the first alone, so it stays in zone 1.
TEST(RewardGaugeZones, ARatioIsInTheZoneOfTheBoundariesItIsStrictlyAbove) {
    const std::vector<float> boundaries{0.2f, 0.4f, 0.6f, 0.8f};
    struct Case {
        float ratio;
        int zone;
    };
    for (const Case& c : {Case{1.f, 4}, Case{0.5f, 2}, Case{0.4f, 1}, Case{0.f, 0}, Case{0.81f, 4}}) {
        EXPECT_EQ(RewardGaugeMultiplier::ZoneOf(c.ratio, boundaries), c.zone) << "ratio " << c.ratio;
    }
}

// Both accessors go through win, which is null until Start has built the scene.
struct MultiplierTest : ResultsFixture {
    RewardGaugeMultiplier& gauge() { return *win->m_RVMultiplierManager; }
    float cursorX() { return gauge().m_cursorRectTfm->anchoredPosition().x; }
};

TEST_F(MultiplierTest, TheCursorSweepsBackAndForthAndTheButtonsFollowItsZone) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // Does not wait for the buttons, so the subscription below is in place before the first zone
    // is reported.
    OpenWin(false);
    // Subscribed after the panel (created when first opened), so the texts are written.
    std::vector<int> zones;
    engine::Subscription counted = gauge().onMultiplierUpdateAction.Subscribe([&] {
        zones.push_back(gauge().currentIndex());
        EXPECT_EQ(win->m_RVMultiplyCollectBtn->text(), std::to_string(100 * gauge().currentMultiplier));
    });
    // Stops at the first frame of the sweep, so the 2 s measured below begin at the start
    // position; 900 frames is just the limit of the wait.
    for (int i = 0; i < 900 && !gauge().isLooping(); ++i) {
        Frames(1);
    }
    ASSERT_TRUE(gauge().isLooping()) << "the rewarded video is available in this fixture";
    EXPECT_EQ(zones, std::vector<int>{4}) << "the start position is the last zone";

    // One crossing takes 0.9 s, from one end of the gauge to the other, and the next comes
    // back (Yoyo).
    float lowest = cursorX();
    for (int i = 0; i < 120; ++i) {  // 2 s
        Frames(1);
        lowest = std::min(lowest, cursorX());
    }
    // The cursor is read once per frame and may miss the exact turning point, hence the 10 units
    // of slack.
    EXPECT_LT(lowest, gauge().m_xLocalPoses[1] + 10.f);
    // Two crossings take 1.8 s: from zone 4 down to 0 and up to 4 again. The remaining 0.2 s
    // carries the cursor back into zone 3. Zones are reported on a change, so 0 appears once at
    // the turn.
    EXPECT_EQ(zones, (std::vector<int>{4, 3, 2, 1, 0, 1, 2, 3, 4, 3}));
    EXPECT_EQ(gauge().currentMultiplier, 3);
}

TEST_F(MultiplierTest, WithoutAVideoTheCursorWaitsAndTheVeilShowsUntilOneIsAvailable) {
    rewardedAvailable = false;  // ads on, but no video to watch
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // The free offer lets the gauge sweep without a video, so it is marked as used before the
    // panel opens.
    saved().SetFakeRVclaimMultiplierUsed(true);
    OpenWin();
    EXPECT_TRUE(win->m_RVMultiplyCollectBtn->isInteractable()) << "the panel wants the button";
    EXPECT_FALSE(win->m_RVMultiplyCollectBtn->interactable()) << "but it has no video to offer";
    EXPECT_FALSE(gauge().isLooping());
    EXPECT_TRUE(gauge().m_blackVeilGO->activeSelf());
    const float waiting = cursorX();
    Seconds(0.5f);
    EXPECT_EQ(cursorX(), waiting);

    // A video becomes available: the availability poll tells the button within a second.
    ApplicationManager::singleton()->m_isRewardedAvailable = true;
    // 70 frames are slightly more than the one second the poll may take.
    for (int i = 0; i < 70 && !gauge().isLooping(); ++i) {
        Frames(1);
    }
    Frames(1);
    EXPECT_TRUE(gauge().isLooping());
    EXPECT_FALSE(gauge().m_blackVeilGO->activeSelf());
    // The sweep has already run for a frame or so, so the cursor is near its start and not exactly
    // on it.
    EXPECT_NEAR(cursorX(), gauge().m_xLocalPoses[0], 20.f) << "the sweep starts from the start position";
}

TEST_F(MultiplierTest, TheFreeOfferSweepsEvenWithoutAVideo) {
    rewardedAvailable = false;
    Start([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = true;
    });
    OpenWin();
    EXPECT_TRUE(win->m_FakeRVMultiplyCollectBtn->object().activeSelf());
    EXPECT_TRUE(gauge().isLooping());
}

// An ad provider whose videos end when the test says.
struct ScriptedAds : AdsManagement::RewardedVideoProvider {
    std::vector<std::string> placements;
    AdsManagement::RewardedVideoResult pending;

    bool IsRewardedVideoAvailable() const override { return true; }
    // Stores the callback, reports Opened before returning, and then leaves the video open until
    // End is called.
    void ShowRewardedVideo(const std::string& placement,
                           AdsManagement::RewardedVideoResult onResult) override {
        placements.push_back(placement);
        pending = std::move(onResult);
        pending(AdsManagement::RewardedVideoEvent::Opened);
    }
    // Needs a video shown beforehand. The callback is moved out and pending cleared before the
    // call, so a callback that starts another video can store a new one without losing it. A
    // reward is followed by Closed; other results are sent alone.
    void End(AdsManagement::RewardedVideoEvent result) {
        AdsManagement::RewardedVideoResult onResult = std::move(pending);
        pending = nullptr;
        onResult(result);
        if (result == AdsManagement::RewardedVideoEvent::Rewarded) {
            onResult(AdsManagement::RewardedVideoEvent::Closed);
        }
    }
};

TEST_F(MultiplierTest, TheMultipliedCollectPaysOnlyForAWatchedVideo) {
    ScriptedAds ads;
    ApplicationManager::SetRewardedVideoProvider(&ads);
    rewardedAvailable = false;  // the provider alone has the videos
    Start([](GameConfig& c) { c.application.enableAds = true; });
    saved().SetFakeRVclaimMultiplierUsed(true);
    OpenWin();
    ASSERT_TRUE(gauge().isLooping());
    const std::uint64_t before = saved().softCurrency();

    Tap(*win->m_RVMultiplyCollectBtn);
    ASSERT_EQ(ads.placements, std::vector<std::string>{"WinPanel/RVMultiplyCollectBtn"});
    EXPECT_FALSE(gauge().isLooping()) << "the cursor stops where it was tapped";
    EXPECT_FALSE(win->CanClick());
    Seconds(2.f);
    EXPECT_EQ(saved().softCurrency(), before) << "nothing while the video plays";

    ads.End(AdsManagement::RewardedVideoEvent::Failed);
    Frames(2);
    EXPECT_TRUE(win->CanClick());
    EXPECT_TRUE(gauge().isLooping()) << "another try";
    EXPECT_EQ(saved().softCurrency(), before);

    Tap(*win->m_RVMultiplyCollectBtn);
    // The tap has stopped the cursor, so the multiplier read now is the one to be paid: with 3,
    // the balance must grow by 300.
    const int multiplier = gauge().currentMultiplier;
    ads.End(AdsManagement::RewardedVideoEvent::Rewarded);
    Seconds(3.f);
    EXPECT_EQ(saved().softCurrency(), before + 100u * static_cast<std::uint64_t>(multiplier));
    EXPECT_EQ(ads.placements.size(), 2u);
    ApplicationManager::SetRewardedVideoProvider(nullptr);
}

}  // namespace
}  // namespace Zorvan::test
