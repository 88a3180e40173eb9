/*
 * Runs the shop: a tab per type of unlockable item plus a VIP tab, pages of item buttons, a random
 * purchase and a turning preview. OnCreate sorts the items into rows and builds the tabs; after
 * that, a change of tab or page sets m_currentPageIndex and calls CreateAndShowPage, which
 * rebuilds the buttons, price, arrows and dots. The tab index doubles as the item type and as the
 * index into the preview arrays, so these must keep one order. OnHideFinished destroys the buttons
 * and previews and stops the routines; the next show builds them again.
 */
#include "screens/menu/shop_panel.h"
#include "ui/rewarded_video.h"

#include <algorithm>
#include <cmath>

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/tween/transform_tweens.h"
#include "screens/app/vip_tiers_popup.h"
#include "screens/menu/main_panel.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

using IType = UnlockableContentInstantiationType;

// Whether a balance covers a price; the balance is compared at its full width.
bool Affords(std::uint64_t balance, std::int32_t price) {
    // The test for a price of 0 or less must come first: cast to 64 bits without a sign, a price
    // of -1 would become 18446744073709551615 and nobody could afford it.
    return price <= 0 || balance >= static_cast<std::uint64_t>(price);
}

// Turns a tab index into the part of an object name that tells the types apart: 0 gives TYPE1. An
// index outside 0 to 2 gives plain TYPE instead of reading past the table.
const char* TypeName(int type) {
    static constexpr const char* kNames[] = {"TYPE1", "TYPE2", "TYPE3"};
    return type >= 0 && type < 3 ? kNames[type] : "TYPE";
}

// Rounds up to whole pages: 5 items at 2 per page make 2.5, so 3 pages, and 0 items make 0. The
// small subtraction keeps a quotient that float rounding left just above a whole number from
// adding an empty page.
int Pages(std::size_t count, float perPage) {
    return static_cast<int>(std::ceil(static_cast<float>(count) / perPage - 1e-6f));
}

}  // namespace

// Sorts one type's items into the rows the page shows: rewarded video, VIP (with the premium
// items) and the classic grid. The lists hold plain pointers into info, which must outlive them.
ShopPanel::ShopTabContent ShopPanel::InitTabContent(const UnlockableContentInfo& info, int btnCountPerPage) {
    ShopTabContent tab;
    std::vector<const UnlockableContent*> missions, tournaments;
    for (const auto& item : info.unlockableContentArray) {
        switch (item->claimType) {
            case ClaimType::Shop:
                tab.m_classic_Assets.push_back(item.get());
                break;
            case ClaimType::RV:
                tab.m_RV_Assets.push_back(item.get());
                break;
            case ClaimType::Mission:
                missions.push_back(item.get());
                break;
            case ClaimType::Tournament:
                tournaments.push_back(item.get());
                break;
            case ClaimType::Premium:
            case ClaimType::VIP:
                tab.m_VIP_Assets.push_back(item.get());
                break;
            case ClaimType::COUNT:
                break;  // not a claim type: not shown
        }
    }
    // Mission and tournament items share the classic grid but follow the shop items, whatever
    // their order in the source list; hence the two temporary lists.
    tab.m_classic_Assets.insert(tab.m_classic_Assets.end(), missions.begin(), missions.end());
    tab.m_classic_Assets.insert(tab.m_classic_Assets.end(), tournaments.begin(), tournaments.end());
    // The rows turn their pages together, so the longest one decides. With 3 video items, 1 VIP
    // item and 10 classic ones at 9 per page, the rows need 2, 1 and 2 pages, and the tab gets 2.
    // The lower bound of 1 avoids a division by zero.
    tab.pageCount =
        std::max({Pages(tab.m_RV_Assets.size(), 2.f), Pages(tab.m_VIP_Assets.size(), 2.f),
                  Pages(tab.m_classic_Assets.size(), static_cast<float>(std::max(1, btnCountPerPage)))});
    return tab;
}

