/*
 * Checks which buttons the lose popup offers under different settings, and what each choice does
 * to the run and the saved progress. Tests start the game with their own config, open the popup
 * through OpenLose or directly, and compare the full list of visible buttons. They then tap one
 * and wait for the way home, or for play to go on after a revive. The last test covers the popup
 * queue together with the item popup.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/screens/results/results_fixture.h"

namespace Zorvan::test {
namespace {

struct LosePopupTest : ResultsFixture {
    bool Shown(const engine::Ref<PushButton>& button) { return button->object().activeSelf(); }
    // Collects the names of the visible buttons, leaving out inactive ones. Tests compare the
    // complete list, so an extra button fails them just as a missing one does, and so does a
    // different order.
    std::vector<std::string> ShownButtons() {
        std::vector<std::string> names;
        for (PushButton* b : lose->object().GetComponentsInChildren<PushButton>(false)) {
            names.push_back(b->object().name());
        }
        return names;
    }
    // Puts the game in EndGame first, as after a lost level, then opens and initialises the popup.
    // The second played here counts towards the delay of the give-up button.
    LosePopup& OpenLose(bool skip = false) {
        game->SetGameState(GameManager::GameState::EndGame);
        LosePopup& popup = ui->OpenPopup<LosePopup>(0.f, false);
        popup.Init(skip);
        Seconds(1.f);
        return popup;
    }
};

TEST_F(LosePopupTest, RetryGoesHomeOnTheSameLevelAndUsesTheFreeOfferForGood) {
    Start([](GameConfig& c) {
        c.application.enableAds = true;
        c.application.enableFakeRV = true;
    });
    OpenLose();
    // Both video offers are enabled, and the free one takes precedence: the normal retry button is
    // not shown beside it.
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"RetryFakeRVBtn"});
    // With the second spent in OpenLose this makes 3.6 s, just past the delay.
    Seconds(2.6f);
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"RetryFakeRVBtn", "NoThanksBtn"})) << "after 3.5 s";
    Tap(*lose->m_retryFakeRVBtn);
    // A second choice right after the first. The checks below still find the result of the retry
    // alone: the free offer is used and no level is counted.
    Tap(*lose->m_noThanksBtn);
    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_FALSE(lose->object().activeSelf());
    EXPECT_TRUE(saved().fakeRVRetryUsed());
    EXPECT_EQ(saved().levelProgression(), 0) << "the same level again";
    EXPECT_EQ(saved().totalLevelDoneCount(), 0);

    OpenLose();
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"RetryRVBtn"}) << "the free retry is spent";
}

TEST_F(LosePopupTest, SaysWhyTheLevelWasLostWhenTheGameGaveAReason) {
    Start();
    game->LevelFailed("Stuck against the rail!");
    EXPECT_EQ(OpenLose().m_messageText->text(), "Stuck against the rail!");
    // Hides the popup directly, without making a choice, so that it can be opened a second time.
    lose->object().SetActive(false);
    // Called without a reason to show that the text from the first loss does not linger.
    game->LevelFailed();
    EXPECT_EQ(OpenLose().m_messageText->text(), "Off the road!") << "no reason: the layout's message";
}

TEST_F(LosePopupTest, SkipCountsTheLevelAsDone) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    OpenLose(/*skip=*/true);
    // The skip offer replaces the retry, and both the level and the count of finished levels move
    // from 0 to 1.
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"SkipRVBtn"});
    Tap(*lose->m_skipRVBtn);
    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_EQ(saved().levelProgression(), 1);
    EXPECT_EQ(saved().totalLevelDoneCount(), 1);
    EXPECT_FALSE(saved().fakeRVRetryUsed()) << "a skip is not a retry";
}

TEST_F(LosePopupTest, ReviveContinuesTheRunWithoutGoingHome) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    // Set before the popup is initialised, so that it offers a revive in place of the retry.
    lose->m_useReviveNotRetry = true;
    int revived = 0;
    // The subscription lasts as long as s does; revived is declared first and so outlives it.
    engine::Subscription s = GameManager::onRevive.Subscribe([&] { ++revived; });
    OpenLose();
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"ReviveRVBtn"});
    Tap(*lose->m_reviveRVBtn);
    Seconds(1.5f);
    EXPECT_EQ(revived, 1);
    // OpenLose had set EndGame, so the revive itself must have put the state back.
    EXPECT_EQ(game->gameState(), GameManager::GameState::InGame);
    EXPECT_FALSE(lose->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), home) << "the panel under the popup was never changed";
    EXPECT_FALSE(static_cast<bool>(FXManager::Instance()->isFading()));
}

