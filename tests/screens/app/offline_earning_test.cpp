/*
 * Checks the two popups around coins earned while away: one pays out an amount, the other asks for
 * permission to notify. The fixture builds both under a test UI manager, together with a
 * processing popup that starts hidden. Tests open a popup through the manager, call its handlers
 * or click its buttons directly, then read the result from the stored player data, the buttons and
 * the active state of the objects. Video results are passed in by hand, so no ad has to run.
 */
#include <gtest/gtest.h>

#include "screens/app/offline_earning_notification_popup.h"
#include "screens/app/offline_earning_popup.h"
#include "tests/ui/ui_fixture.h"

namespace Zorvan::test {
namespace {

using AdsManagement::RewardedVideoEvent;
using Scene::MainScene::UI::OfflineEarningNotificationPopup;
using Scene::MainScene::UI::OfflineEarningPopup;

struct OfflineEarningTest : UiFixture {
    OfflineEarningPopup* offer = nullptr;
    OfflineEarningNotificationPopup* ask = nullptr;

    OfflineEarningTest() {
        // The builder fills the fixture's pointers while the template is instantiated, so offer,
        // ask, ui and busy are null until the Instantiate call below. Popups must get their
        // buttons and texts here, before the first frame runs.
        engine::Template t{
            "UI", [this](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                root.AddComponent<engine::Canvas>();
                ui = &root.AddComponent<TestUIManager>();
                offer = &AddPopup<OfflineEarningPopup>(rt, "Offer");
                offer->m_coinGainText = &Child(offer->object(), "Gain").AddComponent<engine::Text>();
                offer->m_collectCoinsButton = &Button(offer->object(), "CollectBtn");
                offer->m_collectCoinsRewardButton = &Button(offer->object(), "CollectRewardBtn");
                ask = &AddPopup<OfflineEarningNotificationPopup>(rt, "Ask");
                ask->m_acceptButton = &Button(ask->object(), "AcceptBtn");
                ask->m_declineButton = &Button(ask->object(), "DeclineBtn");
                engine::RectTransform& busyRt = engine::CreateUiObject(rt, "Busy");
                busy = &busyRt.object().AddComponent<UI::ProcessingPopup>();
                busyRt.object().SetActive(false);
                ui->m_popups = {offer, ask};
                ui->m_processingPopup = busy;
            }};
        world->Instantiate(t);
        Frames(1);
    }
    static engine::Object& Child(engine::Object& parent, const char* name) {
        return engine::CreateUiObject(engine::RequireRectTransform(parent), name).object();
    }
    static UI::PushButton& Button(engine::Object& parent, const char* name) {
        return Child(parent, name).AddComponent<UI::PushButton>();
    }
    // The amount is set after opening and before the frame, so each call presents a fresh offer,
    // even within one test.
    void Offer(std::uint64_t coins) {
        ui->OpenPopup<OfflineEarningPopup>(0.f, true);
        offer->SetValue(coins);
        Frames(1);
    }
    // True only when both buttons are on, so a false result means at least one of them is off.
    bool buttonsInteractable() const {
        return offer->m_collectCoinsButton->isInteractable() &&
               offer->m_collectCoinsRewardButton->isInteractable();
    }
};

TEST_F(OfflineEarningTest, TheOfferShowsItsAmountCompactly) {
    // 1999 tells cutting from rounding: 1.999 thousand is shown as 1.99K, where rounding to two
    // decimals would give 2K. 2500000 shows that a trailing zero is dropped.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "$ 0"}, {999, "$ 999"}, {1999, "$ 1.99K"}, {2500000, "$ 2.5M"}};
    for (auto [coins, shown] : cases) {
        offer->SetValue(coins);
        EXPECT_EQ(offer->m_coinGainText->text(), shown) << coins;
    }
}

TEST_F(OfflineEarningTest, CollectingTwicePaysOnceAndCloses) {
    datas->SetSoftCurrency(100);
    Offer(250);
    offer->OnCollectCoins();
    offer->OnCollectCoins();
    offer->OnCollectVideoEnd(RewardedVideoEvent::Rewarded);  // a late ad result pays nothing more
    EXPECT_EQ(datas->softCurrency(), 350u);
    EXPECT_FALSE(buttonsInteractable());
    // One pulse for all three calls: the repeated collect and the late reward give no feedback
    // either.
    EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::MediumImpact), 1);
    Seconds(0.5f);
    EXPECT_FALSE(offer->object().activeSelf()) << "closed by force although not closable";

    Offer(10);
    EXPECT_TRUE(buttonsInteractable()) << "a new offer can be collected again";
    offer->OnCollectCoins();
    // 350 from the first offer plus 10, so the guard against double payment is per offer and not
    // for the popup's lifetime.
    EXPECT_EQ(datas->softCurrency(), 360u);
}

TEST_F(OfflineEarningTest, TheRewardedButtonPaysDoubleOnItsClick) {
    Offer(40);
    offer->m_collectCoinsRewardButton->InvokeOnClick();
    offer->OnCollectCoins();
    offer->OnCollectVideoEnd(RewardedVideoEvent::Closed);
    // Twice 40 on an empty balance; a plain collect getting through as well would make it 120.
    EXPECT_EQ(datas->softCurrency(), 80u);
    EXPECT_FALSE(buttonsInteractable()) << "a close after the reward changes nothing";
}

TEST_F(OfflineEarningTest, AFailedOrUnrewardedVideoLetsThePlayerTryAgain) {
    for (RewardedVideoEvent failure : {RewardedVideoEvent::Failed, RewardedVideoEvent::Closed}) {
        Offer(40);
        // Sets up by hand the state of a video being loaded: a button off and the processing popup
        // up. Opened must leave that popup showing, and only the failure clears both.
        offer->m_collectCoinsButton->SetIsInteractable(false);
        ui->OpenProcessingPopup("Loading");
        offer->OnCollectVideoEnd(RewardedVideoEvent::Opened);
        EXPECT_TRUE(busy->object().activeSelf());
        offer->OnCollectVideoEnd(failure);
        EXPECT_TRUE(buttonsInteractable());
        EXPECT_FALSE(busy->object().activeSelf());
        EXPECT_EQ(datas->softCurrency(), 0u);
    }
}

TEST_F(OfflineEarningTest, TheBackKeyLeavesTheOfferOpen) {
    Offer(40);
    PressBack();
    Seconds(0.5f);
    EXPECT_TRUE(offer->object().activeSelf());
}

TEST_F(OfflineEarningTest, AcceptingNotificationsIsStoredAndHides) {
    int confirmed = 0;
    ui->OpenPopup<OfflineEarningNotificationPopup>(0.f, true);
    // Subscribed before the click, so the counter also proves that accepting raises the event
    // exactly once.
    ask->onConfirm += [&] { ++confirmed; };
    Frames(1);
    ask->m_acceptButton->InvokeOnClick();
    EXPECT_TRUE(datas->enableOENotifications());
    EXPECT_EQ(confirmed, 1);
    Seconds(0.5f);
    EXPECT_FALSE(ask->object().activeSelf());
}

}  // namespace
}  // namespace Zorvan::test
