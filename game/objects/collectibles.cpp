/*
 * Each override raises its own type's static event, and skips the call when nobody is subscribed.
 */
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"

namespace Zorvan {

void CollectibleSoftCurrency::InvokeCollectedAction() {
    if (!onSoftCurrencyCollected.empty()) {
        onSoftCurrencyCollected.Invoke();
    }
}

void CollectibleKey::InvokeCollectedAction() {
    if (!onKeyCollected.empty()) {
        onKeyCollected.Invoke();
    }
}

}  // namespace Zorvan