TEST_F(LosePopupTest, WithoutAdsOnlyTheNextButtonShowsAndGivesUp) {
    Start();
    OpenLose();
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"NextBtn"});
    // Five seconds in all, well beyond the 3.5 s after which the give-up button comes in an offer
    // with a video.
    Seconds(4.f);
    EXPECT_EQ(ShownButtons(), std::vector<std::string>{"NextBtn"}) << "no late give-up beside it";
    Tap(*lose->m_nextBtn);
    UntilHome();
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_EQ(saved().levelProgression(), 0);
    EXPECT_FALSE(saved().fakeRVRetryUsed());
}

TEST_F(LosePopupTest, AVIPPlayerGetsTheVIPOfferAndTheGiveUpAtOnce) {
    Start([](GameConfig& c) { c.application.enableAds = true; });
    saved().SetSubscribed(true);
    // Opened without OpenLose, whose one-second wait would blur the point: the give-up button must
    // be there after a single frame.
    LosePopup& popup = ui->OpenPopup<LosePopup>(0.f, false);
    popup.Init(false);
    Frames(1);
    EXPECT_EQ(ShownButtons(), (std::vector<std::string>{"RetryVIPBtn", "NoThanksBtn"}));
}

// A popup opened while another is up waits in the queue, inactive; its late give-up
// button must still come once it is shown.
TEST_F(LosePopupTest, AQueuedPopupStillGetsItsLateGiveUpButton) {
    // loseFirst says which popup is opened first; the other one goes into the queue.
    struct Case {
        const char* name;
        bool loseFirst;
    };
    for (const Case& c : {Case{"the lose popup behind the item popup", false},
                          Case{"the item popup behind the lose popup", true}}) {
        SCOPED_TRACE(c.name);
        Start([](GameConfig& cfg) { cfg.application.enableAds = true; });
        const UnlockableContent& content = *assets->unlockableContentInfoArray[0]->unlockableContentArray[2];
        game->SetGameState(GameManager::GameState::EndGame);
        // Init runs right after opening, so for the queued popup it runs while that is still
        // inactive. The delay set up there must not be lost before the popup is shown.
        const auto openLose = [&] { ui->OpenPopup<LosePopup>(0.f, false).Init(false); };
        const auto openItem = [&] {
            ui->OpenPopup<ItemUnlockPopup>().Init(ClaimType::Shop, &content, ui, false, false);
        };
        c.loseFirst ? openLose() : openItem();
        Seconds(0.5f);
        c.loseFirst ? openItem() : openLose();
        // Proves that the second popup really waited; otherwise the test would pass without
        // touching the queue.
        ASSERT_EQ(ui->succesivePopups().size(), 1u);
        ui->CloseActivePopup(true);
        Seconds(1.f);
        // Both arms are cast to the shared base because the conditional operator needs one common
        // type.
        Zorvan::UI::AUIPopup& queued = c.loseFirst ? static_cast<Zorvan::UI::AUIPopup&>(*item)
                                                   : static_cast<Zorvan::UI::AUIPopup&>(*lose);
        ASSERT_TRUE(queued.object().activeSelf()) << "the queued popup is shown";
        // Counted from when the queued popup is shown, this outlasts the delay of either give-up
        // button.
        Seconds(4.f);
        const engine::Ref<PushButton>& late = c.loseFirst ? item->m_loseItBtn : lose->m_noThanksBtn;
        EXPECT_TRUE(late->object().activeSelf()) << "its give-up button came after the delay";
        // Start runs once per case, so a new world, config and saved data take the place of the
        // ones the first case has used.
        world = std::make_unique<engine::World>();
        config = std::make_shared<GameConfig>();
        datas = std::make_shared<GameDatas>();
        ResetPlatform();
    }
}

}  // namespace
}  // namespace Zorvan::test
