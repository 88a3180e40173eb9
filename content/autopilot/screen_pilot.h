// The screen pilot: plays the game as a person does, through the real screens.
//
//   auto& pilot = StartScreenPilot(world, {.levelsToWin = 3});
//   while (!pilot.done()) world.RunFrame(1.f / 60.f);
//   nlohmann::ordered_json levels = LevelRunsToJson(pilot.runs());
//
// Each frame it looks at the screen on top (the open popup, else the current panel; a
// running screen fade is waited out) and lets the handler registered for that screen's
// class act. Handlers act only through synthetic fingers: taps on buttons found by
// "Screen/Widget" paths, a finger circling the steering wheel and one on the lever. The
// default handlers play the home screen (Play), the HUD (driving by pure pursuit), the
// win panel (collect, with the multiplier when the cursor is on the best zone), the item
// popup (claim) and the lose popup (retry). Other screens get a handler each from
// SetHandler (the chest room, the bonus cards, the shop); a screen without one is closed
// (its close or decline button, else the back key) after a second.
//
// A run (LevelRun) opens when a level starts and closes when the pilot is back on the
// home screen: it records how the level ended, the coins and keys picked up, the coins
// paid after it and the screens seen. A lost level is retried (up to maxAttempts); the
// pilot is done once levelsToWin levels are won and it is home again, or when it gives
// up (failure() says why). Only game time is used: the same content and seed give the
// same runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "content/autopilot/autopilot.h"
#include "content/autopilot/driver.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/synthetic_input.h"
#include "ui/push_button.h"
#include "ui/ui_manager.h"

namespace Zorvan::Content {

class ScreenPilot;

// What the pilot does while one class of screen is on top.
class ScreenHandler {
  public:
    virtual ~ScreenHandler() = default;
    // The screen has come on top.
    virtual void Enter(ScreenPilot& /*pilot*/) {}
    // Every frame it stays on top while no tap is in flight.
    virtual void Frame(ScreenPilot& pilot) = 0;
    // Another screen has come on top.
    virtual void Leave(ScreenPilot& /*pilot*/) {}
    // How long a person looks at the screen before acting on it.
    virtual float ReactionSeconds() const { return 0.5f; }
};

struct ScreenPilotOptions {
    std::int32_t levelsToWin = 1;
    // Attempts at one level before the pilot gives up.
    std::int32_t maxAttempts = 3;
    float levelTimeoutSeconds = 180.f;
    // The longest the pilot waits on one screen (the HUD excepted) before it gives up.
    float screenTimeoutSeconds = 60.f;
    // Load this level index before the first play (instead of the saved progression's), and
    // again for each retry until it is won.
    std::optional<std::int32_t> firstLevel;
    // Drive off the road on the first attempt at the level played in this place (0 =
    // the first level played), to go through the lose popup.
    std::optional<std::int32_t> loseAttemptOfLevel;
    // Makes each attempt's driver; the pure-pursuit driver when empty.
    std::function<std::unique_ptr<Driver>()> makeDriver;
};

class ScreenPilot : public engine::Component {
  public:
    // The fingers the pilot uses: the wheel, the lever, and taps on buttons.
    static constexpr int kWheelFinger = 0;
    static constexpr int kLeverFinger = 1;
    static constexpr int kTapFinger = 2;

    ScreenPilotOptions options;
    // Raised with the class name of each screen that comes on top.
    engine::Event<const std::string&> onScreenEntered;

    // The handler for the screens of class Screen (a panel or popup class, or the test
    // ad card's TestAdProvider).
    template <class Screen>
    void SetHandler(std::unique_ptr<ScreenHandler> handler) {
        handlers_[std::type_index(typeid(Screen))] = std::move(handler);
    }
    template <class Screen>
    bool OnTop() const {
        return topType_ == std::type_index(typeid(Screen));
    }

    bool done() const { return done_; }
    const std::string& failure() const { return failure_; }
    const std::vector<LevelRun>& runs() const { return runs_; }
    // Every screen that came on top, in order, those between levels (the shop, the
    // daily gift) included.
    const std::vector<std::string>& screensSeen() const { return screensSeen_; }
    // Done with every level it set out to win.
    bool succeeded() const { return done_ && failure_.empty(); }

    // ---- what handlers see and do ----
    UI::AUIManager* ui() const;
    // The name of the screen on top (its class, or "TestAd:<placement>" while a test ad
    // plays), empty when none (or during a fade).
    const std::string& topScreen() const { return top_; }
    // The root object of the registered screen of that object name ("WinPanel"), or null.
    engine::Object* ScreenObject(std::string_view screenName) const;
    // The active button at "Screen/Widget" (the widget anywhere under the screen), or null.
    UI::PushButton* Widget(std::string_view path) const;
    // On screen, fully faded in, not covered and interactable: a tap at its centre clicks it.
    bool CanPress(UI::PushButton& button) const;
    bool CanPress(std::string_view path) const;
    // Taps the widget when it can be pressed; true when the tap was scheduled.
    bool Press(std::string_view path);
    // Presses the first of `paths` that can be pressed.
    bool PressFirst(std::initializer_list<std::string_view> paths);
    void PressBack();
    engine::SyntheticInput& fingers() const;
    float secondsOnScreen() const;
    // The attempt at the level being played: 1 for the first, 0 before any.
    std::int32_t attempt() const { return attempts_; }
    // This attempt's driver (the one that loses on purpose when asked).
    std::unique_ptr<Driver> MakeDriver() const;
    // Gives up: the pilot is done, with the reason.
    void GiveUp(std::string reason);
    // True once the level to play is loaded and waits in the menu (loading
    // options.firstLevel first when it is set).
    bool LevelReady();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    // The class of the screen on top, and its name when that class is not `known`.
    struct TopScreen {
        std::type_index type = std::type_index(typeid(void));
        std::string name;
    };
    TopScreen FindTopScreen(std::type_index known) const;
    ScreenHandler* HandlerOnTop() const;
    void OnLevelStart();
    void OnLevelEnd(bool isWin);
    void OnRevive();
    void CloseRun();
    void CheckTimeouts();

    std::map<std::type_index, std::unique_ptr<ScreenHandler>> handlers_;
    std::string top_;
    std::type_index topType_ = std::type_index(typeid(void));
    double topSince_ = 0.0;
    int tapFramesLeft_ = 0;
    bool done_ = false;
    std::string failure_;
    std::vector<LevelRun> runs_;
    std::vector<std::string> screensSeen_;
    std::optional<LevelRun> current_;
    RoadMargin margin_;  // of the current attempt
    bool levelEnded_ = false;
    double levelStart_ = 0.0;
    std::uint64_t coinsAtEnd_ = 0;
    std::int32_t wins_ = 0;
    std::int32_t levelsPlayed_ = 0;  // distinct levels started, in play order
    std::int32_t attempts_ = 0;      // at the level being played
    std::optional<std::int32_t> attemptLevel_;
    bool firstLevelLoaded_ = false;
    std::vector<engine::Subscription> subscriptions_;
};

// Makes the pilot with the default handlers; the scene must have its screens.
ScreenPilot& StartScreenPilot(engine::World& world, ScreenPilotOptions options);

}  // namespace Zorvan::Content
