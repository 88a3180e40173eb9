#include "content/autopilot/human_driving.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <random>

#include <glm/geometric.hpp>
#include "app/application_manager.h"
#include "content/autopilot/driver.h"
#include "content/autopilot/hud_in_play.h"
#include "content/autopilot/lever_finger.h"

#include "engine/input/input.h"
#include "game/game_manager.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "screens/hud/game_panel.h"

namespace Zorvan::Content {

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// What the screen showed at one moment.
struct Seen {
    double time = 0.0;
    DriveInput input;
    bool answers = true;    // the car answers the wheel (not thrown by a jump or a blast)
    float turnRatio = 0.f;  // what the hand had the wheel at: a person knows it without looking
};

class HumanDrivingHandler : public ScreenHandler {
  public:
    // The circle the finger draws, as a share of the screen's width.
    static constexpr float kRadiusOfWidth = 0.1f;
    // Frames from a finger's move to the wheel showing it.
    static constexpr int kWheelLagFrames = 2;

    explicit HumanDrivingHandler(const HumanLimits& limits) : limits_(limits), random_(limits.seed) {
        // A person looks further down the road than the perfect hand needs to.
        pursuit_.lookaheadPerSpeed = 0.9f;
        pursuit_.minLookahead = 8.f;
        pursuit_.maxLookahead = std::min(pursuit_.maxLookahead + 4.f, limits.sightMetres);
        pursuit_.minLookahead = std::min(pursuit_.minLookahead, limits.sightMetres);
        // A person does not think of the lever's reverse: a wedged car is the game's to free.
        pursuit_.stuckSeconds = 1e9f;
    }

    void Enter(ScreenPilot& pilot) override {
        Release(pilot);
        seen_.clear();
        progress_ = 0.f;
        wantedWheel_ = 0.f;
        nextDecision_ = 0.0;
        pursuit_ = Fresh(pursuit_);
        // Each lost attempt makes a person ease the lever back a notch for the next.
        leverAtMost_ =
            std::max(limits_.leverAfterRetries,
                     1.f - limits_.leverEasePerRetry * static_cast<float>(std::max(pilot.attempt() - 1, 0)));
        onPurpose_ = pilot.MakeDriver();
        if (dynamic_cast<PurePursuitDriver*>(onPurpose_.get()) != nullptr) {
            onPurpose_.reset();  // a plain attempt: the person drives it
        }
    }
    void Leave(ScreenPilot& pilot) override { Release(pilot); }
    float ReactionSeconds() const override { return 0.f; }

    void Frame(ScreenPilot& pilot) override {
        Scene::MainScene::UI::GamePanel* hud = HudInPlay(pilot);
        if (hud == nullptr) {
            Release(pilot);
            return;
        }
        const double now = pilot.time().time;
        Look(pilot, now);
        Decide(now);
        Wheel(pilot, *hud, now);
        lever_.Hold(pilot, speedRatio_);
    }

  private:
    static PurePursuitDriver Fresh(const PurePursuitDriver& settings) {
        PurePursuitDriver fresh;
        fresh.minLookahead = settings.minLookahead;
        fresh.maxLookahead = settings.maxLookahead;
        fresh.stuckSeconds = settings.stuckSeconds;
        fresh.lookaheadPerSpeed = settings.lookaheadPerSpeed;
        return fresh;
    }

    void Look(ScreenPilot& pilot, double now) {
        std::optional<DriveInput> in = ReadDriveInput(progress_, pilot.time().deltaTime());
        if (!in) {
            return;
        }
        GameManager* game = GameManager::Instance();
        const PlayerController* car = game->level() != nullptr ? game->level()->player() : nullptr;
        seen_.push_back({now, *in, car == nullptr || car->canMove, car != nullptr ? car->turnRatio : 0.f});
        while (seen_.size() > 2 && seen_[1].time <= now - limits_.reactionSeconds) {
            seen_.pop_front();
        }
    }

    void Decide(double now) {
        if (seen_.empty() || now < nextDecision_) {
            return;
        }
        nextDecision_ = now + 1.0 / std::max(limits_.correctionsPerSecond, 0.1f);
        const Seen& then = seen_.front();
        const float maxWheelRot = ApplicationManager::config().game.maxWheelRot;
        if (!then.answers) {
            wantedWheel_ = 0.f;
            return;
        }
        // Where the car is by now: from where it was seen, on the turns the hand has made
        // the wheel give it since.
        DriveInput in = then.input;
        for (std::size_t i = 0; i + 1 < seen_.size(); ++i) {
            const float dt = static_cast<float>(seen_[i + 1].time - seen_[i].time);
            const float ahead = in.speed * dt;
            const float yaw = in.maxTurnAngle * seen_[i].turnRatio * ahead * kRadiansPerDegree;
            const engine::Vec3 up = glm::normalize(glm::cross(in.forward, in.right));
            in.position += in.forward * ahead;
            in.progress += ahead;
            in.forward = glm::normalize(in.forward * std::cos(yaw) + in.right * std::sin(yaw));
            in.right = glm::normalize(glm::cross(up, in.forward));
        }
        in.dt = 1.f / std::max(limits_.correctionsPerSecond, 0.1f);
        const DriveCommand command = onPurpose_ ? onPurpose_->Drive(in) : pursuit_.Drive(in);
        std::normal_distribution<float> noise(0.f, limits_.aimNoiseDegrees);
        wantedWheel_ =
            std::clamp(-command.turnRatio * maxWheelRot + noise(random_), -maxWheelRot, maxWheelRot);
        speedRatio_ = std::min(command.speedRatio, leverAtMost_);
    }

