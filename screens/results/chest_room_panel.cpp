/*
 * Runs one visit to the chest room, from dealing rewards into the chests to leaving for home.
 * OnCreate records the layout and wires the buttons, and OnEnable then deals a fresh set of
 * rewards and puts the widgets in their hidden state for ShowPanelCR to reveal. A click on a chest
 * spends a key and starts RewardCR, which reaches OnKeyUsed either directly for coins or through
 * the popup's close event for an item. OnKeyUsed decides whether play goes on, the extra-keys
 * offer appears or the panel quits. The shared click flag, read with CanClick, and the pair
 * m_remainingKeys and m_usedKeys guard these steps, so a path that turns clicking off relies on a
 * later step to turn it on again.
 */
#include "screens/results/chest_room_panel.h"
#include "ui/rewarded_video.h"

#include <algorithm>
#include <string>

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "game/game_manager.h"
#include "screens/results/item_unlock_popup.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

using Zorvan::UI::ChestBehaviour;

void ChestRoomPanel::OnCreate() {
    AUIPanel::OnCreate();
    for (const auto& chest : m_chestBehaviours) {
        if (chest) {
            m_subscriptions.push_back(
                chest->onClick.Subscribe([this](ChestBehaviour& c) { ChestBehaviourClicked(c); }));
        }
    }
    if (m_rewardedKeysButton) {
        m_subscriptions.push_back(
            m_rewardedKeysButton->onClick.Subscribe([this] { OnClickRewardedKeysButton(); }));
    }
    if (m_noThanksBtn) {
        m_subscriptions.push_back(m_noThanksBtn->onClick.Subscribe([this] { QuitPanel(); }));
    }
    // These reads must come before the first ResetVisit, which collapses the banner and shifts the
    // containers. The recorded values are the targets of later tweens, so reading them afterwards
    // would make the hidden layout the shown one.
    if (m_chestBannerRctTfm) {
        m_bannerSizeDelta = m_chestBannerRctTfm->sizeDelta();
    }
    if (m_bestRewardRectTfm) {
        m_bestRewardAnchorPos = m_bestRewardRectTfm->anchoredPosition();
    }
    if (m_btnContainerRectTfm) {
        m_btnContainerPos = m_btnContainerRectTfm->anchoredPosition();
    }
    if (m_keyContainerRectTfm) {
        m_KeyContainerPos = m_keyContainerRectTfm->anchoredPosition();
    }
    const std::vector<std::int32_t>& amounts = ApplicationManager::config().ui.chestSmallCoinsGainArray;
    // An empty list gives 0, and max(0, ...) keeps a list of negative amounts from announcing less
    // than 0. With amounts 10, 40 and 25 the result is 40.
    m_chestBiggestGemReward =
        std::max(0, amounts.empty() ? 0 : *std::max_element(amounts.begin(), amounts.end()));
}

void ChestRoomPanel::OnDestroy() {
    // The handlers capture a raw this, so they are dropped before the base class tears the panel
    // down.
    m_subscriptions.clear();
    AUIPanel::OnDestroy();
}

// Starts each visit from the same state: three keys, none used, the tick hidden. Clicking stays
// off until ShowPanelCR has played the intro.
void ChestRoomPanel::OnEnable() {
    m_remainingKeys = 3;
    m_usedKeys = 0;
    if (m_bestRewardCheck) {
        m_bestRewardCheck->object().SetActive(false);
    }
    FillChests();
    ResetVisit();
    SetCanClick(false);
}

// Puts each widget at the start of its show animation. The best-reward banner is moved by +kSlide
// on y, the key and button containers by -kSlide, matching the hidden positions in the
// Set...Visible methods.
void ChestRoomPanel::ResetVisit() {
    for (const auto& key : m_introKeyArray) {
        if (key) {
            key->ResetAll();
        }
    }
    if (m_introKeyCanvasGroup) {
        m_introKeyCanvasGroup->SetAlpha(1.f);
    }
    if (m_chestBannerRctTfm) {
        m_chestBannerRctTfm->SetSizeDelta({m_bannerSizeDelta.x, 0.f});
    }
    if (m_bestRewardCanvasGroup) {
        m_bestRewardCanvasGroup->SetAlpha(0.f);
    }
    if (m_bestRewardRectTfm) {
        m_bestRewardRectTfm->SetAnchoredPosition(m_bestRewardAnchorPos + engine::Vec2(0.f, kSlide));
    }
    if (m_keyContainerCanvasGroup) {
        m_keyContainerCanvasGroup->SetAlpha(0.f);
    }
    if (m_keyContainerRectTfm) {
        m_keyContainerRectTfm->SetAnchoredPosition(m_KeyContainerPos - engine::Vec2(0.f, kSlide));
    }
    // UpdateKeysDisplay shrinks spent icons to 0, so a new visit has to bring them back to full
    // size.
    for (const auto& key : m_keyRectTfmArray) {
        if (key) {
            key->transform().SetLocalScale(engine::Vec3(1.f));
        }
    }
    if (engine::CanvasGroup* buttons = m_btnContainerCanvasGroup.get()) {
        buttons->SetAlpha(0.f);
        // Alpha 0 only hides the buttons; this flag is what keeps them from reacting until
        // SetBtnVisible(true) sets it.
        buttons->interactable = false;
    }
    if (m_btnContainerRectTfm) {
        m_btnContainerRectTfm->SetAnchoredPosition(m_btnContainerPos - engine::Vec2(0.f, kSlide));
    }
}

