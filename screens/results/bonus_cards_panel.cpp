/*
 * Runs the draw from the first tap to leaving. A tap picks the rewards, writes them into the cards
 * and starts RevealCR, whose zoom ends in onCardZoomFinishedAction; the get button then hands over
 * the reward and starts ClaimCR, which leaves or offers the other cards. An extra card comes back
 * through the video callback into the same zoom and claim steps. m_currentCardSelected links these
 * steps: empty means no card was tapped yet, afterwards it is the card being taken. Clicks are
 * blocked while a step animates.
 */
#include "screens/results/bonus_cards_panel.h"
#include "ui/rewarded_video.h"

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/game_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

using Type = BonusCard::ECardRewardType;

std::int32_t Pick(engine::Random& random, const std::vector<std::int32_t>& amounts) {
    // The checker requires both arrays to be non-empty; an empty one pays nothing.
    if (amounts.empty()) {
        return 0;
    }
    return amounts[static_cast<std::size_t>(random.Range(0, static_cast<int>(amounts.size())))];
}

}  // namespace

// tapped must be 0, 1 or 2, as others has room for exactly two indices. With itemRate 0.2 and
// bestRate 0.5, the tapped card takes the item slot for r1 up to 0.2; above that it is big for r2
// up to 0.5, so 0.8 * 0.5 = 40% of taps if the values are evenly spread. Moving a generator call
// changes the outcome for the same random sequence.
BonusCardDraw DrawBonusCards(engine::Random& random, int tapped, bool hasItem, float itemRate, float bestRate,
                             const std::vector<std::int32_t>& small, const std::vector<std::int32_t>& big) {
    BonusCardDraw draw;
    const float r1 = random.Value();
    std::array<int, 2> others{};
    for (int i = 0, k = 0; i < 3; ++i) {
        if (i != tapped) {
            others[static_cast<std::size_t>(k++)] = i;
        }
    }
    // Run only where the slot is filled, so it uses the generator just when no item is left to
    // give.
    const auto item = [&]() -> BonusCardDraw::Card {
        if (hasItem) {
            return {Type::ITEM, 0};
        }
        return {Type::BIG_SOFT, Pick(random, big)};
    };
    auto& cards = draw.cards;
    const auto at = [&](int i) -> BonusCardDraw::Card& { return cards[static_cast<std::size_t>(i)]; };
    if (r1 <= itemRate) {
        at(tapped) = item();
        const int bigIndex = random.Range(0, 2);
        at(others[static_cast<std::size_t>(bigIndex)]) = {Type::BIG_SOFT, Pick(random, big)};
        at(others[static_cast<std::size_t>(1 - bigIndex)]) = {Type::SMALL_SOFT, Pick(random, small)};
        return draw;
    }
    const float r2 = random.Value();
    const int otherIndex = random.Range(0, 2);
    if (r2 <= bestRate) {
        at(tapped) = {Type::BIG_SOFT, Pick(random, big)};
        at(others[static_cast<std::size_t>(otherIndex)]) = {Type::SMALL_SOFT, Pick(random, small)};
    } else {
        at(tapped) = {Type::SMALL_SOFT, Pick(random, small)};
        at(others[static_cast<std::size_t>(otherIndex)]) = {Type::BIG_SOFT, Pick(random, big)};
    }
    // The card left over takes the item slot. With tapped 1, others is {0, 2}; if otherIndex is 0,
    // card 0 got the other coin size and card 2 is filled here.
    at(others[static_cast<std::size_t>(1 - otherIndex)]) = item();
    return draw;
}