void ShopPanel::OnCreate() {
    AUIPanel::OnCreate();
    ResizePreviewImg();
    m_subscriptions.push_back(
        ApplicationManager::onVipBought.Subscribe([this] { UpdatePageOnVIPPurchased(); }));
    const auto& infos = ApplicationManager::assets().unlockableContentInfoArray;
    const int n = static_cast<int>(infos.size());
    // One slot per type plus a last one for the VIP tab. A tab that cannot be made leaves its slot
    // empty, so the position in the array still equals the type.
    m_tabBtns.assign(static_cast<std::size_t>(n + 1), {});
    // Makes one tab and subscribes to its click. Gives null when the template or the parent is not
    // set, or when the instance has no ShopTabBtn; callers then skip the slot.
    const auto makeTab = [&](const engine::TemplateRef& prefab, int index) -> ShopTabBtn* {
        if (!prefab || !m_tabBtnParent) {
            return nullptr;
        }
        ShopTabBtn* tab = world().Instantiate(*prefab, &m_tabBtnParent->object()).GetComponent<ShopTabBtn>();
        if (tab != nullptr) {
            tab->object().SetName("Shop_Tab" + std::to_string(index) + "Btn");
            if (tab->m_pushBtn) {
                tab->m_pushBtn->object().SetName(tab->object().name());
            }
            m_subscriptions.push_back(tab->onClick.Subscribe([this](int i) { OnClickTabBtn(i); }));
        }
        return tab;
    };
    for (int i = 0; i < n; ++i) {
        if (ShopTabBtn* tab = makeTab(m_shopTabBtnPrefab, i)) {
            tab->Init(i);
            m_tabBtns[static_cast<std::size_t>(i)] = engine::Ref<ShopTabBtn>(tab);
        }
    }
    if (ShopTabBtn* vip = makeTab(m_shopTabVIPBtnPrefab, n)) {
        vip->object().SetName("Shop_TabVIPBtn");
        if (vip->m_pushBtn) {
            vip->m_pushBtn->object().SetName("Shop_TabVIPBtn");
        }
        // OnClickTabBtn takes -1 as the request for the VIP popup, since this tab has no page of
        // its own. The names given by makeTab are replaced above.
        vip->m_typeIndex = -1;
        m_tabBtns[static_cast<std::size_t>(n)] = engine::Ref<ShopTabBtn>(vip);
    }
    const auto on = [this](const engine::Ref<Zorvan::UI::PushButton>& button, void (ShopPanel::*handler)()) {
        if (button) {
            m_subscriptions.push_back(button->onClick.Subscribe([this, handler] { (this->*handler)(); }));
        }
    };
    on(m_rightArrowBtn, &ShopPanel::OnClickRightArrow);
    on(m_leftArrowBtn, &ShopPanel::OnClickLeftArrow);
    on(m_randomBuyBtn, &ShopPanel::OnClickRandomUnlock);
    on(m_freeMoneyRVBtn, &ShopPanel::OnClickFreeMoneyRV);
    on(m_homeBtn, &ShopPanel::OnClickHomeBtn);
    if (m_freeMoneyRVBtn) {
        // The label shows the same config value that GainMoney pays out.
        m_freeMoneyRVBtn->SetText(std::to_string(ApplicationManager::config().ui.softGainWithFreeRV));
    }
    // These events belong to the SkinBtn class and not to one button, so a single subscription
    // here serves the buttons of each page, however often CreateSkinButtons replaces them.
    m_subscriptions.push_back(SkinBtn::SetCanClickAction.Subscribe([this](bool can) { SetCanClick(can); }));
    m_subscriptions.push_back(SkinBtn::OnClickFxSkinBtn.Subscribe([this] { RestartFxPreview(); }));
    m_subscriptions.push_back(
        SkinBtn::OnClickVIPSkinBtn.Subscribe([this] { OnClickOnVIPItemOpenVIPPopup(); }));
    m_subscriptions.push_back(GameDatas::onEquipUnlockableContent.Subscribe(
        [this](const UnlockableContent& c) { OnEquipUpdateInstantiatedPreviewItem(c); }));
    m_notOnCharacterItemPreviewGOArray.assign(static_cast<std::size_t>(n), {});
    m_shopTabContentArray.clear();
    for (const auto& info : infos) {
        m_shopTabContentArray.push_back(InitTabContent(*info, m_btnCountPerPage));
    }
    m_currentTabIndex = 0;
    // With no content the page count is 0, which makes both arrow handlers return early.
    m_currentTabPageCount = m_shopTabContentArray.empty() ? 0 : m_shopTabContentArray.front().pageCount;
    ResetToHiddenValue();
}

void ShopPanel::OnDestroy() {
    // Several of these events are static and outlive the panel, and their handlers capture this,
    // so the subscriptions must end here.
    m_subscriptions.clear();
    AUIPanel::OnDestroy();
}

// The VIP tab is the last slot. It goes away once the player has subscribed, or when the config
// turns the subscription off.
void ShopPanel::UpdateVIPTab() {
    if (!m_tabBtns.empty() && m_tabBtns.back()) {
        m_tabBtns.back()->object().SetActive(!gameData().subscribed() && appConfig().enableVIPSub);
    }
}

