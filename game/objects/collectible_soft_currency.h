// A coin: raises onSoftCurrencyCollected once, 0.15 s of real time after its pickup.
// The level counts the coins; see Collectible for what the template sets.
#pragma once

#include "engine/core/event.h"
#include "game/objects/collectible.h"

namespace Zorvan {

class CollectibleSoftCurrency : public Collectible {
  public:
    static inline engine::Event<> onSoftCurrencyCollected;

    void InvokeCollectedAction() override;
};

}  // namespace Zorvan
