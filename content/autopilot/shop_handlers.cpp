/*
 * Plays the chest room, the bonus cards, the home screen and the shop for the pilot, and notes
 * what it buys. AddRewardAndShopHandlers puts a ShopLog on the pilot's object and registers one
 * handler per screen. The pilot then calls Frame on the handler whose screen is on top, and a
 * Frame schedules at most one tap and leaves its effect to later calls. The home handler decides
 * when a shop visit is due, the shop handler carries a purchase over several frames and writes it
 * to the ShopLog, and ShopLog::ToJson turns that log into the report.
 */
#include "content/autopilot/shop_handlers.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "app/application_manager.h"
#include "app/config/game_assets.h"
#include "app/save/game_datas.h"
#include "content/autopilot/screen_handlers.h"
#include "content/autopilot/screen_pilot.h"
#include "engine/core/object.h"
#include "screens/menu/main_panel.h"
#include "screens/menu/shop_panel.h"
#include "screens/results/bonus_cards_panel.h"
#include "screens/results/chest_room_panel.h"

namespace Zorvan::Content {

namespace {

std::string Path(const char* screen, const std::string& widget) {
    return std::string(screen) + "/" + widget;
}

class ChestRoomHandler : public ScreenHandler {
  public:
    static constexpr float kLeaveAfterSeconds = 12.f;

    void Frame(ScreenPilot& pilot) override {
        // Chests are tried from 0 up and the first that can be pressed ends the frame. With Chest0
        // and Chest1 not pressable, the tap goes to Chest2.
        for (int i = 0; i < 9; ++i) {
            if (pilot.Press(Path("ChestRoomPanel", "Chest" + std::to_string(i)))) {
                return;
            }
        }
        if (pilot.Press("ChestRoomPanel/RewardedKeysButton")) {
            return;
        }
        // The time runs from when the room came on top, not from the last chest, and this exit is
        // reached only in a frame where neither a chest nor the key offer could be pressed.
        if (pilot.secondsOnScreen() > kLeaveAfterSeconds) {
            pilot.Press("ChestRoomPanel/NoThanksBtn");
        }
    }
};

class BonusCardsHandler : public ScreenHandler {
  public:
    static Scene::MainScene::UI::BonusCardsPanel* Panel(ScreenPilot& pilot) {
        return pilot.ui() != nullptr ? pilot.ui()->FindPanel<Scene::MainScene::UI::BonusCardsPanel>()
                                     : nullptr;
    }
    using BonusCardsPanel = Scene::MainScene::UI::BonusCardsPanel;

    void Frame(ScreenPilot& pilot) override {
        // The zoomed card keeps its face button: the get button goes first.
        if (pilot.PressFirst({"BonusCardsPanel/GetBtn", "BonusCardsPanel/AnotherCard0Btn",
                              "BonusCardsPanel/AnotherCard2Btn", "BonusCardsPanel/AnotherCard1Btn"})) {
            return;
        }
        BonusCardsPanel* cards = Panel(pilot);
        // The middle card is tapped only while no card is current. Once one is, or when the panel
        // is not found, the handler tries to continue instead.
        if (cards != nullptr && cards->currentCard() == nullptr) {
            pilot.Press("BonusCardsPanel/Card1Btn");
        } else {
            pilot.Press("BonusCardsPanel/ContinueBtn");
        }
    }
};

class ShopVisitingHomeHandler : public ScreenHandler {
  public:
    explicit ShopVisitingHomeHandler(std::int32_t every) : every_(every) {}

    // The home screen slides in: the shop button is pressed once it has settled.
    static constexpr float kSettleSeconds = 1.5f;
    // A visit the pilot cannot make by then is skipped.
    static constexpr float kGiveUpSeconds = 8.f;

