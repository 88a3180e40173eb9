#include "content/autopilot/screen_handlers.h"

#include <algorithm>
#include <cmath>

#include "app/application_manager.h"
#include "content/ads/test_ad_provider.h"
#include "content/autopilot/hud_in_play.h"
#include "content/autopilot/lever_finger.h"
#include "content/autopilot/screen_pilot.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "game/game_manager.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "screens/hud/game_panel.h"
#include "screens/menu/main_panel.h"
#include "screens/results/item_unlock_popup.h"
#include "screens/results/lose_popup.h"
#include "screens/results/reward_gauge_multiplier.h"
#include "screens/results/win_panel.h"

namespace Zorvan::Content {

namespace {

class HomeHandler : public ScreenHandler {
  public:
    void Frame(ScreenPilot& pilot) override {
        if (pilot.LevelReady()) {
            pilot.Press("MainPanel/PlayBtn");
        }
    }
};

// Drives with two fingers, as on a phone: one circling the wheel, one on the lever.
class DrivingHandler : public ScreenHandler {
  public:
    // The wheel follows the finger's turn around its centre; a person turns a quarter of
    // a turn at most between two frames.
    static constexpr float kMaxTurnPerFrame = 60.f;
    // The circle the finger draws, as a share of the screen's width.
    static constexpr float kRadiusOfWidth = 0.1f;
    // Frames from a finger's move to the wheel turning with it.
    static constexpr int kWheelLagFrames = 2;

    void Enter(ScreenPilot& pilot) override {
        Release(pilot);
        driver_ = pilot.MakeDriver();
        progress_ = 0.f;
    }
    void Leave(ScreenPilot& pilot) override { Release(pilot); }
    float ReactionSeconds() const override { return 0.f; }

    void Frame(ScreenPilot& pilot) override {
        Scene::MainScene::UI::GamePanel* hud = HudInPlay(pilot);
        if (hud == nullptr) {
            Release(pilot);
            return;
        }
        GameManager* game = GameManager::Instance();
        std::optional<DriveInput> in = ReadDriveInput(progress_, pilot.time().deltaTime());
        if (!in || !driver_) {
            return;
        }
        const DriveCommand command = driver_->Drive(*in);
        const engine::IVec2 screen = pilot.world().Get<engine::Input>().screenSize();
        const float maxWheelRot = ApplicationManager::config().game.maxWheelRot;
        const InputControllers::SteeringStep& steering = hud->steering();

        // A clockwise wheel (negative angle) steers right: the wheel angle that gives the ratio.
        // While the car does not answer the wheel (thrown by a jump or a blast) it is held
        // straight, so that the car goes on calmly once it answers again.
        const PlayerController* car = game->level() != nullptr ? game->level()->player() : nullptr;
        const bool answers = car == nullptr || car->canMove;
        const float wanted = answers ? std::clamp(-command.turnRatio, -1.f, 1.f) * maxWheelRot : 0.f;
        const float radius = kRadiusOfWidth * static_cast<float>(screen.x);
        engine::SyntheticInput& fingers = pilot.fingers();
        if (wheelDown_ && wheelFrames_ > kWheelLagFrames &&
            !InputControllers::InputManager::isWheelTouched()) {
            // The finger went down where the wheel was not: lift it and put it on the wheel.
            pilot.fingers().Cancel(ScreenPilot::kWheelFinger);
            wheelDown_ = false;
            return;
        }
        ++wheelFrames_;
        if (!wheelDown_) {
            // The wheel flies in with the driving camera: the finger goes down once it is on screen.
            if (!OnScreen(steering.m_wheelPos, radius, screen)) {
                return;
            }
            wheelFrames_ = 0;
            askedWheel_ = steering.m_targetWheelRotZ;
            lastTurn_ = 0.f;
            fingerAngle_ = 90.f;
            fingers.Press(ScreenPilot::kWheelFinger, OnCircle(steering.m_wheelPos, radius));
            wheelDown_ = true;
        } else {
            // The wheel shows a move of the finger two frames after it is made: now, every
            // move but the last one. Where it shows another angle, the wheel slipped under
            // the finger (it moved on screen while the camera settled, or stopped at full
            // lock): steer on from the angle it shows, as a person watching it would.
            if (wheelFrames_ > kWheelLagFrames) {
                askedWheel_ = steering.m_targetWheelRotZ + lastTurn_;
            }
            const float turn = std::clamp(wanted - askedWheel_, -kMaxTurnPerFrame, kMaxTurnPerFrame);
            lastTurn_ = turn;
            fingerAngle_ += turn;
            askedWheel_ += turn;
            // The finger follows the wheel where it is now.
            fingers.Move(ScreenPilot::kWheelFinger, OnCircle(steering.m_wheelPos, radius));
        }

        lever_.Hold(pilot, command.speedRatio);
    }

  private:
    static bool OnScreen(engine::Vec2 centre, float radius, engine::IVec2 screen) {
        return centre.x >= radius && centre.y >= radius &&
               centre.x <= static_cast<float>(screen.x) - radius &&
               centre.y <= static_cast<float>(screen.y) - radius;
    }
    engine::Vec2 OnCircle(engine::Vec2 centre, float radius) const {
        const float a = fingerAngle_ * 0.017453292f;
        return centre + radius * engine::Vec2(std::cos(a), std::sin(a));
    }
    void Release(ScreenPilot& pilot) {
        if (wheelDown_) {
            pilot.fingers().Cancel(ScreenPilot::kWheelFinger);
            wheelDown_ = false;
        }
        lever_.Lift(pilot);
    }

