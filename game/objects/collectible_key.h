// A key: raises onKeyCollected once, 0.15 s of real time after its pickup. The level
// and the game panel listen; see Collectible for what the template sets.
#pragma once

#include "engine/core/event.h"
#include "game/objects/collectible.h"

namespace Zorvan {

class CollectibleKey : public Collectible {
  public:
    static inline engine::Event<> onKeyCollected;

    void InvokeCollectedAction() override;
};

}  // namespace Zorvan