// Picks the room's best reward, shows it in the banner and deals one reward to each chest.
// RewardCR later reads the rewards back from the chests, so this has to finish before a chest can
// be opened.
void ChestRoomPanel::FillChests() {
    const UISettings& ui = ApplicationManager::config().ui;
    GameDatas& datas = gameData();
    // A copy, because each draw below erases an entry and the configured list has to survive for
    // the next visit.
    std::vector<std::int32_t> amounts = ui.chestSmallCoinsGainArray;
    m_winnable = nullptr;
    if (datas.HasRandomUnlockableContentRemaining()) {
        // The configured first item is used only when both indices are set (not -1) and the player
        // has not had it yet; otherwise the pick is random. With type index 0 and item index -1,
        // for example, the pick is random.
        if (ui.firstChestItemTypeIndex == -1 || ui.firstChestItemIndex == -1 ||
            datas.haveGotFirstChestSkin()) {
            m_winnable = &datas.SelectRandomUnlockableContent();
        } else {
            m_winnable = &datas.GetUnlockableContent(
                static_cast<UnlockableContentType>(ui.firstChestItemTypeIndex), ui.firstChestItemIndex);
        }
    }
    // The null pointer is what marks a coin room, so the type, the holders and the best chest's
    // Init all follow from m_winnable.
    m_bestRewardType = m_winnable == nullptr ? RewardType::SOFTCURRENCY : RewardType::ITEM;
    if (m_bestRewardType == RewardType::SOFTCURRENCY) {
        if (m_coinsRewardText) {
            m_coinsRewardText->SetText(std::to_string(m_chestBiggestGemReward));
        }
    } else if (m_skinRewardImage) {
        m_skinRewardImage->SetSprite(m_winnable->icon);
    }
    if (m_coinsRewardHolder) {
        m_coinsRewardHolder->SetActive(m_bestRewardType == RewardType::SOFTCURRENCY);
    }
    if (m_skinRewardHolder) {
        m_skinRewardHolder->SetActive(m_bestRewardType == RewardType::ITEM);
    }
    engine::Random& random = world().random();
    // The upper bound must be exclusive, as in the draw below where the result indexes a vector,
    // so this gives 0 to 8. It is compared with the slot index, null slots included, so the list
    // needs nine filled slots for the best reward to be dealt every time.
    const int best = random.Range(0, 9);
    for (std::size_t i = 0; i < m_chestBehaviours.size(); ++i) {
        ChestBehaviour* chest = m_chestBehaviours[i].get();
        if (chest == nullptr) {
            continue;
        }
        if (static_cast<int>(i) == best) {
            if (m_winnable == nullptr) {
                chest->Init(true, m_chestBiggestGemReward);
            } else {
                chest->Init(true, m_winnable);
            }
            continue;
        }
        // Drawn without replacement; the checker makes sure there are enough amounts.
        std::int32_t coins = 0;
        // With the amounts used up a chest gets 0 coins, and RewardCR then pays and saves nothing
        // for it.
        if (!amounts.empty()) {
            const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(amounts.size())));
            coins = amounts[k];
            amounts.erase(amounts.begin() + static_cast<std::ptrdiff_t>(k));
        }
        chest->Init(false, coins);
    }
}

// Plays the intro, then opens the room to clicks. With three intro keys they appear at 0, 0.3 and
// 0.6 s, and the banner starts to unfold at 1.6 s, counted from the first key. The closing tweens
// are started but not awaited, so chests can be clicked while the banner is still growing.
engine::Routine ChestRoomPanel::ShowPanelCR(float p_delay, bool) {
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    co_await engine::NextFrame();
    for (std::size_t i = 0; i < m_introKeyArray.size(); ++i) {
        if (i > 0) {
            co_await engine::Wait(0.3f);
        }
        if (m_introKeyArray[i]) {
            m_introKeyArray[i]->Show();
        }
    }
    co_await engine::Wait(1.f);
    if (engine::CanvasGroup* intro = m_introKeyCanvasGroup.get()) {
        engine::FadeTo(*intro, 0.f, 1.f).SetDelay(0.5f);
    }
    if (engine::RectTransform* banner = m_chestBannerRctTfm.get()) {
        engine::SizeDeltaTo(*banner, m_bannerSizeDelta, 1.f, engine::Ease::OutQuad);
    }
    SetChestInteractable(true);
    SetBestRewardVisible(true, 0.f);
    SetKeysVisible(true, 0.f);
    SetCanClick(true);
}