// The preview container is switched on again here because OnHideFinished turned it off.
void ShopPanel::OnEnable() {
    UpdateVIPTab();
    StartRoutine(TabLayoutCR());
    if (m_shopPreviewContainer) {
        m_shopPreviewContainer->object().SetActive(true);
    }
}

engine::Routine ShopPanel::ShowPanelCR(float p_delay, bool p_instant) {
    SetCanClick(false);
    // The camera jumps to the current tab's place before the delay, so it is not seen travelling
    // there once the panel appears.
    ReplaceCam(true);
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    SetContainerVisible(true, p_instant);
    CreateAndShowPage(m_currentTabIndex);
    if (!p_instant) {
        co_await engine::Wait(m_showDurationWFS);
    }
    SetCanClick(true);
}

engine::Routine ShopPanel::HidePanelCR(float p_delay, bool p_instant) {
    SetCanClick(false);
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    SetContainerVisible(false, p_instant);
    if (!p_instant) {
        co_await engine::Wait(m_hideDurationWFS);
    }
    // Comes after the wait because it destroys the buttons and previews, which are still on screen
    // while the container hides.
    OnHideFinished();
}

void ShopPanel::OnHideFinished() {
    AUIPanel::OnHideFinished();
    if (m_shopPreviewContainer) {
        m_shopPreviewContainer->object().SetActive(false);
    }
    DestroyBtns();
    DestroyPreviews();
    StopAllRoutines();
    // StopAllRoutines ends FxPreviewCR in the middle of its loop, where it cannot clear the flag
    // itself. Left true, the flag would make UpdateInstantiatedPreviewItem just reset the timer of
    // a loop that no longer runs, and no effect would be shown at the next visit.
    m_fxCoroutineActive = false;
}

// Opens a tab at its first page. An index of -1 opens the VIP popup and leaves the current tab as
// it is; other indexes without content are ignored.
void ShopPanel::OnClickTabBtn(int _tabIndex) {
    if (!CanClick()) {
        return;
    }
    if (_tabIndex == -1) {
        OnClickOnVIPItemOpenVIPPopup();
        return;
    }
    if (_tabIndex < 0 || _tabIndex >= static_cast<int>(m_shopTabContentArray.size())) {
        return;
    }
    // Worked out before m_currentTabIndex is overwritten, as it compares the old tab with the new
    // one. Between two tabs previewed on the character the camera jumps; in the other cases it
    // glides.
    const bool instant = InstantiationType(_tabIndex) == IType::ON_CHARACTER &&
                         InstantiationType(m_currentTabIndex) == IType::ON_CHARACTER;
    m_currentPageIndex = 0;
    m_currentTabIndex = _tabIndex;
    m_currentTabPageCount = m_shopTabContentArray[static_cast<std::size_t>(_tabIndex)].pageCount;
    CreateAndShowPage(_tabIndex);
    // Has to follow the change of tab, because ReplaceCam takes its target from m_currentTabIndex.
    ReplaceCam(instant);
}

void ShopPanel::OnClickLeftArrow() {
    if (!CanClick() || m_currentTabPageCount <= 0) {
        return;
    }
    // Wraps around: with 3 pages, left from page 0 gives page 2, and the right arrow goes from
    // page 2 back to 0. UpdatePagePoints hides the arrow at each end, so the wrap matters only for
    // calls that do not come from a visible arrow.
    m_currentPageIndex = m_currentPageIndex - 1 < 0 ? m_currentTabPageCount - 1 : m_currentPageIndex - 1;
    CreateAndShowPage(m_currentTabIndex);
}

void ShopPanel::OnClickRightArrow() {
    if (!CanClick() || m_currentTabPageCount <= 0) {
        return;
    }
    m_currentPageIndex = m_currentPageIndex + 1 >= m_currentTabPageCount ? 0 : m_currentPageIndex + 1;
    CreateAndShowPage(m_currentTabIndex);
}

// The one place that redraws the shop. It does not touch m_currentPageIndex, so a caller that
// changes tab or page sets it first. Clearing m_currentBlocRotTimer lets the preview turn by
// itself at once, even just after a drag.
void ShopPanel::CreateAndShowPage(int tabIndex) {
    if (tabIndex < 0 || tabIndex >= static_cast<int>(m_shopTabContentArray.size())) {
        return;
    }
    m_currentTabIndex = tabIndex;
    m_currentBlocRotTimer = 0.f;
    m_currentTabPageCount = m_shopTabContentArray[static_cast<std::size_t>(tabIndex)].pageCount;
    ResetPreviewRotAndActiveGOs();
    SetCanClick(true);
    CreateSkinButtons();
    UpdateRndBtnStatus();
    UpdateTabBtn();
    UpdatePagePoints();
}