    void Frame(ScreenPilot& pilot) override {
        const auto played = static_cast<std::int32_t>(pilot.runs().size());
        // An interval of zero or less turns the visits off. With every_ = 3 the first visit is due
        // at 0 recorded runs; the tap on the shop button then moves nextVisit_ to 3, and the one
        // after that to 6.
        const bool visitDue = every_ > 0 && played >= nextVisit_;
        if (visitDue && pilot.secondsOnScreen() < kGiveUpSeconds) {
            if (pilot.secondsOnScreen() > kSettleSeconds && pilot.Press("MainPanel/ShopBtn")) {
                nextVisit_ = played + every_;
            }
            // Play is held back while a visit is due, or the level would start before the home
            // screen has settled enough for the shop button.
            return;
        }
        // A visit given up counts as made; otherwise it would stay due and the pilot would wait
        // the full 8 s again at each return home.
        if (visitDue) {
            nextVisit_ = played + every_;
        }
        if (pilot.LevelReady()) {
            pilot.Press("MainPanel/PlayBtn");
        }
    }

  private:
    std::int32_t every_;
    std::int32_t nextVisit_ = 0;  // a first look before the first level
};

// The price of the tab's random unlock and whether the balance covers it.
struct Offer {
    // A tab of -1 means nothing can be bought, which ShopHandler::Frame tests for.
    int tab = -1;
    std::int32_t price = std::numeric_limits<std::int32_t>::max();
};

// Walks the categories, whose index is shared by the price infos, the saved data and the shop
// tabs, and keeps the lowest price within the balance. With 500 coins and prices 400, 300 and 600
// it takes tab 0, replaces it with tab 1 and passes over tab 2. Equal prices keep the lower tab.
Offer CheapestAffordable() {
    const GameDatas& datas = ApplicationManager::datas();
    const auto balance = static_cast<std::int64_t>(datas.softCurrency());
    Offer best;
    const auto& infos = ApplicationManager::assets().unlockableContentInfoArray;
    for (std::size_t i = 0; i < infos.size(); ++i) {
        const auto type = static_cast<UnlockableContentType>(i);
        if (datas.RandomUnlockableContentRemainingCount(type) <= 0) {
            continue;
        }
        const std::size_t unlocked = datas.unlockableContentDataArray().at(i).unlockedContentList.size();
        // The items already unlocked in the category set the price: firstBuyPrice with 0 or 1 of
        // them, classicBuyPrice from 2 on.
        const std::int32_t price = unlocked < 2 ? infos[i]->firstBuyPrice : infos[i]->classicBuyPrice;
        if (price <= balance && price < best.price) {
            best = {static_cast<int>(i), price};
        }
    }
    return best;
}

class ShopHandler : public ScreenHandler {
  public:
    // The unlock animation runs 1.5 s; the pilot looks again a little after it.
    static constexpr float kUnlockSeconds = 2.f;

    void Enter(ScreenPilot& pilot) override {
        // The video takes the shop's place on top, so its end calls Enter again. Without this flag
        // the return would count as a second visit and allow the free coins again.
        if (watchingVideo_) {
            watchingVideo_ = false;  // back from the video: the same visit goes on
            return;
        }
        bought_ = false;
        freeCoinsTaken_ = false;
        pending_.reset();
        if (ShopLog* log = Log(pilot)) {
            ++log->visits;
        }
    }

    void Frame(ScreenPilot& pilot) override {
        if (pilot.secondsOnScreen() < 0.8f) {
            return;  // the shop is still coming in
        }
        // While a purchase is pending nothing else is tapped, so the saved list is compared only
        // after the unlock has had time to finish.
        if (pending_) {
            if (pilot.secondsOnScreen() - pendingSince_ > kUnlockSeconds) {
                Record(pilot);
            }
            return;
        }
        // One purchase a visit: after it the empty offer sends the pilot down the same way as a
        // lack of coins.
        const Offer offer = bought_ ? Offer{} : CheapestAffordable();
        if (offer.tab < 0) {
            // Short of coins: the free coins once a visit, through their video, then home.
            if (!freeCoinsTaken_ && pilot.Press("ShopPanel/FreeMoneyRVBtn")) {
                freeCoinsTaken_ = true;
                // Set only when there is a provider to show a video; left set without one, it
                // would make the next real visit look like a return.
                watchingVideo_ = ApplicationManager::rewardedVideoProvider() != nullptr;
                return;
            }
            pilot.Press("ShopPanel/HomeBtn");
            return;
        }
        // The unlock buttons count from 1 and the tab buttons from 0: tab 0 uses
        // Shop_UnlockRndBtn_TYPE1 and Shop_Tab0Btn.
        const std::string type = "TYPE" + std::to_string(offer.tab + 1);
        const std::string buy = "ShopPanel/Shop_UnlockRndBtn_" + type;
        if (pilot.CanPress(buy)) {
            const GameDatas& datas = ApplicationManager::datas();
            // The list is copied before the tap, since Record finds the random item by comparing
            // the list after the unlock with this copy.
            before_ = datas.unlockableContentDataArray()
                          .at(static_cast<std::size_t>(offer.tab))
                          .unlockedContentList;
            if (pilot.Press(buy)) {
                pending_ = offer;
                pendingSince_ = pilot.secondsOnScreen();
            }
            return;
        }
        // The unlock button cannot be pressed yet, so its tab is opened and a later frame tries
        // the button again.
        pilot.Press("ShopPanel/Shop_Tab" + std::to_string(offer.tab) + "Btn");
    }

