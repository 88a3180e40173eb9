/*
 * Follows purchasing at three levels: the facade with no store installed, the facade over a
 * FakeStore, and a launched application that waits for its store. The fake keeps the callbacks it
 * is handed, so a test first causes a request and then picks the moment and the kind of answer.
 * The store is a static service shared by all tests, so those that replace it hold the Installed
 * guard, which puts the inert one back at the end.
 */
#include <gtest/gtest.h>

#include "app/purchasing/purchasing_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fake_store.h"

namespace Zorvan {
namespace {

using PurchasingManagement::PurchaseEvent;
using test::AppFixture;
using test::FakeStore;
using Status = PurchaseEvent::Status;

constexpr const char* kNoAds = ApplicationManager::kNoAdsProductId;

// One counter serves all four callbacks, so a zero shows that none of them ran during the calls.
// The test needs the inert store, so no Installed guard may be alive here.
TEST(InertStore, AnswersNeutrallyAndNeverCallsBack) {
    int calls = 0;
    PurchasingManager::Initialize([&](bool) { ++calls; }, [&](const std::string&) { ++calls; });
    PurchasingManager::PurchaseProduct(kNoAds, [&](const PurchaseEvent&) { ++calls; });
    PurchasingManager::RestorePurchases([&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(PurchasingManager::havePurchasingAgent());
    EXPECT_FALSE(PurchasingManager::isInitialized());
    EXPECT_EQ(PurchasingManager::getProductName(kNoAds), "none");
    EXPECT_EQ(PurchasingManager::getProductPriceString(kNoAds), "none");
    EXPECT_EQ(PurchasingManager::getProductPrice(kNoAds), 0.0);
    EXPECT_FALSE(PurchasingManager::isSubscriptionActive(kNoAds));
}

TEST(PurchasingFacade, OnlyTheLatestRequestHearsTheAnswer) {
    FakeStore::Installed store;
    std::vector<std::string> heard;
    PurchasingManager::PurchaseProduct(
        "a", [&](const PurchaseEvent& e) { heard.push_back("first " + e.productId()); });
    PurchasingManager::PurchaseProduct(
        "b", [&](const PurchaseEvent& e) { heard.push_back("second " + e.productId()); });
    ASSERT_EQ(store->requests.size(), 2u);
    // Both requests reached the store, but the callback given with "b" replaced the first one. The
    // answer for "a" therefore arrives there as "second a": the product id travels in the event,
    // not in the callback.
    store->Answer(Status::Fail, 0);
    store->Answer(Status::Success, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"second a", "second b"}));
}

TEST(PurchasingFacade, QueriesAndRestoresReachTheStore) {
    FakeStore::Installed store;
    store->prices["vip"] = "4,99 €";
    EXPECT_TRUE(PurchasingManager::havePurchasingAgent());
    EXPECT_EQ(PurchasingManager::getProductPriceString("vip"), "4,99 €");
    EXPECT_EQ(PurchasingManager::getProductName("vip"), "name of vip");
    std::vector<bool> restored;
    PurchasingManager::RestorePurchases([&](bool r) { restored.push_back(r); });
    store->FinishRestore(true);
    EXPECT_EQ(restored, std::vector<bool>{true});
}

// Purchasing is switched on in the constructor, before a test body can call Launch.
struct PurchasingApp : AppFixture {
    FakeStore::Installed store;
    PurchasingApp() { config->application.enablePurchasing = true; }
};

TEST_F(PurchasingApp, TheLoadRoutineWaitsForTheStoreWhileOnline) {
    bool announced = false;
    engine::Subscription s =
        ApplicationManager::onInAppPurchaseAvailabilityChange.Subscribe([&](bool ok) { announced = ok; });
    ApplicationManager& app = Launch();
    Frames(10);
    EXPECT_FALSE(app.loadRoutineDone()) << "the store has not answered and the network is up";
    store->FinishInitialization(true);
    EXPECT_TRUE(log.Contains("ApplicationManager - Purchasing Manager initialized [True]"));
    EXPECT_TRUE(announced);
    EXPECT_TRUE(ApplicationManager::PurchasingInitialised());
    // The checks above hold within the answering call itself; the load routine gets one frame to
    // notice the answer.
    Frames(1);
    EXPECT_TRUE(app.loadRoutineDone());
}

TEST_F(PurchasingApp, AStoreThatNeverAnswersHoldsTheLaunchTwoSecondsAtMost) {
    ApplicationManager& app = Launch();
    // At 60 frames a second the limit falls at frame 120: this stops well short of it, and the 65
    // frames below reach 125.
    Frames(60);
    EXPECT_FALSE(app.loadRoutineDone());
    Frames(65);
    ASSERT_TRUE(app.loadRoutineDone());
    EXPECT_EQ(datas->sessionCount(), 1u);
    EXPECT_TRUE(log.Contains("ApplicationManager - the store did not answer; launching without it"));
    store->FinishInitialization(true);  // a late answer is still heard
    EXPECT_TRUE(ApplicationManager::PurchasingInitialised());
}

TEST_F(PurchasingApp, TheLoadRoutineStopsWaitingWhenTheNetworkGoes) {
    ApplicationManager& app = Launch();
    Frames(5);
    ASSERT_FALSE(app.loadRoutineDone());
    platform().reachability.Set(engine::NetworkReachability::NotReachable);
    Frames(1);
    EXPECT_TRUE(app.loadRoutineDone());
    // Losing the network ends the wait but does not count as an answer from the store.
    EXPECT_FALSE(ApplicationManager::PurchasingInitialised());
}

TEST_F(PurchasingApp, OnlyTheExactNoAdsIdentifierGrantsNoAds) {
    int vipBought = 0;
    engine::Subscription s = ApplicationManager::onVipBought.Subscribe([&] { ++vipBought; });
    Launch();
    // The application must have called Initialize by now, since that hands the fake the callback
    // ReportOwned uses.
    Frames(2);
    std::string upper = kNoAds;
    for (char& c : upper) {
        // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    store->ReportOwned(upper);
    EXPECT_FALSE(datas->noAds());
    EXPECT_TRUE(log.Contains("ApplicationManager - IAP Product bought [" + upper + "]"));
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"ApplicationManager - Unrecognized product id"});
    EXPECT_EQ(vipBought, 0);

    store->ReportOwned(kNoAds);
    store->ReportOwned(kNoAds);  // a restore reporting it again
    EXPECT_TRUE(datas->noAds());
    // The event is raised for each report, even when no-ads is already owned, so its subscribers
    // must cope with repeats.
    EXPECT_EQ(vipBought, 2);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);

    Frames(70);  // the requested save, a second later
    EXPECT_TRUE(SavedRecord().noAds);
}

}  // namespace
}  // namespace Zorvan
