/*
 * Plays through the chest room: nine chests, three keys and a best reward that is an item, or
 * coins once no item is left to win. The fixture saves the keys, opens the room and waits for the
 * intro; tests then pick chests by what they hold, press them, and follow coins, keys and trips
 * home. What is unlocked before the room opens decides how the chests are filled, so that order
 * matters.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/screens/results/reward_rooms_fixture.h"

namespace Zorvan::test {
namespace {

using Room = ChestRoomPanel;

struct ChestRoomTest : RewardRoomsFixture {
    void OpenRoom() {
        // The keys must be saved before the panel opens, since the room takes its keys from the
        // saved count.
        datas->SetKeyCount(3);
        ui->OpenPanel<ChestRoomPanel>(0.f, false, true, false, false, false);
        Seconds(2.f);  // the intro: three keys, then the banner
    }
    // Finds the first unopened chest of the kind asked for, or -1. Opened chests are skipped, so
    // repeating the same call after each opening walks through the chests of that kind.
    int IndexOf(bool best, bool item) const {
        for (std::size_t i = 0; i < room->m_chestBehaviours.size(); ++i) {
            const auto& chest = room->m_chestBehaviours[i];
            const bool isItem = chest->rewardType() == Room::RewardType::ITEM;
            if (!chest->isRevealed() && chest->isBestReward() == best && isItem == item) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void OpenChest(int index) {
        // Stops a -1 from IndexOf from becoming a button name.
        ASSERT_GE(index, 0);
        ASSERT_TRUE(Press("Chest" + std::to_string(index)));
    }
};

TEST_F(ChestRoomTest, WithoutAdsThreeCoinChestsPayAndTheRoomLeavesByItself) {
    Start(/*ads=*/false);
    // Comes before OpenRoom so that the room finds no item to offer and falls back to coins.
    UnlockEverything();
    OpenRoom();
    EXPECT_EQ(room->bestRewardType(), Room::RewardType::SOFTCURRENCY) << "no item is left to win";
    EXPECT_EQ(room->m_coinsRewardText->text(), "80");
    std::vector<int> amounts;
    for (const auto& chest : room->m_chestBehaviours) {
        ASSERT_EQ(chest->rewardType(), Room::RewardType::SOFTCURRENCY);
        amounts.push_back(chest->coins());
    }
    // Sorting removes the random placement: 10 to 80 once each for the ordinary chests, plus the
    // best chest's second 80.
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 80}))
        << "eight ordinary chests draw the eight amounts without replacement; the best chest holds the "
           "largest";

    std::uint64_t expected = 0;
    for (int n = 0; n < 3; ++n) {
        const int index = IndexOf(false, false);
        // The amount is read before the chest is opened, because IndexOf would no longer return
        // that chest afterwards.
        expected +=
            static_cast<std::uint64_t>(room->m_chestBehaviours[static_cast<std::size_t>(index)]->coins());
        OpenChest(index);
        EXPECT_EQ(datas->keyCount(), 0) << "the saved keys are spent by the first chest";
        Seconds(0.6f);
    }
    EXPECT_EQ(datas->softCurrency(), expected);
    EXPECT_EQ(room->remainingKeys(), 0);
    // Three of the eight ordinary chests are open, so IndexOf still finds one. The press may or
    // may not land; what counts is that nothing is paid.
    Press("Chest" + std::to_string(IndexOf(false, false)));
    Seconds(0.6f);
    EXPECT_EQ(datas->softCurrency(), expected) << "no key is left";
    EXPECT_EQ(homeTrips, 0);
    // The room first lets the coin counter run for its configured time, so the trip home is
    // checked only after that plus a margin.
    Seconds(config->ui.defaultCounterGainTimer + 0.7f);
    EXPECT_EQ(homeTrips, 1);
}

TEST_F(ChestRoomTest, TheItemChestGrantsThroughThePopupAndMoreKeysComeOnce) {
    Start(/*ads=*/true);
    OpenRoom();
    ASSERT_EQ(room->bestRewardType(), Room::RewardType::ITEM);
    const UnlockableContent* item = room->winnable();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(datas->IsContentUnlocked(*item));
    EXPECT_FALSE(room->m_bestRewardCheck->object().activeSelf());

    OpenChest(IndexOf(true, true));
    EXPECT_TRUE(room->m_bestRewardCheck->object().activeSelf()) << "the best chest itself was opened";
    Seconds(1.3f);
    ASSERT_TRUE(popup->object().activeInHierarchy());
    Seconds(0.6f);
    ASSERT_TRUE(Press("SimpleClaimBtn"));
    EXPECT_TRUE(datas->IsContentUnlocked(*item));
    Seconds(2.f);
    EXPECT_FALSE(popup->object().activeInHierarchy());
    EXPECT_TRUE(room->CanClick()) << "the popup's close hands the room back";

    // The item chest took one key, so these two chests spend the rest.
    OpenChest(IndexOf(false, false));
    Seconds(0.6f);
    OpenChest(IndexOf(false, false));
    Seconds(0.6f);
    EXPECT_TRUE(room->m_btnContainerCanvasGroup->interactable) << "the keys are spent: more keys or leave";
    ASSERT_TRUE(Press("RewardedKeysButton"));
    EXPECT_EQ(room->remainingKeys(), 3);
    EXPECT_FALSE(room->m_btnContainerCanvasGroup->interactable);
    // Two ordinary chests are open by now, which leaves six for the three new keys.
    for (int n = 0; n < 3; ++n) {
        OpenChest(IndexOf(false, false));
        Seconds(0.6f);
    }
    EXPECT_EQ(room->usedKeys(), 6);
    EXPECT_FALSE(room->m_btnContainerCanvasGroup->interactable) << "the offer comes once per visit";
    Seconds(config->ui.defaultCounterGainTimer + 0.7f);
    EXPECT_EQ(homeTrips, 1);
}

TEST_F(ChestRoomTest, NoThanksLeavesAtOnceAndSpentKeysStaySpent) {
    Start(/*ads=*/true);
    UnlockEverything();
    OpenRoom();
    for (int n = 0; n < 3; ++n) {
        OpenChest(IndexOf(false, false));
        Seconds(0.6f);
    }
    ASSERT_TRUE(Press("NoThanksBtn"));
    EXPECT_EQ(homeTrips, 1);
    EXPECT_EQ(datas->keyCount(), 0);
}

TEST_F(ChestRoomTest, TheConfiguredFirstChestItemIsOfferedUntilOwned) {
    config->ui.firstChestItemTypeIndex = 1;
    config->ui.firstChestItemIndex = 3;
    Start(/*ads=*/false);
    OpenRoom();
    // The configured type index counts from zero, so 1 means TYPE2.
    const UnlockableContent& reserved = datas->GetUnlockableContent(UnlockableContentType::TYPE2, 3);
    EXPECT_EQ(room->winnable(), &reserved);

    // The item is unlocked directly in the saved data, not won from a chest, and the first-chest
    // flag still becomes true.
    datas->UnlockContent(UnlockableContentType::TYPE2, 3);
    EXPECT_TRUE(datas->haveGotFirstChestSkin());
    room->object().SetActive(false);
    room->object().SetActive(true);  // a new visit fills the chests again
    ASSERT_NE(room->winnable(), nullptr);
    EXPECT_NE(room->winnable(), &reserved);
    EXPECT_FALSE(datas->IsContentUnlocked(*room->winnable()));
}

}  // namespace
}  // namespace Zorvan::test