void BonusCardsPanel::OnCreate() {
    AUIPanel::OnCreate();
    // The template's layout is read before ResetToHiddenCards collapses the mask and clears the
    // modal; read later, the animations would aim at the hidden values.
    if (m_bannerMaskRectTfm) {
        m_maskSizeDelta = m_bannerMaskRectTfm->sizeDelta();
    }
    if (m_zoomModal) {
        m_zoomModalColor = m_zoomModal->color();
        m_zoomModalClearColor = m_zoomModalColor;
        m_zoomModalClearColor.a = 0.f;
    }
    if (m_zoomBtnContainerRect) {
        m_btnGroupPos = m_zoomBtnContainerRect->anchoredPosition();
    }
    // Held for the panel's life: a destroyed panel must not hear the cards' events.
    m_subscriptions.push_back(
        BonusCard::onClickAndRevealAction.Subscribe([this](int index) { OnFirstChoiceRevealed(index); }));
    m_subscriptions.push_back(
        BonusCard::onTryGetFreeRVAction.Subscribe([this](BonusCard& c) { OnClickGetFreeRV(c); }));
    m_subscriptions.push_back(
        BonusCard::onCardZoomFinishedAction.Subscribe([this] { onCardZoomFinishedAction(); }));
    if (m_getBtn) {
        m_subscriptions.push_back(m_getBtn->onClick.Subscribe([this] { OnClickGetBtn(); }));
    }
    if (m_continueBtn) {
        m_subscriptions.push_back(m_continueBtn->onClick.Subscribe([this] { OnClickContinueBtn(); }));
    }
    if (m_autoEquipBtn) {
        m_subscriptions.push_back(m_autoEquipBtn->onClick.Subscribe([this] { OnClickAutoEquip(); }));
    }
}

void BonusCardsPanel::OnEnable() {
    ResetToHiddenCards();
    StartRoutine(CardLoopCR());
    SetCanClick(true);
}

// Runs on each enable so the panel can be shown again. Tweens are killed before their targets are
// set, or a running one would overwrite the reset value. The cards reset their own state, such as
// isClaimed, in their OnEnable.
void BonusCardsPanel::ResetToHiddenCards() {
    if (engine::RectTransform* mask = m_bannerMaskRectTfm.get()) {
        mask->SetSizeDelta({m_maskSizeDelta.x, 0.f});
    }
    m_textColorTween.Kill();
    if (engine::Text* label = m_continueBtnText.get()) {
        label->SetColor(m_tempTextColor);
    }
    if (m_continueBtn) {
        m_continueBtn->object().SetActive(false);
    }
    m_zoomModalFadeTween.Kill();
    if (engine::UiImage* modal = m_zoomModal.get()) {
        modal->SetColor(m_zoomModalClearColor);
        modal->object().SetActive(false);
    }
    m_zoomBtnMoveTween.Kill();
    m_zoomBtnFadeTween.Kill();
    if (engine::CanvasGroup* group = m_zoomBtnCanvasGroup.get()) {
        group->SetAlpha(0.f);
        group->object().SetActive(false);
    }
    // Reopens the first choice: OnFirstChoiceRevealed refuses taps while a card is selected.
    m_currentCardSelected = {};
}

// Staggers the idle bounce: three cards start at about 0.1, 0.25 and 0.4 s. ShowFace stops it on a
// card as it is turned.
engine::Routine BonusCardsPanel::CardLoopCR() {
    co_await engine::Wait(0.1f);
    for (const auto& card : m_bonusCardArray) {
        if (card) {
            card->SetLoopBounce(true);
        }
        co_await engine::Wait(0.15f);
    }
}

engine::Routine BonusCardsPanel::ShowPanelCR(float p_delay, bool) {
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    // The tween is started and not awaited, so the routine ends while the banner is still opening.
    if (engine::RectTransform* mask = m_bannerMaskRectTfm.get()) {
        engine::SizeDeltaTo(*mask, m_maskSizeDelta, 1.5f, engine::Ease::OutQuad);
    }
}

engine::Routine BonusCardsPanel::HidePanelCR(float p_delay, bool p_instant) {
    if (p_delay != 0.f) {
        co_await engine::Wait(p_delay);
    }
    if (!p_instant) {
        co_await engine::Wait(0.4f);
    }
    OnHideFinished();
}

