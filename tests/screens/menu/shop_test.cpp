/*
 * Checks the shop panel from the grouping of its items up to its timed unlocks, previews and
 * closing. The first test hands made-up items straight to InitTabContent; the others go through
 * ShopTest, whose Start loads the catalog, launches the app, builds the screen from a template and
 * opens it. A test then presses buttons by name or drags, runs frames to let time pass, and
 * compares the panel's widgets with the saved state in datas. The VIP flag, the ad provider and
 * withHome are set before Start, and a page is rebuilt by hand after datas is changed behind the
 * panel's back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/config/config_loader.h"
#include "content/ads/test_ad_provider.h"
#include "content/art/item_art.h"
#include "content/screens/shop_screen.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/math/rotation.h"
#include "tests/app/app_fixture.h"
#include "ui/ui_manager.h"

namespace Zorvan::test {
namespace {

using Scene::MainScene::UI::ShopPanel;
using Type = UnlockableContentType;

// Adds the groups in the order given, so a caller can mix claim types as a real catalog might. The
// counter restarts for each group and goes into the icon as "<claim value>-<position>", which lets
// a test recognise one item after sorting: the second Tournament item is "2-1".
std::shared_ptr<UnlockableContentInfo> Category(std::initializer_list<std::pair<ClaimType, int>> groups) {
    auto info = std::make_shared<UnlockableContentInfo>();
    for (auto [claim, count] : groups) {
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<UnlockableContent>();
            item->claimType = claim;
            item->icon = std::to_string(static_cast<int>(claim)) + "-" + std::to_string(i);
            info->unlockableContentArray.push_back(item);
        }
    }
    return info;
}

TEST(ShopTabContentTest, ItemsAreGroupedByClaimTypeAndPagesFitTheLongestGroup) {
    // 23 classic items over three claim types, listed mixed; 3 rewarded-video; 1 VIP.
    auto info = Category({{ClaimType::Tournament, 2},
                          {ClaimType::Shop, 12},
                          {ClaimType::RV, 3},
                          {ClaimType::Mission, 9},
                          {ClaimType::VIP, 1},
                          {ClaimType::COUNT, 2}});
    // Ten is the page size for the classic items: 12 + 9 + 2 = 23 of them need 2.3 pages, rounded
    // up to 3. That is more than the rewarded-video and VIP rows need, so it decides the page
    // count.
    const ShopPanel::ShopTabContent tab = ShopPanel::InitTabContent(*info, 10);
    EXPECT_EQ(tab.pageCount, 3) << "ceil(1.5), ceil(0.5) and ceil(2.3)";
    // Fatal on purpose: front() and back() below need a list that is not empty. The two COUNT
    // items would make it 25.
    ASSERT_EQ(tab.Classic_Assets().size(), 23u);
    EXPECT_EQ(tab.RV_Assets().size(), 3u);
    EXPECT_EQ(tab.VIP_Assets().size(), 1u);
    // Shop first, then Mission, then Tournament, each in catalog order; COUNT is not shown.
    std::vector<ClaimType> order;
    for (const UnlockableContent* item : tab.Classic_Assets()) {
        order.push_back(item->claimType);
    }
    // Compares ranks instead of enum values, so the expected order is spelled out here and does
    // not lean on how ClaimType is numbered. A stray type would share rank 2 with Tournament; the
    // size check above is what rules that out.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), [](ClaimType a, ClaimType b) {
        const auto rank = [](ClaimType c) {
            return c == ClaimType::Shop ? 0 : c == ClaimType::Mission ? 1 : 2;
        };
        return rank(a) < rank(b);
    }));
    // The sort check sees only the groups. These two icons pin the order inside them: the first
    // Shop item leads and the second of the two Tournament items ends the list.
    EXPECT_EQ(tab.Classic_Assets().front()->icon, "0-0");
    EXPECT_EQ(tab.Classic_Assets().back()->icon, "2-1");
}

struct ShopUIManager : UI::AUIManager {};
struct ShopHome : UI::AUIPanel {};  // the panel under the shop, as the home screen is

// The shop as the game lays it out, over the game's own catalog and item models.
struct ShopTest : AppFixture {
    ShopUIManager* ui = nullptr;
    // Set this before Start: the template's lambda reads it while the screen is being built.
    bool withHome = false;
    // Stays null unless withHome is set, and Open picks its way of opening by that.
    ShopHome* home = nullptr;
    ShopPanel* shop = nullptr;

    // Ads are switched before Launch, while the coins are given after it and before the screen
    // exists, so the first layout of the shop already sees this balance. Returns with the shop
    // open and its opening second played.
    void Start(bool ads, std::uint64_t coins) {
        assets = LoadGameAssets("assets/catalog.json");
        assets->audioMixer = &mixer;
        config->application.enableAds = ads;
        Launch();
        Frames(3);
        datas->SetSoftCurrency(coins);
        Content::Art::InstallItemArt(*world, *assets);
        world->Get<engine::Input>().SetScreenSize({1080, 1920});
        // The lambda fills ui, shop and home as the template is instantiated; until then they are
        // null, so nothing may use them before Instantiate below.
        engine::Template t{"UI", [this](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               root.AddComponent<engine::Canvas>();
                               root.AddComponent<engine::CanvasScaler>();
                               ui = &root.AddComponent<ShopUIManager>();
                               shop = &Content::Screens::BuildShopScreen(rt);
                               ui->m_panels = {shop};
                               if (withHome) {
                                   // The home panel joins the manager's list as well, since
                                   // OpenPanel<ShopHome> has to find it there.
                                   home =
                                       &engine::CreateUiObject(rt, "Home").object().AddComponent<ShopHome>();
                                   ui->m_panels = {home, shop};
                               }
                           }};
        world->Instantiate(t);
        Frames(2);
        Open();
    }
    // Also used to reopen the shop after HidePanel. With a home panel, that one opens first and
    // the shop goes on top of it additively, so home is still underneath for the back key to
    // return to. Without one, the shop opens alone. Both ways play one second before returning.
    void Open() {
        if (home != nullptr) {
            ui->OpenPanel<ShopHome>(0.f, true);
            ui->OpenPanel<ShopPanel>(0.f, false, true, /*additive=*/true);
            Seconds(1.f);
            return;
        }
        ui->OpenPanel<ShopPanel>();
        Seconds(1.f);
    }
    // Turns seconds into whole frames, rounded up, plus one so that a timer ending exactly at s
    // has fired. The 1e-3 keeps float noise from adding a frame: with frames of 1/60 s, 1 s may
    // divide to 60.00001, which still gives 60 + 1 = 61.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-3)) + 1); }
    // Returns false when no button of that name could be pressed, which tests also use to show
    // that a hidden button is out of reach. After a press, three frames run so that the click has
    // taken effect before the caller looks.
    bool Press(const std::string& name) {
        if (!engine::PressButtonByName(*world, name)) {
            return false;
        }
        Frames(3);
        return true;
    }
    UI::PushButton& Buy() { return *shop->m_randomBuyBtn; }
    // Counts the owned items of a category, including the one owned from the start, so a single
    // purchase brings it to 2.
    std::size_t Unlocked(Type type) const {
        return datas->unlockableContentDataArray()[static_cast<std::size_t>(type)].unlockedContentList.size();
    }
    // Looks only among the buttons of the page now built, and gives null for an item that has none
    // there. Names join the category and the item's position without a separator: "Shop_TYPE10Btn"
    // is item 0 of TYPE1, not a tenth type. The result is stale once the page is rebuilt, so fetch
    // it again after changing tabs.
    SkinBtn* Button(const std::string& name) const {
        for (const auto& b : shop->skinBtns()) {
            if (b && b->object().name() == name) {
                return b.get();
            }
        }
        return nullptr;
    }
};

