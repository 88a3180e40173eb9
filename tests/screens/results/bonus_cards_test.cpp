/*
 * Checks how the three bonus cards are dealt and what happens when they are claimed on screen. The
 * draw function is sampled many times and its shares compared with the configured rates. The panel
 * tests then force or ignore those rates, take cards by pressing buttons, and read the coins,
 * unlocks and trips home. Without ads one claim ends the visit; with ads the other two cards can
 * be taken as well, or given up with the continue button.
 */
#include <array>
#include <string>

#include "tests/screens/results/reward_rooms_fixture.h"

namespace Zorvan::test {
namespace {

using Scene::MainScene::UI::BonusCardDraw;
using Scene::MainScene::UI::DrawBonusCards;
using Type = BonusCard::ECardRewardType;

TEST(BonusCardDrawTest, TheTappedCardFollowsTheRatesAndTheCardsHoldOneOfEach) {
    struct Case {
        bool hasItem;
        float item, big, small;  // expected shares of the tapped card
    };
    // The item rate applies first and the big rate shares out the rest: 0.2 item, 0.8 x 0.4 = 0.32
    // big, 0.8 x 0.6 = 0.48 small. With no item to win, its share goes to the big amount, 0.32 +
    // 0.2 = 0.52, and small is unchanged.
    for (const Case c : {Case{true, 0.2f, 0.32f, 0.48f}, Case{false, 0.f, 0.52f, 0.48f}}) {
        // A fixed seed makes the shares the same on each run. With 20000 draws the standard
        // deviation of a share is at most about 0.0035, so the tolerance of 0.015 leaves ample
        // room.
        engine::Random random(7);
        std::array<int, 3> tappedHolds{};
        constexpr int kDraws = 20000;
        for (int n = 0; n < kDraws; ++n) {
            // Rotating the tapped position shows that the rates follow the tap and not a
            // particular card.
            const int tapped = n % 3;
            const BonusCardDraw draw =
                DrawBonusCards(random, tapped, c.hasItem, 0.2f, 0.4f, {5, 6}, {500, 600});
            std::array<int, 3> kinds{};
            for (const auto& card : draw.cards) {
                ++kinds[static_cast<std::size_t>(card.type)];
                EXPECT_EQ(card.amount == 0, card.type == Type::ITEM);
            }
            ASSERT_EQ(kinds[static_cast<std::size_t>(Type::SMALL_SOFT)], 1);
            // Three cards with one small and one big leave exactly one item; without an item, a
            // second big amount takes its place.
            ASSERT_EQ(kinds[static_cast<std::size_t>(Type::BIG_SOFT)], c.hasItem ? 1 : 2);
            ++tappedHolds[static_cast<std::size_t>(draw.cards[static_cast<std::size_t>(tapped)].type)];
        }
        const auto share = [&](Type t) { return tappedHolds[static_cast<std::size_t>(t)] / float(kDraws); };
        EXPECT_NEAR(share(Type::ITEM), c.item, 0.015f) << "with item: " << c.hasItem;
        EXPECT_NEAR(share(Type::BIG_SOFT), c.big, 0.015f) << "with item: " << c.hasItem;
        EXPECT_NEAR(share(Type::SMALL_SOFT), c.small, 0.015f) << "with item: " << c.hasItem;
    }
}

struct BonusCardsTest : RewardRoomsFixture {
    void OpenCards() {
        ui->OpenPanel<BonusCardsPanel>(0.f, false, true, false, false, false).Init();
        Seconds(1.f);
    }
    // Taps a card (or its extra-card button) and waits for its zoom to end.
    void TakeCard(const std::string& button) {
        // An ASSERT in a helper leaves the helper, not the test, so the calling test goes on after
        // a failure here.
        ASSERT_TRUE(Press(button));
        Seconds(2.2f);
        ASSERT_TRUE(cards->m_getBtn->object().activeInHierarchy());
    }
};

TEST_F(BonusCardsTest, WithoutAdsTheFirstClaimLeavesAndAnUntickedItemIsNotEquipped) {
    config->ui.bonusCardItemDropRate = 1.f;  // the tapped card holds the item
    Start(/*ads=*/false);
    OpenCards();
    TakeCard("Card1Btn");
    ASSERT_EQ(cards->currentCard(), cards->m_bonusCardArray[1].get());
    ASSERT_EQ(cards->currentCard()->rewardType, Type::ITEM);
    const UnlockableContent* item = cards->currentItemReward();
    ASSERT_NE(item, nullptr);
    for (int other : {0, 2}) {
        const BonusCard& card = *cards->m_bonusCardArray[static_cast<std::size_t>(other)];
        EXPECT_TRUE(card.m_frontFaceGOArray[static_cast<std::size_t>(card.rewardType)]->activeSelf())
            << "the card missed is shown face up";
    }
    EXPECT_TRUE(cards->m_autoEquipBtn->object().activeInHierarchy()) << "an item card offers equipping";
    ASSERT_TRUE(Press("AutoEquipBtn"));
    ASSERT_TRUE(Press("GetBtn"));
    EXPECT_TRUE(datas->IsContentUnlocked(*item));
    // Items are compared by address, so this asks whether the equipped item is the very catalog
    // entry that was won.
    EXPECT_NE(&datas->GetCurrentUnlockableContent(item->unlockableContentType), item);
    Seconds(1.f);
    EXPECT_EQ(homeTrips, 1);
    EXPECT_FALSE(cards->m_continueBtn->object().activeSelf()) << "no extra cards without ads";
}

TEST_F(BonusCardsTest, WithAdsEveryCardCanBeTakenAndTheLastClaimLeaves) {
    config->ui.bonusCardItemDropRate = 0.f;
    config->ui.bonusCardGemBestGemDropRate = 1.f;  // the tapped card holds the big amount
    Start(/*ads=*/true);
    OpenCards();
    TakeCard("Card0Btn");
    EXPECT_EQ(cards->currentCard()->rewardType, Type::BIG_SOFT);
    EXPECT_FALSE(cards->m_autoEquipBtn->object().activeInHierarchy()) << "no equipping for coins";
    // The tapped card holds coins, yet the panel already knows its item, which lies under one of
    // the other two cards.
    const UnlockableContent* item = cards->currentItemReward();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(Press("GetBtn"));
    EXPECT_EQ(datas->softCurrency(), 500u);
    Seconds(2.f);
    EXPECT_TRUE(cards->m_continueBtn->object().activeInHierarchy());
    EXPECT_FALSE(Press("Card1Btn")) << "the other faces gave way to their extra-card buttons";

    for (const char* extra : {"AnotherCard1Btn", "AnotherCard2Btn"}) {
        TakeCard(extra);
        ASSERT_TRUE(Press("GetBtn"));
        Seconds(1.5f);
    }
    // 500 from the big card plus 5 from the small one; the third card paid with the item.
    EXPECT_EQ(datas->softCurrency(), 505u);
    EXPECT_TRUE(datas->IsContentUnlocked(*item));
    EXPECT_EQ(&datas->GetCurrentUnlockableContent(item->unlockableContentType), item)
        << "equipped by default";
    EXPECT_EQ(homeTrips, 1) << "the last claim leaves by itself";
}

TEST_F(BonusCardsTest, ContinueLeavesEarlyAndForfeitsTheOtherCards) {
    Start(/*ads=*/true);
    OpenCards();
    TakeCard("Card2Btn");
    ASSERT_TRUE(Press("GetBtn"));
    Seconds(2.f);
    // The rates are left at their defaults here, so the first card may hold anything. The balance
    // is noted after its claim instead of being assumed.
    const std::uint64_t coins = datas->softCurrency();
    ASSERT_TRUE(Press("ContinueBtn"));
    EXPECT_EQ(homeTrips, 1);
    // The result is ignored on purpose: whether or not the press lands, the balance must stay the
    // same.
    Press("AnotherCard0Btn");
    Seconds(3.f);
    EXPECT_EQ(datas->softCurrency(), coins) << "leaving forfeits the cards not taken";
}

}  // namespace
}  // namespace Zorvan::test