    void Wheel(ScreenPilot& pilot, Scene::MainScene::UI::GamePanel& hud, double now) {
        const InputControllers::SteeringStep& steering = hud.steering();
        const engine::IVec2 screen = pilot.world().Get<engine::Input>().screenSize();
        const float radius = kRadiusOfWidth * static_cast<float>(screen.x);
        engine::SyntheticInput& fingers = pilot.fingers();
        const float shown = steering.m_targetWheelRotZ;
        if (!wheelDown_) {
            if (now < regripAt_ || !OnScreen(steering.m_wheelPos, radius, screen) ||
                std::abs(wantedWheel_ - shown) < 2.f) {
                return;  // nothing to turn, or the hand is on its way back
            }
            // Grip the wheel by its rim where the hand meets it for the turn it wants.
            fingerAngle_ = 90.f + shown - std::copysign(limits_.strokeDegrees * 0.5f, wantedWheel_ - shown);
            gripAngle_ = fingerAngle_;
            asked_ = shown;
            lastTurn_ = 0.f;
            wheelFrames_ = 0;
            fingers.Press(ScreenPilot::kWheelFinger, OnCircle(steering.m_wheelPos, radius));
            wheelDown_ = true;
            return;
        }
        ++wheelFrames_;
        if (wheelFrames_ > kWheelLagFrames && !InputControllers::InputManager::isWheelTouched()) {
            // The finger went down where the wheel was not: lift it and try again.
            Lift(pilot, now);
            return;
        }
        if (wheelFrames_ > kWheelLagFrames) {
            asked_ = shown + lastTurn_;
        }
        const float perFrame = limits_.fingerDegreesPerSecond * pilot.time().deltaTime();
        float turn = std::clamp(wantedWheel_ - asked_, -perFrame, perFrame);
        // The hand can go only so far round from where it gripped.
        const float reach = limits_.strokeDegrees;
        const float offset = fingerAngle_ - gripAngle_;
        turn = std::clamp(turn, -reach - offset, reach - offset);
        lastTurn_ = turn;
        fingerAngle_ += turn;
        asked_ += turn;
        fingers.Move(ScreenPilot::kWheelFinger, OnCircle(steering.m_wheelPos, radius));
        const bool atReach = std::abs(fingerAngle_ - gripAngle_) >= reach - 0.01f;
        if (atReach && std::abs(wantedWheel_ - asked_) > 2.f) {
            Lift(pilot, now);  // let go and grip again further round
        }
    }

    static bool OnScreen(engine::Vec2 centre, float radius, engine::IVec2 screen) {
        return centre.x >= radius && centre.y >= radius &&
               centre.x <= static_cast<float>(screen.x) - radius &&
               centre.y <= static_cast<float>(screen.y) - radius;
    }
    engine::Vec2 OnCircle(engine::Vec2 centre, float radius) const {
        const float a = fingerAngle_ * kRadiansPerDegree;
        return centre + radius * engine::Vec2(std::cos(a), std::sin(a));
    }
    void Lift(ScreenPilot& pilot, double now) {
        if (wheelDown_) {
            pilot.fingers().Cancel(ScreenPilot::kWheelFinger);
            wheelDown_ = false;
            regripAt_ = now + limits_.regripSeconds;
        }
    }
    void Release(ScreenPilot& pilot) {
        Lift(pilot, 0.0);
        regripAt_ = 0.0;
        lever_.Lift(pilot);
    }

    HumanLimits limits_;
    std::mt19937_64 random_;
    PurePursuitDriver pursuit_;
    std::unique_ptr<Driver> onPurpose_;  // the attempt that leaves the road when asked
    std::deque<Seen> seen_;
    float progress_ = 0.f;
    double nextDecision_ = 0.0;
    float wantedWheel_ = 0.f;  // degrees, as the wheel would show it
    float speedRatio_ = 1.f;
    float leverAtMost_ = 1.f;  // this attempt's
    bool wheelDown_ = false;
    double regripAt_ = 0.0;
    int wheelFrames_ = 0;
    float fingerAngle_ = 90.f;  // degrees on the circle, counter-clockwise from the right
    float gripAngle_ = 90.f;
    float asked_ = 0.f;     // the wheel angle once every move made so far shows
    float lastTurn_ = 0.f;  // the last frame's move, not shown yet
    LeverFinger lever_;
};

}  // namespace

std::unique_ptr<ScreenHandler> MakeHumanDrivingHandler(const HumanLimits& limits) {
    return std::make_unique<HumanDrivingHandler>(limits);
}

}  // namespace Zorvan::Content
