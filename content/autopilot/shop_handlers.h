// The screen pilot's handlers for the reward rooms and the shop:
//   ChestRoomPanel    opens every chest it has a key for, takes the extra keys when they
//                     are offered, and leaves when nothing is left to open
//   BonusCardsPanel   taps the middle card, takes it, then any extra card offered, and
//                     continues when none is left
//   MainPanel         plays as the default handler does, but every `shopEvery` levels
//                     first visits the shop
//   ShopPanel         buys the cheapest locked coin item it can afford (the random unlock
//                     of that item's tab, which equips it), then goes home
// Each purchase is recorded in the ShopLog on the pilot's object, for the run's report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "nlohmann/json.hpp"

namespace Zorvan::Content {

class ScreenPilot;

struct ShopPurchase {
    std::int32_t category = 0;
    std::int32_t item = 0;
    std::string model;  // the item's contentToLoad
    std::int32_t price = 0;
    bool equipped = false;
};

class ShopLog : public engine::Component {
  public:
    std::vector<ShopPurchase> purchases;
    std::int32_t visits = 0;

    // The visits and purchases, and the coins, keys and items the saved data holds now.
    nlohmann::ordered_json ToJson() const;
};

void AddRewardAndShopHandlers(ScreenPilot& pilot, std::int32_t shopEvery = 3);

}  // namespace Zorvan::Content