TEST_F(ShopTest, TheFirstPageShowsTheTabsItemsByGroupWithTheirNames) {
    Start(/*ads=*/false, 0);
    EXPECT_EQ(shop->currentTabIndex(), 0);
    EXPECT_EQ(shop->tabBtns().size(), assets->unlockableContentInfoArray.size() + 1) << "the VIP tab last";
    const ShopPanel::ShopTabContent& tab = shop->tabContent(0);
    // With both extra rows off, the buttons are the classic items alone, cut at the ten that fit
    // on a page.
    EXPECT_EQ(shop->skinBtns().size(), std::min<std::size_t>(tab.Classic_Assets().size(), 10))
        << "ads off: no rewarded-video row; VIP off: no VIP row";
    ASSERT_NE(Button("Shop_TYPE10Btn"), nullptr);
    EXPECT_TRUE(Button("Shop_TYPE10Btn")->m_selector->activeSelf()) << "item 0 is equipped from the start";
    EXPECT_FALSE(shop->m_bigSkinBtnLineContainer->activeSelf());
    EXPECT_FALSE(shop->m_leftArrowBtn->object().activeSelf());
}

TEST_F(ShopTest, RandomUnlockChargesThePriceUnlocksALockedCoinItemAndEquipsIt) {
    // The starting balance is exactly this price, which tests the boundary: equal is enough to
    // buy, and nothing is left afterwards.
    const int first = 250;  // the paint jobs' first price in the catalog
    Start(/*ads=*/false, static_cast<std::uint64_t>(first));
    const UnlockableContentInfo& paints = *assets->unlockableContentInfoArray[0];
    ASSERT_EQ(paints.firstBuyPrice, first);
    EXPECT_EQ(shop->currentPrice(), first) << "one item unlocked: the first price";
    EXPECT_TRUE(Buy().isInteractable()) << "a balance equal to the price can buy";
    EXPECT_FALSE(shop->m_freeMoneyRVBtn->object().activeSelf());
    // Taken before the press, as the draw must shrink this pool by exactly one.
    const std::int32_t remaining = datas->RandomUnlockableContentRemainingCount(Type::TYPE1);

    // The purchase has two stages. Coins, ownership and the pool change with the press, but the
    // item is equipped only when the unlock animation ends, and clicks are refused in between.
    ASSERT_TRUE(Press("Shop_UnlockRndBtn_TYPE1"));
    EXPECT_EQ(datas->softCurrency(), 0u);
    EXPECT_EQ(Unlocked(Type::TYPE1), 2u);
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(Type::TYPE1), remaining - 1);
    // The draw is random, so the test cannot name the item beforehand; it reads the newest entry
    // at the end of the unlocked list and checks what kind it is.
    const std::int32_t bought = datas->unlockableContentDataArray()[0].unlockedContentList.back();
    EXPECT_EQ(paints.unlockableContentArray[static_cast<std::size_t>(bought)]->claimType, ClaimType::Shop);
    EXPECT_FALSE(shop->CanClick()) << "clicks wait for the unlock animation";
    // Long enough for the unlock animation to finish and equip the item.
    Seconds(1.7f);
    EXPECT_TRUE(shop->CanClick());
    EXPECT_EQ(datas->unlockableContentDataArray()[0].currentUnlockableContentID, bought)
        << "the animation equips";
    EXPECT_EQ(shop->currentPrice(), paints.classicBuyPrice) << "two unlocked: the classic price";
    EXPECT_FALSE(Buy().isInteractable());
    EXPECT_FALSE(shop->m_freeMoneyRVBtn->object().activeSelf()) << "no free coins without a video to watch";
    // The button is hidden, so the press itself has to fail and the balance stays at 0.
    EXPECT_FALSE(Press("FreeMoneyRVBtn"));
    EXPECT_EQ(datas->softCurrency(), 0u);
}