void ShopPanel::CreateRow(const std::vector<const UnlockableContent*>& items, engine::RectTransform* parent,
                          int from, int to, const std::string& prefix, const char* suffix) {
    if (parent == nullptr || !m_skinBtnPrefab) {
        return;
    }
    // Covers from up to but not including to, and stops at the end of the list: with 5 items, the
    // range 4 to 6 makes one button. The number in the name is the item's place in its list, not
    // its place on the page.
    for (int i = from; i < to && i < static_cast<int>(items.size()); ++i) {
        engine::Object& o = world().Instantiate(*m_skinBtnPrefab, &parent->object());
        o.SetName(prefix + std::to_string(i) + suffix);
        if (SkinBtn* button = o.GetComponent<SkinBtn>()) {
            if (button->m_pushBtn) {
                button->m_pushBtn->object().SetName(o.name());  // what a finger presses
            }
            button->SetButtonInfo(*items[static_cast<std::size_t>(i)], UIManager());
            // Kept so that DestroyBtns can remove the button and OnClickRandomUnlock can find the
            // one for a bought item.
            m_skinBtns.emplace_back(button);
        }
    }
}

void ShopPanel::CreateSkinButtons() {
    DestroyBtns();
    const ShopTabContent& tab = m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)];
    const int p = m_currentPageIndex;
    const std::string prefix = std::string("Shop_") + TypeName(m_currentTabIndex);
    // The size is cast to int before the subtraction, since an unsigned 1 - 2 would wrap to a huge
    // number and count as items left. With 3 items on page 1 the result is 1, and the row shows
    // item 2 alone.
    const bool rvRow = appConfig().enableAds && static_cast<int>(tab.m_RV_Assets.size()) - 2 * p > 0;
    const bool vipRow = appConfig().enableVIPSub && static_cast<int>(tab.m_VIP_Assets.size()) - 2 * p > 0;
    if (rvRow) {
        CreateRow(tab.m_RV_Assets, m_RVSkinBtnParent.get(), 2 * p, 2 * p + 2, prefix, "Btn_RV");
    }
    if (vipRow) {
        CreateRow(tab.m_VIP_Assets, m_VIPSkinBtnParent.get(), 2 * p, 2 * p + 2, prefix, "Btn_VIP");
    }
    // The two rows share this container, so it stays visible while either of them has something to
    // show.
    if (m_bigSkinBtnLineContainer) {
        m_bigSkinBtnLineContainer->SetActive(rvRow || vipRow);
    }
    const int first = m_btnCountPerPage * p;
    if (static_cast<int>(tab.m_classic_Assets.size()) - first > 0) {
        CreateRow(tab.m_classic_Assets, m_gridSkinBtnParent.get(), first, first + m_btnCountPerPage, prefix,
                  "Btn");
    }
}

void ShopPanel::DestroyBtns() {
    for (const auto& button : m_skinBtns) {
        if (button) {
            // Hidden now, gone at the end of the frame.
            button->object().SetActive(false);
            world().Destroy(button->object());
        }
    }
    m_skinBtns.clear();
}

// Buys a random item of the current type, then turns to the page that holds it and plays the
// unlock on its button. The price is the one UpdateRndBtnStatus last put on the buy button, so the
// player pays what was shown.
void ShopPanel::OnClickRandomUnlock() {
    GameDatas& datas = gameData();
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    // Only a purchase the button offers: clicks allowed, an item left, the price covered.
    if (!CanClick() || datas.RandomUnlockableContentRemainingCount(type) <= 0 ||
        !Affords(datas.softCurrency(), m_currentPrice)) {
        return;
    }
    ApplicationManager::RemoveSoftCurrency(static_cast<std::uint64_t>(std::max(0, m_currentPrice)));
    const UnlockableContent& item = datas.UnlockRandomUnlockableContent(type, 0);
    engine::Log::Info("shop: bought item " + std::to_string(m_currentTabIndex) + "/" +
                      std::to_string(datas.GetContentIndex(item)) + " for " + std::to_string(m_currentPrice) +
                      " coins, balance " + std::to_string(datas.softCurrency()));
    const auto& classic = m_shopTabContentArray[static_cast<std::size_t>(m_currentTabIndex)].m_classic_Assets;
    int position = -1;
    // Items are matched by address: the tab's lists point at the same objects the assets hold, and
    // no copy would be found.
    for (int i = 0; i < static_cast<int>(classic.size()); ++i) {
        if (classic[static_cast<std::size_t>(i)] == &item) {
            position = i;
        }
    }
    if (position < 0) {
        engine::Log::Error("unlockedItem not found in shop's custom lists");
        return;
    }
    // The position picks the page: with 9 buttons per page, position 10 is on page 1. The page has
    // to be rebuilt before the search below, because m_skinBtns holds the buttons of the current
    // page only.
    m_currentPageIndex = position / std::max(1, m_btnCountPerPage);
    CreateAndShowPage(m_currentTabIndex);
    SkinBtn* found = nullptr;
    for (const auto& button : m_skinBtns) {
        if (button && button->CompareItem(&item)) {
            found = button.get();
            break;
        }
    }
    if (found == nullptr) {
        engine::Log::Error("item not found in page");
        return;
    }
    found->UnlockFxAndEquipNewItem();
    UpdateRndBtnStatus();
}