void BonusCardsPanel::OnFirstChoiceRevealed(int p_indexRevealed) {
    // The event is static and reaches every subscribed panel, so an inactive one must ignore it. A
    // card already selected means the first choice is spent.
    if (!object().activeInHierarchy() || p_indexRevealed < 0 ||
        p_indexRevealed >= static_cast<int>(m_bonusCardArray.size()) || m_currentCardSelected) {
        return;
    }
    BonusCard* tapped = m_bonusCardArray[static_cast<std::size_t>(p_indexRevealed)].get();
    if (tapped == nullptr || !CanClick()) {
        return;
    }
    SetCanClick(false);
    GameDatas& datas = gameData();
    // Stays null when nothing is left to unlock, which makes the draw use a second big amount. It
    // is kept after the first claim, since an extra card that holds the item unlocks this same
    // one.
    m_currentItemReward =
        datas.HasRandomUnlockableContentRemaining() ? &datas.SelectRandomUnlockableContent() : nullptr;
    const UISettings& ui = ApplicationManager::config().ui;
    const BonusCardDraw draw =
        DrawBonusCards(world().random(), p_indexRevealed, m_currentItemReward != nullptr,
                       ui.bonusCardItemDropRate, ui.bonusCardGemBestGemDropRate,
                       ui.bonusCardGemSmallRewardAvailableArray, ui.bonusCardGemBigRewardAvailableArray);
    for (std::size_t i = 0; i < m_bonusCardArray.size() && i < draw.cards.size(); ++i) {
        if (BonusCard* card = m_bonusCardArray[i].get()) {
            card->rewardType = draw.cards[i].type;
            card->gemValue = draw.cards[i].amount;
            if (card->rewardType == Type::ITEM && m_currentItemReward != nullptr) {
                card->SetItemIcon(m_currentItemReward->icon);
            }
        }
    }
    m_currentCardSelected = engine::Ref<BonusCard>(tapped);
    StartRoutine(RevealCR(*tapped));
}

engine::Routine BonusCardsPanel::RevealCR(BonusCard& tapped) {
    engine::Ref<BonusCard> card(&tapped);
    tapped.QuickBounce();
    for (const auto& other : m_bonusCardArray) {
        if (other && other.get() != card.get()) {
            co_await engine::Wait(0.15f);
            if (other) {
                other->SimpleFlipCard();
            }
        }
    }
    co_await engine::Wait(0.5f);
    if (card) {
        ZoomCard(*card);
        card->FlipAndGetCard();
    }
}

// Used for the first card and the extra ones. The move to (0, 0) takes 1 s, the same as
// kZoomSeconds, so a card without an animator arrives as its zoom ends.
void BonusCardsPanel::ZoomCard(BonusCard& card) {
    if (engine::UiImage* modal = m_zoomModal.get()) {
        modal->object().SetActive(true);
        // A fade-out left from an earlier claim would end in DisableZoomModal and hide the modal
        // during this zoom.
        m_zoomModalFadeTween.Kill();
        m_zoomModalFadeTween = engine::ColorTo(*modal, m_zoomModalColor, 0.5f);
    }
    if (engine::RectTransform* rect = card.m_cardTfm.get(); rect != nullptr && m_zoomedCardParent) {
        rect->object().SetParent(&m_zoomedCardParent->object(), true);
        m_cardMoveTween.Kill();
        m_cardMoveTween = engine::AnchoredPositionTo(*rect, {0.f, 0.f}, 1.f, engine::Ease::OutQuad);
    }
}

void BonusCardsPanel::onCardZoomFinishedAction() {
    BonusCard* card = m_currentCardSelected.get();
    if (!object().activeInHierarchy() || card == nullptr) {
        return;
    }
    SetCanClick(true);
    PlayRevealPS();
    if (m_autoEquipBtn) {
        m_autoEquipBtn->object().SetActive(card->rewardType == Type::ITEM);
    }
    // The tick object's active state is the auto-equip setting itself, read by AutoEquip, so this
    // turns the setting back on for each zoomed card.
    if (m_autoEquipTickGO) {
        m_autoEquipTickGO->SetActive(true);
    }
    m_zoomBtnMoveTween.Kill();
    m_zoomBtnFadeTween.Kill();
    if (engine::CanvasGroup* group = m_zoomBtnCanvasGroup.get()) {
        group->object().SetActive(true);
        group->SetAlpha(1.f);
    }
    if (engine::RectTransform* rect = m_zoomBtnContainerRect.get()) {
        rect->SetAnchoredPosition(m_btnGroupPos + engine::Vec2(0.f, 300.f));
        m_zoomBtnMoveTween = engine::AnchoredPositionTo(*rect, m_btnGroupPos, 0.4f, engine::Ease::OutQuad);
    }
}