TEST_F(ShopTest, FreeCoinsArePaidOnlyForAWatchedVideo) {
    // failCall 1 makes the first video fail, the one this test starts; nullopt lets it play to the
    // end. paid is the whole balance expected afterwards, as both cases begin with 0 coins.
    struct Case {
        const char* name;
        std::optional<std::int32_t> failCall;
        std::uint64_t paid;
    };
    for (const Case& c : {Case{"watched", std::nullopt, 250u}, Case{"failed", 1, 0u}}) {
        SCOPED_TRACE(c.name);
        // Attached before Start, so the provider is in place by the time the shop is built and
        // decides whether to offer a video.
        Content::TestAdProvider& ads =
            Content::AttachTestAds(*world, {.videoSeconds = 2.f, .failCall = c.failCall});
        Start(/*ads=*/true, 0);
        ASSERT_TRUE(shop->m_freeMoneyRVBtn->object().activeSelf());
        ASSERT_TRUE(Press("FreeMoneyRVBtn"));
        EXPECT_TRUE(ads.playing());
        EXPECT_EQ(datas->softCurrency(), 0u) << "nothing before the video ends";
        EXPECT_FALSE(engine::IsReachable(*shop->m_freeMoneyRVBtn)) << "the card takes the touches";
        // Half a second longer than the two-second video, which leaves time for the result to come
        // back to the shop.
        Seconds(2.5f);
        EXPECT_FALSE(ads.playing());
        EXPECT_EQ(datas->softCurrency(), c.paid);
        EXPECT_TRUE(shop->CanClick()) << "the shop takes clicks again either way";
        ASSERT_EQ(ads.videos().size(), 1u);
        EXPECT_EQ(ads.videos()[0].placement, "ShopPanel/FreeMoneyRVBtn");
        // Start runs once per case, so the fixture is put back to its initial state by hand. The
        // provider is registered statically and outlives a world, so it is cleared before the
        // world it was attached to is replaced. New config and datas keep the first case's coins
        // out of the second.
        ApplicationManager::SetRewardedVideoProvider(nullptr);
        world = std::make_unique<engine::World>();
        config = std::make_shared<GameConfig>();
        datas = std::make_shared<GameDatas>();
        ResetPlatform();
    }
}