void ShopPanel::UpdateRndBtnStatus() {
    GameDatas& datas = gameData();
    const auto type = static_cast<UnlockableContentType>(m_currentTabIndex);
    const auto show = [](const engine::Ref<Zorvan::UI::PushButton>& button, bool shown) {
        if (button) {
            button->object().SetActive(shown);
        }
    };
    // With nothing left to draw both offers are hidden and m_currentPrice keeps its old value;
    // OnClickRandomUnlock checks the remaining count itself and does not rely on the price.
    if (datas.RandomUnlockableContentRemainingCount(type) <= 0) {
        show(m_randomBuyBtn, false);
        show(m_freeMoneyRVBtn, false);
        return;
    }
    const UnlockableContentInfo& info =
        *gameAssets().unlockableContentInfoArray.at(static_cast<std::size_t>(type));
    const std::size_t unlocked =
        datas.unlockableContentDataArray().at(static_cast<std::size_t>(type)).unlockedContentList.size();
    // The first price holds while fewer than 2 items of the type are unlocked; from the second one
    // on, the classic price applies.
    m_currentPrice = unlocked < 2 ? info.firstBuyPrice : info.classicBuyPrice;
    const bool affords = Affords(datas.softCurrency(), m_currentPrice);
    if (Zorvan::UI::PushButton* buy = m_randomBuyBtn.get()) {
        buy->object().SetName(std::string("Shop_UnlockRndBtn_") + TypeName(m_currentTabIndex));
        buy->SetText(std::to_string(m_currentPrice));
        buy->object().SetActive(true);
        // A buy button the player cannot afford stays visible with its price but cannot be
        // pressed, and the free coins are offered beside it.
        buy->SetIsInteractable(affords);
    }
    // The free coins come only through a video: without ads there is no such offer.
    show(m_freeMoneyRVBtn, !affords && appConfig().enableAds);
}

void ShopPanel::OnClickFreeMoneyRV() {
    if (CanClick() && m_freeMoneyRVBtn) {
        // Clicks stay blocked while the video is up, so no purchase or tab change can happen
        // underneath. ItemUnlockPClaimRV opens them again when the video was rewarded or failed.
        SetCanClick(false);
        Zorvan::UI::WatchRewardedVideo(*this, *m_freeMoneyRVBtn, &ShopPanel::ItemUnlockPClaimRV);
    }
}

void ShopPanel::GainMoney() {
    ApplicationManager::AddSoftCurrency(ApplicationManager::config().ui.softGainWithFreeRV);
    // The new balance may cover the price now, which enables the buy button and hides the free
    // coins.
    UpdateRndBtnStatus();
}

void ShopPanel::OnClickHomeBtn() {
    if (CanClick() && UIManager() != nullptr) {
        UIManager()->OpenPanel<MainPanel>();
    }
}

void ShopPanel::OnClickOnVIPItemOpenVIPPopup() {
    Zorvan::UI::AUIManager* manager = UIManager();
    if (manager == nullptr) {
        return;
    }
    // The VIP offer is a popup of the scene when the scene has one.
    if (VIPTiersPopup* vip = manager->FindPopup<VIPTiersPopup>()) {
        manager->OpenPopup(*vip);
    }
}

void ShopPanel::UpdatePageOnVIPPurchased() {
    // A hidden shop needs no update: OnEnable refreshes the VIP tab and the layout, and
    // ShowPanelCR rebuilds the page the next time it opens.
    if (!object().activeInHierarchy()) {
        return;
    }
    UpdateVIPTab();
    StartRoutine(TabLayoutCR());
    CreateAndShowPage(m_currentTabIndex);
}

