// ChestBehaviour: one chest of the chest room. It holds coins or the room's item, opens
// with its animation when revealed and reports its click to the room.
//
//   chest.Init(/*isBestReward=*/false, 120);       // a coin chest
//   chest.Init(/*isBestReward=*/true, &item);      // the item chest
//   chest.onClick += [](ChestBehaviour& c) { ... };
//
// The animator has the state "idle" and the triggers "open_skin" and "open_coins".
// Fields the template sets: the animator, the button, the coin text and the item image.
#pragma once

#include <cstdint>

#include "app/config/game_assets.h"
#include "engine/anim/animator.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {
enum class ChestRewardType : std::int32_t { NONE = 0, ITEM = 1, SOFTCURRENCY = 2 };
}

namespace Zorvan::UI {

class ChestBehaviour : public engine::Component {
  public:
    using RewardType = Zorvan::Scene::MainScene::UI::ChestRewardType;

    engine::Event<ChestBehaviour&> onClick;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<PushButton> m_button;
    engine::Ref<engine::Text> m_coinsText;
    engine::Ref<engine::UiImage> m_skinImage;

    RewardType rewardType() const { return m_rewardType; }
    const UnlockableContent* skin() const { return m_skin; }
    std::int32_t coins() const { return m_coins; }
    bool isBestReward() const { return m_isBestReward; }
    bool isRevealed() const { return m_revealed; }

    void Init(bool isBestReward, std::int32_t coinsAmount);
    void Init(bool isBestReward, const UnlockableContent* skin);
    void Reveal();
    void SetInteractable(bool interactable);

    void OnStart() override;
    void OnDestroy() override { m_click = {}; }

  private:
    void CommonInit();

    RewardType m_rewardType = RewardType::NONE;
    bool m_revealed = false;
    bool m_isBestReward = false;
    const UnlockableContent* m_skin = nullptr;
    std::int32_t m_coins = 0;
    engine::Subscription m_click;
};

}  // namespace Zorvan::UI