TEST_F(ShopTest, ClicksEquipOwnedItemsUnlockRewardedOnesAndIgnoreLockedOthers) {
    Start(/*ads=*/true, 0);
    // Changes the saved data behind the panel's back. The buttons still show the old state until
    // the tab is laid out again.
    datas->UnlockContent(Type::TYPE1, 1);
    shop->OnClickTabBtn(0);  // rebuild the page with the new state
    Frames(2);
    ASSERT_TRUE(Press("Shop_TYPE11Btn"));
    EXPECT_EQ(datas->unlockableContentDataArray()[0].currentUnlockableContentID, 1);
    EXPECT_TRUE(Button("Shop_TYPE11Btn")->m_selector->activeSelf());
    EXPECT_FALSE(Button("Shop_TYPE10Btn")->m_selector->activeSelf()) << "the marker moved";

    // The first rewarded-video paint job: unlocked at once, then equipped by its animation.
    const ShopPanel::ShopTabContent& tab = shop->tabContent(0);
    ASSERT_FALSE(tab.RV_Assets().empty());
    // The button's name uses the position in the rewarded row, here 0, while ownership is stored
    // by index in the whole category. GetContentIndex converts from the item to that index.
    const std::int32_t rv = datas->GetContentIndex(*tab.RV_Assets().front());
    ASSERT_TRUE(Press("Shop_TYPE10Btn_RV"));
    EXPECT_TRUE(datas->IsContentUnlocked(Type::TYPE1, rv));
    Seconds(1.7f);
    EXPECT_EQ(datas->unlockableContentDataArray()[0].currentUnlockableContentID, rv);

    // A locked mission item stays locked.
    for (std::size_t i = 0; i < tab.Classic_Assets().size(); ++i) {
        // i is the position in the grouped classic list, which is also the number in the button's
        // name. Press fails for a name without a button, so this needs the mission items to sit on
        // the first page.
        if (tab.Classic_Assets()[i]->claimType == ClaimType::Mission) {
            const std::string name = "Shop_TYPE1" + std::to_string(i) + "Btn";
            ASSERT_TRUE(Press(name));
            Seconds(0.2f);
            EXPECT_FALSE(datas->IsContentUnlocked(*tab.Classic_Assets()[i]));
            EXPECT_TRUE(Button(name)->m_missionContainer->activeSelf());
        }
    }
}

TEST_F(ShopTest, EachItemButtonShowsTheOverlayOfItsClaimTypeUntilItIsOwned) {
    // Set before Start so that the VIP row is laid out; without it the VIP claim type would never
    // be seen below.
    config->application.enableVIPSub = true;
    Start(/*ads=*/true, 0);
    // Overlays{} sets all four flags to false, which is what an owned item should show.
    struct Overlays {
        bool lock, rv, trophy, mission;
    };
    // What a locked item shows, in the order lock, rv, trophy, mission. Premium and VIP items show
    // none of the four.
    const std::map<ClaimType, Overlays> whileLocked = {
        {ClaimType::Shop, {true, false, false, false}},
        {ClaimType::RV, {false, true, false, false}},
        {ClaimType::Tournament, {false, false, true, false}},
        {ClaimType::Mission, {false, false, false, true}},
        {ClaimType::Premium, {false, false, false, false}},
        {ClaimType::VIP, {false, false, false, false}},
    };
    // Checks one button against its expected overlays. The premium and VIP containers stay hidden
    // in both states, and AdButton follows the claim type alone, so a rewarded item keeps it even
    // when owned.
    const auto expect = [](const SkinBtn& b, bool owned, Overlays o) {
        SCOPED_TRACE(b.object().name());
        EXPECT_EQ(b.m_infoContainer->activeSelf(), owned);
        EXPECT_EQ(b.m_lockContainer->activeSelf(), o.lock);
        EXPECT_EQ(b.m_rvCache->activeSelf(), o.rv);
        EXPECT_EQ(b.m_trophyCache->activeSelf(), o.trophy);
        EXPECT_EQ(b.m_missionContainer->activeSelf(), o.mission);
        EXPECT_FALSE(b.m_premiumContainer->activeSelf());
        EXPECT_FALSE(b.m_VIPContainer->activeSelf());
        EXPECT_EQ(b.m_pushBtn->AdButton(), b.claimType() == ClaimType::RV) << "without a subscription";
    };
    std::set<ClaimType> seen;
    for (const auto& button : shop->skinBtns()) {
        const bool owned = button->IsUnlocked();
        // at() throws for a claim type missing from the table, so a new type on this page cannot
        // slip through unchecked.
        expect(*button, owned, owned ? Overlays{} : whileLocked.at(button->claimType()));
        EXPECT_EQ(button->m_selector->activeSelf(), button->IsEquiped());
        seen.insert(button->claimType());
    }
    // Keeps the loop above from passing on a page that lacks one of the six types.
    EXPECT_EQ(seen.size(), whileLocked.size()) << "the first paint page holds every claim type";

    // Owned, every item shows its info and no overlay, whatever its claim type.
    for (std::int32_t i = 0;
         i < static_cast<std::int32_t>(assets->unlockableContentInfoArray[0]->unlockableContentArray.size());
         ++i) {
        // Goes by catalog index over the whole category, so the items are owned wherever their
        // buttons are. The tab click below then rebuilds the page from this state.
        datas->UnlockContent(Type::TYPE1, i);
    }
    shop->OnClickTabBtn(0);
    Frames(2);
    for (const auto& button : shop->skinBtns()) {
        expect(*button, true, Overlays{});
    }
}