  private:
    static ShopLog* Log(ScreenPilot& pilot) { return pilot.object().GetComponent<ShopLog>(); }

    // Logs each index that is unlocked now but not in before_: with {0, 2} before and {0, 2, 5}
    // after, item 5. When nothing new appears no purchase is logged, but the visit still counts as
    // spent, so the pilot does not try again until the next one.
    void Record(ScreenPilot& pilot) {
        const GameDatas& datas = ApplicationManager::datas();
        const auto tab = static_cast<std::size_t>(pending_->tab);
        const UnlockableContentData& entry = datas.unlockableContentDataArray().at(tab);
        for (std::int32_t index : entry.unlockedContentList) {
            if (std::find(before_.begin(), before_.end(), index) == before_.end()) {
                ShopPurchase purchase;
                purchase.category = pending_->tab;
                purchase.item = index;
                purchase.model =
                    datas.GetUnlockableContent(static_cast<UnlockableContentType>(tab), index).contentToLoad;
                purchase.price = pending_->price;
                purchase.equipped = entry.currentUnlockableContentID == index;
                if (ShopLog* log = Log(pilot)) {
                    log->purchases.push_back(purchase);
                }
            }
        }
        pending_.reset();
        bought_ = true;
    }

    bool bought_ = false;
    bool freeCoinsTaken_ = false;
    bool watchingVideo_ = false;
    std::optional<Offer> pending_;
    float pendingSince_ = 0.f;
    std::vector<std::int32_t> before_;
};

}  // namespace

nlohmann::ordered_json ShopLog::ToJson() const {
    nlohmann::ordered_json out;
    out["visits"] = visits;
    // Without an initialized application there is no saved data to read, and the report holds only
    // the visits and purchases.
    if (ApplicationManager::isInitialized()) {
        // The saved state at the end of the run, to hold against the save file.
        const GameDatas& datas = ApplicationManager::datas();
        out["coins"] = datas.softCurrency();
        out["keys"] = datas.keyCount();
        out["items"] = nlohmann::ordered_json::array();
        for (const UnlockableContentData& entry : datas.unlockableContentDataArray()) {
            out["items"].push_back(
                {{"equipped", entry.currentUnlockableContentID}, {"unlocked", entry.unlockedContentList}});
        }
    }
    out["purchases"] = nlohmann::ordered_json::array();
    for (const ShopPurchase& p : purchases) {
        out["purchases"].push_back({{"category", p.category},
                                    {"item", p.item},
                                    {"model", p.model},
                                    {"price", p.price},
                                    {"equipped", p.equipped}});
    }
    return out;
}

void AddRewardAndShopHandlers(ScreenPilot& pilot, std::int32_t shopEvery) {
    // An existing log is kept, so calling this again does not lose what it holds.
    if (pilot.object().GetComponent<ShopLog>() == nullptr) {
        pilot.object().AddComponent<ShopLog>();
    }
    using namespace Scene::MainScene::UI;
    pilot.SetHandler<ChestRoomPanel>(std::make_unique<ChestRoomHandler>());
    pilot.SetHandler<BonusCardsPanel>(std::make_unique<BonusCardsHandler>());
    // Handlers are stored by screen class, so this one replaces the handler registered earlier for
    // MainPanel.
    pilot.SetHandler<MainPanel>(std::make_unique<ShopVisitingHomeHandler>(shopEvery));
    pilot.SetHandler<ShopPanel>(std::make_unique<ShopHandler>());
}

}  // namespace Zorvan::Content