    std::unique_ptr<Driver> driver_;
    float progress_ = 0.f;
    bool wheelDown_ = false;
    int wheelFrames_ = 0;  // since the wheel finger went down
    float fingerAngle_ = 90.f;
    float askedWheel_ = 0.f;  // the wheel angle once every move made so far shows
    float lastTurn_ = 0.f;    // the finger's move of the last frame, not shown yet
    LeverFinger lever_;
};

class WinHandler : public ScreenHandler {
  public:
    // Past this (of the buttons shown), the multiplied collect is taken wherever the cursor is.
    static constexpr float kPatienceSeconds = 6.f;
    // The no-thanks is only for a panel whose other buttons cannot be pressed.
    static constexpr float kNoThanksAfterSeconds = 8.f;
    // How long the buttons are looked at before one is pressed.
    static constexpr float kReadSeconds = 0.8f;

    void Enter(ScreenPilot&) override {
        collected_ = false;
        lastRatio_.reset();
        shownSince_.reset();
    }

    void Frame(ScreenPilot& pilot) override {
        if (collected_) {
            return;
        }
        // A person reads the amount before taking it.
        const char* const multiplied[] = {"WinPanel/FakeRVMultiplyCollectBtn",
                                          "WinPanel/RVMultiplyCollectBtn"};
        const bool readable = pilot.CanPress(multiplied[0]) || pilot.CanPress(multiplied[1]) ||
                              pilot.CanPress("WinPanel/VIPCollectBtn") ||
                              pilot.CanPress("WinPanel/NormalCollectBtn");
        if (!readable) {
            shownSince_.reset();
        } else if (!shownSince_) {
            shownSince_ = pilot.secondsOnScreen();
        }
        const float shownFor = shownSince_ ? pilot.secondsOnScreen() - *shownSince_ : 0.f;
        if (readable && shownFor < kReadSeconds) {
            return;
        }
        for (const char* button : multiplied) {
            if (pilot.CanPress(button)) {
                if ((OnBestZone(pilot) || shownFor > kPatienceSeconds) && pilot.Press(button)) {
                    collected_ = true;
                }
                return;
            }
        }
        if (pilot.PressFirst({"WinPanel/VIPCollectBtn", "WinPanel/NormalCollectBtn"}) ||
            (pilot.secondsOnScreen() > kNoThanksAfterSeconds && !readable &&
             pilot.Press("WinPanel/NoThanksBtn"))) {
            collected_ = true;
        }
    }

  private:
    // The cursor is on the zone of the highest multiplier and stays on it until the tap
    // lands (two frames from now, at the speed it moves).
    bool OnBestZone(ScreenPilot& pilot) {
        auto* win = pilot.ui() != nullptr ? pilot.ui()->FindPanel<Scene::MainScene::UI::WinPanel>() : nullptr;
        RewardGaugeMultiplier* gauge =
            win != nullptr ? win->object().GetComponentInChildren<RewardGaugeMultiplier>(false) : nullptr;
        if (gauge == nullptr || !gauge->m_cursorRectTfm || gauge->m_multiplierValueArray.empty() ||
            gauge->m_xLocalPoses.x == 0.f) {
            return true;
        }
        const float ratio = (gauge->m_cursorRectTfm->anchoredPosition().x + gauge->m_xLocalPoses.x) /
                            (2.f * gauge->m_xLocalPoses.x);
        const float speed = lastRatio_ ? ratio - *lastRatio_ : 0.f;
        lastRatio_ = ratio;
        const auto& values = gauge->m_multiplierValueArray;
        const auto best =
            static_cast<std::int32_t>(std::max_element(values.begin(), values.end()) - values.begin());
        const auto& bounds = gauge->m_ratioStepValuesArray;
        return speed != 0.f && RewardGaugeMultiplier::ZoneOf(ratio, bounds) == best &&
               RewardGaugeMultiplier::ZoneOf(ratio + 3.f * speed, bounds) == best;
    }

    bool collected_ = false;
    std::optional<float> lastRatio_;
    std::optional<float> shownSince_;  // the plain or VIP collect could be pressed since
};

class ItemPopupHandler : public ScreenHandler {
  public:
    void Frame(ScreenPilot& pilot) override {
        pilot.PressFirst({"ItemUnlockPopup/SimpleClaimBtn",
                          "ItemUnlockPopup/ItemUnlockPopup_ShopType_ClaimBtn_VIP",
                          "ItemUnlockPopup/ItemUnlockPopup_ShopType_ClaimBtn_RV"});
    }
};

// A rewarded video plays to its end; a person waits for it.
class AdWatchingHandler : public ScreenHandler {
  public:
    void Frame(ScreenPilot&) override {}
};

class LoseHandler : public ScreenHandler {
  public:
    void Frame(ScreenPilot& pilot) override {
        pilot.PressFirst({"LosePopup/RetryFakeRVBtn", "LosePopup/RetryVIPBtn", "LosePopup/RetryRVBtn",
                          "LosePopup/ReviveFakeRVBtn", "LosePopup/ReviveVIPBtn", "LosePopup/ReviveRVBtn",
                          "LosePopup/NextBtn", "LosePopup/NoThanksBtn"});
    }
};

}  // namespace

void AddDefaultScreenHandlers(ScreenPilot& pilot) {
    using namespace Scene::MainScene::UI;
    pilot.SetHandler<MainPanel>(std::make_unique<HomeHandler>());
    pilot.SetHandler<GamePanel>(std::make_unique<DrivingHandler>());
    pilot.SetHandler<WinPanel>(std::make_unique<WinHandler>());
    pilot.SetHandler<ItemUnlockPopup>(std::make_unique<ItemPopupHandler>());
    pilot.SetHandler<LosePopup>(std::make_unique<LoseHandler>());
    pilot.SetHandler<TestAdProvider>(std::make_unique<AdWatchingHandler>());
}

}  // namespace Zorvan::Content