TEST_F(ShopTest, TheShopsObjectsLiveWhileItIsOpenAndItsTabSurvivesClosing) {
    Start(/*ads=*/false, 0);
    ASSERT_TRUE(Press("Shop_Tab1Btn"));
    EXPECT_EQ(shop->currentTabIndex(), 1);
    ASSERT_NE(shop->previewInstance(1), nullptr) << "wheels and accessories stand on their own";
    ASSERT_TRUE(Press("Shop_Tab2Btn"));
    Seconds(0.5f);
    // On this tab the preview turns a stand of its own, found in the array by the tab's index.
    EXPECT_EQ(shop->turnedNode(),
              shop->m_shopPreviewContainer->notOnCharacterItemPreviewRotTfmArray[2].get());

    // Hiding drops the item buttons and switches the preview off, but leaves the tab index alone;
    // Open then rebuilds the buttons for tab 2.
    shop->HidePanel(0.f, false);
    Seconds(1.f);
    EXPECT_FALSE(shop->object().activeSelf());
    EXPECT_TRUE(shop->skinBtns().empty());
    EXPECT_FALSE(shop->m_shopPreviewContainer->object().activeSelf());
    Open();
    EXPECT_EQ(shop->currentTabIndex(), 2) << "the tab of the last visit";
    EXPECT_FALSE(shop->skinBtns().empty());
}