void ShopPanel::ItemUnlockPClaimRV(AdsManagement::RewardedVideoEvent adEvent) {
    // The reward is paid before clicks open again, so the buy button already matches the new
    // balance. Events other than these two change nothing here.
    if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        GainMoney();
    }
    if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded ||
        adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
    }
}

void ShopPanel::UpdateTabBtn() {
    // Written as i + 1 < size to leave out the VIP slot and to stay correct for an empty array,
    // where size - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < m_tabBtns.size(); ++i) {
        if (ShopTabBtn* tab = m_tabBtns[i].get()) {
            const bool current = static_cast<int>(i) == m_currentTabIndex;
            tab->SetIsInteractable(!current);
            // The current tab cannot be pressed again and moves to the end of its siblings; the
            // VIP tab is then put after it. With tabs 0, 1, 2 and VIP, and tab 0 current, the
            // order becomes 1, 2, 0, VIP.
            if (current) {
                tab->object().SetSiblingIndex(static_cast<int>(tab->object().parent()->childCount()) - 1);
            }
        }
    }
    if (!m_tabBtns.empty() && m_tabBtns.back()) {
        engine::Object& vip = m_tabBtns.back()->object();
        vip.SetSiblingIndex(static_cast<int>(vip.parent()->childCount()) - 1);
    }
}

// With 3 pages, page 0 shows the right arrow only, page 1 both and page 2 the left one only. With
// 0 or 1 page neither shows.
void ShopPanel::UpdatePagePoints() {
    if (m_leftArrowBtn) {
        m_leftArrowBtn->object().SetActive(m_currentPageIndex != 0);
    }
    if (m_rightArrowBtn) {
        m_rightArrowBtn->object().SetActive(m_currentPageIndex < m_currentTabPageCount - 1);
    }
    if (PagePointManager* dots = m_pagePointManager.get()) {
        dots->SetPageCount(m_currentTabPageCount);
        dots->SetPageIndex(m_currentPageIndex);
    }
}