engine::Routine ChestRoomPanel::HidePanelCR(float p_delay, bool p_instant) {
    if (!p_instant) {
        co_await engine::Wait(p_delay);
    }
    OnHideFinished();
}

void ChestRoomPanel::ChestBehaviourClicked(ChestBehaviour& chest) {
    // A revealed chest is turned away before the key is taken, so clicking it twice costs one key.
    if (!CanClick() || m_remainingKeys <= 0 || chest.isRevealed()) {
        return;
    }
    // The count drops before UpdateKeysDisplay and OnKeyUsed read it: the third click makes it 0,
    // which OnKeyUsed takes as the end of the batch.
    --m_remainingKeys;
    ++m_usedKeys;
    UpdateKeysDisplay();
    chest.Reveal();
    if (chest.isBestReward() && m_bestRewardCheck) {
        m_bestRewardCheck->object().SetActive(true);
    }
    StartRoutine(RewardCR(chest));
}

engine::Routine ChestRoomPanel::RewardCR(ChestBehaviour& opened) {
    SetCanClick(false);
    // The Ref can be tested after the wait, when the chest may be gone; the plain reference could
    // not.
    engine::Ref<ChestBehaviour> chest(&opened);
    if (opened.rewardType() == RewardType::ITEM) {
        co_await engine::Wait(1.2f);
        if (!chest || UIManager() == nullptr) {
            co_return;
        }
        // The item path does not call OnKeyUsed here. Clicking stays off until the popup closes
        // and OnCloseItemPopUp calls it, so no other chest opens behind the popup. The handler
        // holds a Ref because the panel may be gone by then.
        auto& popup = UIManager()->OpenPopup<ItemUnlockPopup>(0.f, false);
        popup.Init(ClaimType::Shop, chest->skin(), UIManager(), false, true);
        popup.onClosed += [self = engine::Ref<ChestRoomPanel>(this)] {
            if (self) {
                self->OnCloseItemPopUp();
            }
        };
        co_return;
    }
    // Read before the wait, so the payment does not touch the chest again. OnKeyUsed may allow the
    // next click at once, so several of these routines can overlap, each with its own amount.
    const std::int32_t coins = opened.coins();
    OnKeyUsed(false);
    co_await engine::Wait(0.5f);
    if (coins > 0) {
        ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(coins));
        // A reward is written at once, as a win is.
        ApplicationManager::SaveGameDatasNow();
        engine::Log::Info("chest room: a chest gave " + std::to_string(coins) + " coins, balance " +
                          std::to_string(gameData().softCurrency()));
    }
}

void ChestRoomPanel::OnKeyUsed(bool lastChestIsItem) {
    // Set to 0 rather than lowered by one: the first chest spends all the saved keys, and only
    // m_remainingKeys counts what is left in this visit.
    gameData().SetKeyCount(0);
    if (m_remainingKeys > 0) {
        if (m_keyContainerCanvasGroup && m_keyContainerCanvasGroup->alpha() == 0.f) {
            SetKeysVisible(true, 0.f);
        }
        SetCanClick(true);
        return;
    }
    SetChestInteractable(false);
    // m_usedKeys runs on across both batches. After the first it is 3, so with ads on the offer
    // appears; after the second it is 6 and the panel quits. The coin delay adds 0.7 s to the
    // counter time, which leaves room for the 0.5 s RewardCR waits before paying.
    if (m_usedKeys > 5 || !appConfig().enableAds) {
        QuitPanel(lastChestIsItem ? 1.f : ApplicationManager::config().ui.defaultCounterGainTimer + 0.7f);
        return;
    }
    SetBtnVisible(true, 0.f);
    if (m_keyContainerCanvasGroup && m_keyContainerCanvasGroup->alpha() == 1.f) {
        SetKeysVisible(false, 0.f);
    }
    SetCanClick(true);
}

void ChestRoomPanel::OnRewardedKeysButtonClicked() {
    if (!CanClick() || m_remainingKeys > 0) {
        return;
    }
    // m_usedKeys is left alone here; resetting it would let the offer return after each batch.
    m_remainingKeys = 3;
    UpdateKeysDisplay();
    SetChestInteractable(true);
    SetBtnVisible(false, 0.f);
    SetKeysVisible(true, 0.f);
}