// The yaw of a node's local rotation, in (-180, 180]: positive turns +Z towards +X.
float Yaw(const engine::Object& node) {
    // Rotates +Z and takes its heading on the ground plane. atan2 gets x first, so a node facing
    // +Z reads 0 and one facing +X reads 90. A parent's rotation is not included.
    const engine::Vec3 forward = node.transform().localRotation() * engine::Vec3(0.f, 0.f, 1.f);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// The signed change by the shorter way round, so crossing the ±180 seam does not look like a near
// full turn: from 170 to -170 is -340, which becomes 20. A real turn of more than 180 degrees
// would read as its opposite, so measured turns must stay below that.
float Turned(float from, float to) {
    return std::remainder(to - from, 360.f);
}

TEST_F(ShopTest, DraggingThePreviewTurnsItWithTheFingerAndATapDoesNot) {
    Start(/*ads=*/false, 0);
    for (int tab : {0, 1}) {  // the car on its turntable, then a wheel set on its stand
        SCOPED_TRACE(tab);
        shop->OnClickTabBtn(tab);
        Frames(2);
        // Fetched anew for each tab, because the car and the wheels turn different nodes.
        engine::Object* node = shop->turnedNode();
        ASSERT_NE(node, nullptr);
        const engine::RectTransform& area =
            *shop->m_slideAreaPreview->object().GetComponent<engine::RectTransform>();
        // Positions are fractions of the slide area. DragAcross gives the number of frames the
        // gesture takes, and Frames plays them, so the yaw is read again after the finger has
        // finished.
        const auto drag = [&](float from, float to) {
            const float before = Yaw(*node);
            Frames(engine::DragAcross(area, {from, 0.5f}, {to, 0.5f}, 10));
            return Turned(before, Yaw(*node));
        };
        const float right = drag(0.35f, 0.6f);
        EXPECT_LT(right, -20.f) << "a drag to the right turns the front to the left, by the drag";
        const float left = drag(0.6f, 0.35f);
        EXPECT_NEAR(left, -right, 1.f) << "the same drag back undoes it";
        // A drag that starts and ends at the same point is a tap. The tight limit also shows that
        // the automatic turn is paused by a touch.
        EXPECT_NEAR(drag(0.5f, 0.5f), 0.f, 0.01f) << "a tap turns nothing";

        // After a touch the preview stays still for a while, then turns by itself again.
        const float still = Yaw(*node);
        // Stops half a second before the delay runs out, so the extra frame in Seconds cannot
        // reach it. The next second passes the delay and leaves about half a second of turning to
        // measure.
        Seconds(shop->m_autoRotDelay - 0.5f);
        EXPECT_NEAR(Turned(still, Yaw(*node)), 0.f, 0.01f);
        Seconds(1.f);
        EXPECT_GT(Turned(still, Yaw(*node)), 5.f) << "the automatic turn resumes";
    }
}

// The parameter is the value given to m_showComingSoonTab.
struct ComingSoonTabTest : ShopTest, ::testing::WithParamInterface<bool> {};

TEST_P(ComingSoonTabTest, ShowsWhenAskedAfterEveryRealTab) {
    const bool show = GetParam();
    // Makes the VIP tab visible, so the comparison below includes the last of the real tabs.
    config->application.enableVIPSub = true;
    Start(/*ads=*/false, 0);
    // Start has already opened the shop and laid out its tabs, so the flag takes effect only
    // through the hide and reopen that follow.
    shop->m_showComingSoonTab = show;
    shop->HidePanel(0.f, true);
    Frames(2);
    Open();  // the tabs are laid out again on every opening
    engine::Object& soon = *shop->m_comingSoonTab;
    EXPECT_EQ(soon.activeSelf(), show);
    if (show) {
        // The horizontal middle of an object on the 1080-wide screen. The 100-pixel margin below
        // asks for tabs that stand apart, not merely in the right order.
        const auto centre = [](const engine::Object& o) {
            return engine::ScreenPointOf(*o.GetComponent<engine::RectTransform>(), {0.5f, 0.5f}).x;
        };
        ASSERT_TRUE(shop->tabBtns().back()->object().activeSelf()) << "the VIP tab";
        for (const auto& tab : shop->tabBtns()) {
            EXPECT_LT(centre(tab->object()), centre(soon) - 100.f) << tab->object().name();
        }
        EXPECT_EQ(soon.GetComponentInChildren<engine::Button>(), nullptr) << "nothing to press there";
    }
}

// Bool() runs the test with false and with true, so the hidden case is covered as well.
INSTANTIATE_TEST_SUITE_P(Shown, ComingSoonTabTest, ::testing::Bool());

// The back key is one more button: pressed during the unlock it waits like the others,
// so the bought item is equipped and the shop stays until the animation is over.
TEST_F(ShopTest, BackDuringTheUnlockWaitsForItsEnd) {
    withHome = true;  // back from the shop goes to the panel under it
    Start(/*ads=*/false, 250);
    ASSERT_TRUE(Press("Shop_UnlockRndBtn_TYPE1"));
    const std::int32_t bought = datas->unlockableContentDataArray()[0].unlockedContentList.back();
    world->Get<engine::SyntheticInput>().Back();
    Frames(2);
    // Both checks are needed: a panel that has begun to close can still be active.
    EXPECT_TRUE(shop->object().activeSelf());
    EXPECT_FALSE(shop->isHiding());
    Seconds(1.7f);
    EXPECT_EQ(datas->unlockableContentDataArray()[0].currentUnlockableContentID, bought);
    EXPECT_TRUE(shop->CanClick());
    // The same key, pressed when clicks are accepted again, now closes the shop. This shows that
    // the first press was held off by the animation and not simply ignored by the panel.
    world->Get<engine::SyntheticInput>().Back();
    Seconds(1.f);
    EXPECT_FALSE(shop->object().activeSelf()) << "once it takes clicks, back leaves the shop";
    EXPECT_EQ(ui->currentPanel(), home);
}

}  // namespace
}  // namespace Zorvan::test