// Lays the tabs out once, then turns the layout group off, so that UpdateTabBtn can change the
// sibling order later without the group moving the tabs. The pairs of frames give each change time
// to take effect before the next step.
engine::Routine ShopPanel::TabLayoutCR() {
    if (m_comingSoonTab) {
        m_comingSoonTab->SetActive(m_showComingSoonTab);
    }
    if (m_horizontalLayoutGroup) {
        m_horizontalLayoutGroup->SetEnabled(false);
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    // UpdateTabBtn may have moved tabs around, so the order of the array is restored before the
    // layout: types first, VIP next, and the coming-soon tab at the very end.
    for (const auto& tab : m_tabBtns) {
        if (tab) {
            tab->object().SetSiblingIndex(static_cast<int>(tab->object().parent()->childCount()) - 1);
        }
    }
    if (m_comingSoonTab && m_showComingSoonTab && m_comingSoonTab->parent() != nullptr) {
        m_comingSoonTab->SetSiblingIndex(static_cast<int>(m_comingSoonTab->parent()->childCount()) - 1);
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (m_horizontalLayoutGroup) {
        m_horizontalLayoutGroup->SetEnabled(true);
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    if (m_horizontalLayoutGroup) {
        m_horizontalLayoutGroup->SetEnabled(false);
    }
}

// ---- the preview -------------------------------------------------------------------

UnlockableContentInstantiationType ShopPanel::InstantiationType(int tab) const {
    // An index outside the assets counts as ON_CHARACTER, the kind that needs no preview object of
    // its own.
    const auto& infos = ApplicationManager::assets().unlockableContentInfoArray;
    if (tab < 0 || tab >= static_cast<int>(infos.size())) {
        return IType::ON_CHARACTER;
    }
    return infos[static_cast<std::size_t>(tab)]->unlockableContentInstantiationType;
}

// Looks up a node that may be absent: null for an index outside the list or for an empty
// reference. This lets the preview container fill in nodes for some types and leave others out.
engine::Object* ShopPanel::Node(const std::vector<engine::Ref<engine::Object>>& nodes, int index) const {
    return index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(index)].get()
                                                                : nullptr;
}

engine::Object* ShopPanel::previewInstance(int tab) const {
    return Node(m_notOnCharacterItemPreviewGOArray, tab);
}

// Moves the preview camera to the current tab's target. Running tweens are stopped first, or they
// would pull the camera away from the new place. Without a camera or a target it stays where it
// is.
void ShopPanel::ReplaceCam(bool p_instant) {
    m_camPosTween.Kill();
    m_camRotTween.Kill();
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    if (rig == nullptr) {
        return;
    }
    engine::Object* camera = rig->previewCameraTfm.get();
    engine::Object* target = Node(rig->camTargetTfmArray, m_currentTabIndex);
    if (camera == nullptr || target == nullptr) {
        return;
    }
    if (p_instant) {
        camera->transform().SetPosition(target->transform().position());
        camera->transform().SetRotation(target->transform().rotation());
        return;
    }
    m_camPosTween = engine::MoveTo(camera->transform(), target->transform().position(), rig->camTweenDuration,
                                   engine::Ease::OutQuad);
    m_camRotTween = engine::RotateTo(camera->transform(), target->transform().rotation(),
                                     rig->camTweenDuration, engine::Ease::OutQuad);
}

void ShopPanel::ResizePreviewImg() {
    if (engine::RectTransform* image = m_rawImgTfm.get()) {
        const engine::Vec2 size = image->size();
        // Makes the preview image square by giving its width the value of its height: 900 by 600
        // becomes 600 by 600.
        image->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, size.y);
    }
}

void ShopPanel::ResetPreviewRotAndActiveGOs() {
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    if (rig == nullptr) {
        return;
    }
    // The parents are all switched off before the current one is switched on, so the preview of
    // the tab just left cannot remain visible.
    for (const auto& parent : rig->notOnCharacterItemPreviewParentArray) {
        if (parent) {
            parent->SetActive(false);
        }
    }
    const auto resetOthers = [&](int except) {
        for (int i = 0; i < static_cast<int>(rig->notOnCharacterItemPreviewRotTfmArray.size()); ++i) {
            if (engine::Object* node = Node(rig->notOnCharacterItemPreviewRotTfmArray, i);
                node && i != except) {
                node->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
            }
        }
    };
    if (InstantiationType(m_currentTabIndex) != IType::ON_CHARACTER) {
        if (engine::Object* parent = Node(rig->notOnCharacterItemPreviewParentArray, m_currentTabIndex)) {
            parent->SetActive(true);
        }
        // OnFrame turns this node. It is empty when the preview container has no rotation node for
        // the tab, and OnFrame then does nothing.
        m_currentRotTfm =
            engine::Ref<engine::Object>(Node(rig->notOnCharacterItemPreviewRotTfmArray, m_currentTabIndex));
        if (rig->charaPreviewRotTfm) {
            rig->charaPreviewRotTfm->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
        }
        resetOthers(m_currentTabIndex);
        UpdateInstantiatedPreviewItem(
            gameData().GetCurrentUnlockableContent(static_cast<UnlockableContentType>(m_currentTabIndex)),
            false);
    } else {
        m_currentRotTfm = rig->charaPreviewRotTfm;
        resetOthers(-1);
    }
}

engine::Object* ShopPanel::Spawn(const UnlockableContent& content, engine::Object& parent) {
    engine::TemplateRef model = world().templates().Find(content.contentToLoad);
    // An item whose template is not found gives null, and the callers store that as an empty
    // preview.
    if (!model) {
        return nullptr;
    }
    engine::Object& instance = world().Instantiate(*model, &parent);
    // A negative m_previewLayer leaves the instance on the layers its template gave it. The
    // delayed call holds a reference and tests it, since the instance may be destroyed before the
    // call runs.
    if (m_previewLayer >= 0) {
        // A frame later, so parts the instance adds while it starts are on the layer too.
        Invoke(
            [ref = engine::Ref<engine::Object>(&instance), layer = m_previewLayer] {
                if (ref) {
                    ref->SetLayerRecursively(layer);
                }
            },
            0.f);
        instance.SetLayerRecursively(m_previewLayer);
    }
    return &instance;
}

// Shows an item in the way its type asks for: a free item replaces the instance before it, an
// effect goes to the repeating FxPreviewCR, and an item worn on the character creates nothing here
// and at most plays the equip particles.
void ShopPanel::UpdateInstantiatedPreviewItem(const UnlockableContent& _content, bool playEquipFX) {
    if (!object().activeInHierarchy()) {
        return;
    }
    const int type = static_cast<int>(_content.unlockableContentType);
    const IType kind = InstantiationType(type);
    ShopPreviewContainer* rig = m_shopPreviewContainer.get();
    if (kind == IType::FREE_ITEM) {
        if (engine::Object* old = Node(m_notOnCharacterItemPreviewGOArray, type)) {
            // Destroying takes effect at the end of the frame, so the old instance is hidden now
            // and is not drawn together with its replacement.
            old->SetActive(false);
            world().Destroy(*old);
        }
        // The rotation node is preferred because OnFrame turns it and the item turns along;
        // without one the item hangs on the plain parent.
        engine::Object* parent = rig ? Node(rig->notOnCharacterItemPreviewRotTfmArray, type) : nullptr;
        if (parent == nullptr && rig != nullptr) {
            parent = Node(rig->notOnCharacterItemPreviewParentArray, type);
        }
        if (parent != nullptr && type < static_cast<int>(m_notOnCharacterItemPreviewGOArray.size())) {
            m_notOnCharacterItemPreviewGOArray[static_cast<std::size_t>(type)] =
                engine::Ref<engine::Object>(Spawn(_content, *parent));
        }
    } else if (kind == IType::FX) {
        // Only the address is kept, so the item must stay alive while the loop runs. A zero timer
        // makes a running loop show the new effect on its next pass instead of waiting out the
        // interval.
        m_currentSelectedFx = &_content;
        if (!m_fxCoroutineActive) {
            StartRoutine(FxPreviewCR());
        } else {
            m_fxTimer = 0.f;
        }
        return;
    }
    if (playEquipFX && m_equipPS) {
        m_equipPS->Stop(engine::ParticleStop::StopEmittingAndClear);
        m_equipPS->Play();
    }
}

// Repeats the selected effect while its tab is open. The flag, raised before the first wait, keeps
// a second loop from starting beside this one.
engine::Routine ShopPanel::FxPreviewCR() {
    m_fxCoroutineActive = true;
    co_await engine::Wait(0.3f);
    m_fxTimer = m_previewFxSpawnFrq;
    while (true) {
        // Checked each frame, so leaving the tab or hiding the panel ends the loop. Clearing the
        // flag lets the next selected effect start a new one.
        if (InstantiationType(m_currentTabIndex) != IType::FX || !object().activeInHierarchy()) {
            m_fxCoroutineActive = false;
            co_return;
        }
        // m_previewFxSpawnFrq is used as the time between two shows, not as a rate: a value of 2
        // gives one about every 2 seconds.
        if (m_fxTimer > 0.f) {
            m_fxTimer -= time().frameDeltaTime;
        } else {
            // Earlier shows are left to end by themselves.
            m_fxTimer = m_previewFxSpawnFrq;
            ShopPreviewContainer* rig = m_shopPreviewContainer.get();
            engine::Object* parent =
                rig ? Node(rig->notOnCharacterItemPreviewParentArray, m_currentTabIndex) : nullptr;
            if (parent != nullptr && m_currentSelectedFx != nullptr) {
                engine::Object* show = Spawn(*m_currentSelectedFx, *parent);
                // The slot keeps just the latest show, which is the one DestroyPreviews removes
                // when the shop closes.
                if (m_currentTabIndex < static_cast<int>(m_notOnCharacterItemPreviewGOArray.size())) {
                    m_notOnCharacterItemPreviewGOArray[static_cast<std::size_t>(m_currentTabIndex)] =
                        engine::Ref<engine::Object>(show);
                }
            }
        }
        co_await engine::NextFrame();
    }
}

void ShopPanel::DestroyPreviews() {
    for (auto& instance : m_notOnCharacterItemPreviewGOArray) {
        if (engine::Object* o = instance.get()) {
            o->SetActive(false);
            world().Destroy(*o);
        }
        // The entry is emptied but the array keeps its length, as it is indexed by item type.
        instance = {};
    }
}

// Turns the preview in one of three ways: by the finger while the slide area is touched, not at
// all during the pause after a touch, and by itself once that pause is over.
void ShopPanel::OnFrame() {
    engine::Object* node = m_currentRotTfm.get();
    if (node == nullptr) {
        return;
    }
    const float dt = time().frameDeltaTime;
    InputControllers::SlideAreaHost* drag = m_slideAreaPreview.get();
    if (drag != nullptr && drag->area().isTouched()) {
        const engine::Vec2 delta = drag->area().pointerDelta();
        // Both directions of the drag turn the node around y: a movement of 10 and -4 at a
        // sensitivity of 0.5 gives -3.
        m_manuallyRotation = {0.f, -(delta.x + delta.y) * m_previewRotSensitivity, 0.f};
        node->transform().SetLocalEulerAngles(node->transform().localEulerAngles() + m_manuallyRotation);
        // Set again on each touched frame, so the full m_autoRotDelay counts from the moment the
        // finger is lifted.
        m_currentBlocRotTimer = m_autoRotDelay;
    } else if (m_currentBlocRotTimer > 0.f) {
        m_currentBlocRotTimer -= dt;
    } else {
        // Scaled by the frame time, so the speed of the turn does not depend on the frame rate.
        node->transform().SetLocalRotation(node->transform().localRotation() *
                                           engine::FromEuler(m_previewRotationSpeed * dt));
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