void ChestRoomPanel::OnClickRewardedKeysButton() {
    if (!CanClick() || m_remainingKeys > 0 || !m_rewardedKeysButton) {
        return;
    }
    // Keeps chests and buttons from reacting during the video; OnRewardedFinished turns clicking
    // on again.
    SetCanClick(false);
    Zorvan::UI::WatchRewardedVideo(*this, *m_rewardedKeysButton, &ChestRoomPanel::OnRewardedFinished);
}

void ChestRoomPanel::OnRewardedFinished(AdsManagement::RewardedVideoEvent adEvent) {
    // Must come first, since OnRewardedKeysButtonClicked returns without granting keys while
    // clicking is off. Any other result leaves the offer on screen to be tried again.
    SetCanClick(true);
    if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        OnRewardedKeysButtonClicked();
    }
}

// Leaves for home at once, or after the delay when it is above 0. The panel may vanish during the
// delay or the fade, so both callbacks hold a Ref and test it before use.
void ChestRoomPanel::QuitPanel(float delay) {
    SetCanClick(false);
    if (m_routes.openHomeWithFade && UIManager() != nullptr) {
        auto open = [self = engine::Ref<ChestRoomPanel>(this)] {
            if (self && self->UIManager() != nullptr) {
                self->m_routes.openHomeWithFade(*self->UIManager(), [self] {
                    if (self) {
                        self->OnFadeInComplete();
                    }
                });
            }
        };
        if (delay > 0.f) {
            Invoke(open, delay);
        } else {
            open();
        }
    }
}

void ChestRoomPanel::OnFadeInComplete() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetTargetLevelAndLoadLevel();
    }
}

void ChestRoomPanel::SetChestInteractable(bool interactable) {
    for (const auto& chest : m_chestBehaviours) {
        // Disabling reaches every chest, but enabling skips the revealed ones, so an extra batch
        // of keys cannot reopen them.
        if (chest && (!interactable || !chest->isRevealed())) {
            chest->SetInteractable(interactable);
        }
    }
}

// Scales icon i to 1 while i < m_remainingKeys and to 0 otherwise: with 2 keys left, icons 0 and 1
// stay and icon 2 shrinks. The old tween is killed first so that two do not drive the same scale.
// The loop stops at the shorter array, so at most three icons are animated.
void ChestRoomPanel::UpdateKeysDisplay() {
    for (std::size_t i = 0; i < m_keyRectTfmArray.size() && i < m_keyTweenerArray.size(); ++i) {
        m_keyTweenerArray[i].Kill();
        if (engine::RectTransform* key = m_keyRectTfmArray[i].get()) {
            const float scale = static_cast<std::int32_t>(i) < m_remainingKeys ? 1.f : 0.f;
            m_keyTweenerArray[i] = engine::ScaleTo(key->transform(), scale, 0.5f, engine::Ease::Linear);
        }
    }
}

void ChestRoomPanel::SlideAndFade(engine::CanvasGroup* group, engine::RectTransform* rect, engine::Vec2 to,
                                  float alpha, float delay) {
    if (group != nullptr) {
        engine::FadeTo(*group, alpha, 0.5f).SetDelay(delay);
    }
    if (rect != nullptr) {
        engine::AnchoredPositionTo(*rect, to, 0.5f, engine::Ease::OutBack).SetDelay(delay);
    }
}

void ChestRoomPanel::SetBtnVisible(bool p_visible, float p_delay) {
    SlideAndFade(m_btnContainerCanvasGroup.get(), m_btnContainerRectTfm.get(),
                 p_visible ? m_btnContainerPos : m_btnContainerPos - engine::Vec2(0.f, kSlide),
                 p_visible ? 1.f : 0.f, p_delay);
    if (m_btnContainerCanvasGroup) {
        // Takes effect at once, not at the end of the fade, so buttons that are fading out no
        // longer react.
        m_btnContainerCanvasGroup->interactable = p_visible;
    }
}

void ChestRoomPanel::SetKeysVisible(bool p_visible, float p_delay) {
    SlideAndFade(m_keyContainerCanvasGroup.get(), m_keyContainerRectTfm.get(),
                 p_visible ? m_KeyContainerPos : m_KeyContainerPos - engine::Vec2(0.f, kSlide),
                 p_visible ? 1.f : 0.f, p_delay);
}

void ChestRoomPanel::SetBestRewardVisible(bool p_visible, float p_delay) {
    SlideAndFade(m_bestRewardCanvasGroup.get(), m_bestRewardRectTfm.get(),
                 p_visible ? m_bestRewardAnchorPos : m_bestRewardAnchorPos + engine::Vec2(0.f, kSlide),
                 p_visible ? 1.f : 0.f, p_delay);
}

}  // namespace Zorvan::Scene::MainScene::UI
