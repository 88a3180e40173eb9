/*
 * Holds the state of one chest and passes its click on to whoever listens. An Init overload stores
 * the reward and ends in CommonInit, which makes the chest closed and clickable again, so a chest
 * can be filled anew for another visit. Reveal then marks it opened and picks the animation from
 * the stored reward type; paying the reward is left to the listener.
 */
#include "screens/results/chest_behaviour.h"

#include <string>

#include "engine/core/world.h"

namespace Zorvan::UI {

void ChestBehaviour::OnStart() {
    if (PushButton* button = m_button.get()) {
        m_click = button->onClick.Subscribe([this] { onClick.Invoke(*this); });
    }
}

void ChestBehaviour::Init(bool isBestReward, std::int32_t coinsAmount) {
    m_coins = coinsAmount;
    m_skin = nullptr;
    m_isBestReward = isBestReward;
    m_rewardType = RewardType::SOFTCURRENCY;
    if (engine::Text* text = m_coinsText.get()) {
        text->SetText(std::to_string(coinsAmount));
    }
    CommonInit();
}

// A null skin still makes an item chest, but the image keeps its previous sprite.
void ChestBehaviour::Init(bool isBestReward, const UnlockableContent* skin) {
    m_isBestReward = isBestReward;
    m_rewardType = RewardType::ITEM;
    m_skin = skin;
    m_coins = 0;
    if (engine::UiImage* image = m_skinImage.get(); image != nullptr && skin != nullptr) {
        image->SetSprite(skin->icon);
    }
    CommonInit();
}

void ChestBehaviour::CommonInit() {
    SetInteractable(true);
    m_revealed = false;
    if (engine::Animator* animator = m_animator.get()) {
        // A random point of the idle cycle, so the chests do not idle in step.
        animator->Play("idle", world().random().Value());
    }
}

// State and button change before the animator check, so a chest without an animator still counts
// as opened.
void ChestBehaviour::Reveal() {
    m_revealed = true;
    SetInteractable(false);
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr) {
        return;
    }
    if (m_rewardType == RewardType::ITEM) {
        animator->SetTrigger("open_skin");
    } else if (m_rewardType == RewardType::SOFTCURRENCY) {
        animator->SetTrigger("open_coins");
    }
}

void ChestBehaviour::SetInteractable(bool interactable) {
    if (PushButton* button = m_button.get()) {
        button->SetIsInteractable(interactable);
    }
}

}  // namespace Zorvan::UI