void BonusCardsPanel::OnClickGetBtn() {
    BonusCard* card = m_currentCardSelected.get();
    if (card == nullptr || card->isClaimed || !CanClick()) {
        return;  // the claim routine has blocked clicks: this is a second press
    }
    GameDatas& datas = gameData();
    if (card->rewardType == Type::ITEM) {
        if (m_currentItemReward != nullptr) {
            datas.UnlockContent(*m_currentItemReward);
            if (AutoEquip()) {
                datas.SetCurrentUnlockableContent(*m_currentItemReward);
            }
        }
    } else if (card->gemValue > 0) {
        // The test above keeps a negative value from becoming a huge unsigned one here.
        ApplicationManager::AddSoftCurrency(static_cast<std::uint64_t>(card->gemValue));
        // A reward is written at once, as a win is.
        ApplicationManager::SaveGameDatasNow();
        engine::Log::Info("bonus cards: a card gave " + std::to_string(card->gemValue) + " coins, balance " +
                          std::to_string(datas.softCurrency()));
    }
    StartRoutine(ClaimCR());
}

engine::Routine BonusCardsPanel::ClaimCR() {
    SetCanClick(false);
    engine::Ref<BonusCard> card = m_currentCardSelected;
    if (card) {
        card->QuickBounce();
    }
    PlayGetPS();
    co_await engine::Wait(0.5f);
    if (engine::UiImage* modal = m_zoomModal.get()) {
        m_zoomModalFadeTween.Kill();
        m_zoomModalFadeTween =
            engine::ColorTo(*modal, m_zoomModalClearColor, 0.5f).OnComplete([this] { DisableZoomModal(); });
    }
    if (engine::CanvasGroup* group = m_zoomBtnCanvasGroup.get()) {
        m_zoomBtnFadeTween.Kill();
        m_zoomBtnFadeTween =
            engine::FadeTo(*group, 0.f, 0.2f, engine::Ease::Linear).OnComplete([this] { DisableZoomBtns(); });
    }
    if (card && card->m_cardTfm) {
        m_cardMoveTween.Kill();
        m_cardMoveTween = engine::AnchoredPositionYTo(*card->m_cardTfm, 2200.f, 0.6f, engine::Ease::InSine);
    }
    co_await engine::Wait(0.35f);
    // Without ads no extra card is offered, so the panel leaves about 0.85 s after the claim, with
    // clicks still blocked.
    if (!appConfig().enableAds) {
        OnClickContinueBtn();
        co_return;
    }
    // The continue button doubles as the mark that the offers were made: it stays inactive until
    // the first claim, so later claims skip this block and do not offer the cards again.
    if (!(m_continueBtn && m_continueBtn->object().activeSelf())) {
        if (engine::RectTransform* mask = m_bannerMaskRectTfm.get()) {
            engine::SizeDeltaTo(*mask, m_maskSizeDelta + engine::Vec2(0.f, 100.f), 0.4f,
                                engine::Ease::OutQuad);
        }
        for (const auto& other : m_bonusCardArray) {
            if (other && other.get() != card.get() && !other->isClaimed) {
                other->ShowRVBtn();
                co_await engine::Wait(0.2f);
            }
        }
        co_await engine::Wait(0.2f);
        if (m_continueBtn) {
            m_continueBtn->object().SetActive(true);
        }
        if (engine::Text* label = m_continueBtnText.get()) {
            label->SetColor(m_tempTextColor);
            m_textColorTween = engine::FadeTo(*label, 0.7f, 1.f, engine::Ease::Linear);
        }
    }
    if (card) {
        card->isClaimed = true;
    }
    // Empty slots count as claimed, or they would keep the panel from leaving by itself. With
    // three cards the first and second claims give clicks back and the third leaves.
    bool allClaimed = true;
    for (const auto& c : m_bonusCardArray) {
        allClaimed = allClaimed && (!c || c->isClaimed);
    }
    if (allClaimed) {
        OnClickContinueBtn();
    } else {
        SetCanClick(true);
    }
}

void BonusCardsPanel::OnClickGetFreeRV(BonusCard& p_cardClicked) {
    if (!object().activeInHierarchy() || !CanClick() || !m_currentCardSelected || p_cardClicked.isClaimed) {
        return;
    }
    // Moved to the new card before the video, since GetFreeRV receives only the ad event and
    // ZoomOnOtherCard reads the selection.
    m_currentCardSelected = engine::Ref<BonusCard>(&p_cardClicked);
    SetCanClick(false);
    Zorvan::UI::WatchRewardedVideo(*this, p_cardClicked, &BonusCardsPanel::GetFreeRV);
}

void BonusCardsPanel::ZoomOnOtherCard() {
    BonusCard* card = m_currentCardSelected.get();
    if (card == nullptr) {
        return;
    }
    SetCanClick(false);
    ZoomCard(*card);
    // SimpleFlipCard already showed this face during the first reveal, with the reward drawn then,
    // so only the zoom is left.
    card->ZoomAlreadyFlippedCard();
}

// Failed gives clicks back so the player can try again or continue; Rewarded keeps them blocked
// until the zoom ends. Other events change nothing.
void BonusCardsPanel::GetFreeRV(AdsManagement::RewardedVideoEvent adEvent) {
    if (adEvent == AdsManagement::RewardedVideoEvent::Failed) {
        SetCanClick(true);
    } else if (adEvent == AdsManagement::RewardedVideoEvent::Rewarded) {
        ZoomOnOtherCard();
    }
}

void BonusCardsPanel::OnClickAutoEquip() {
    if (m_autoEquipTickGO) {
        m_autoEquipTickGO->SetActive(!m_autoEquipTickGO->activeSelf());
    }
}

void BonusCardsPanel::OnClickContinueBtn() {
    SetCanClick(false);
    if (m_routes.openHomeWithFade && UIManager() != nullptr) {
        // Captures a Ref instead of this: the panel may be gone when the callback runs, and then
        // no level is loaded from here.
        m_routes.openHomeWithFade(*UIManager(), [self = engine::Ref<BonusCardsPanel>(this)] {
            if (self) {
                self->OnFadeInComplete();
            }
        });
    }
}

void BonusCardsPanel::OnFadeInComplete() {
    if (GameManager* game = GameManager::Instance()) {
        game->SetTargetLevelAndLoadLevel();
    }
}

void BonusCardsPanel::PlayRevealPS() {
    BonusCard* card = m_currentCardSelected.get();
    // Without a selected card the index is the array's size, which fails the bounds check below;
    // otherwise the reward type is the index, as with the card's front faces.
    const auto index = card ? static_cast<std::size_t>(card->rewardType) : m_revealPSArray.size();
    if (index < m_revealPSArray.size() && m_revealPSArray[index]) {
        m_revealPSArray[index]->Stop(engine::ParticleStop::StopEmittingAndClear);
        m_revealPSArray[index]->Play();
    }
}

void BonusCardsPanel::PlayGetPS() {
    if (m_claimPS) {
        m_claimPS->Stop(engine::ParticleStop::StopEmittingAndClear);
        m_claimPS->Play();
    }
}

// Runs when the fade-out has finished; switching the group off earlier would cut the fade short.
void BonusCardsPanel::DisableZoomBtns() {
    if (m_zoomBtnCanvasGroup) {
        m_zoomBtnCanvasGroup->object().SetActive(false);
    }
}

void BonusCardsPanel::DisableZoomModal() {
    if (m_zoomModal) {
        m_zoomModal->object().SetActive(false);
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
