// The autopilot: plays levels in order through the game manager, without screens, and
// records how each run ended.
//
//   auto& pilot = StartAutopilot(world, {.firstLevel = 0, .levelCount = 3});
//   while (!pilot.done()) world.RunFrame(1.f / 60.f);
//   nlohmann::ordered_json levels = LevelRunsToJson(pilot.runs());
//
// For each level it has the game manager load it (LoadLevelWithIndex), starts it with
// GameManager::StartGame and, every frame while the game is InGame, writes the car's
// steering ratio and target speed from its driver. A run ends with the level's end
// event, or after `timeoutSeconds` of game time; a level that does not load within
// kLoadTimeoutSeconds stops the autopilot with failure() set. The result says how it ended: "finish",
// "failVolume" (with the volume's kind, "fall" or "hazard"), "gameOverTimer" (the car was
// off its wheels too long), "stuck" (wedged against a rail) or "timeout"; and the run's time, the coins and
// keys the level counted (read a moment after the end so that pick-ups just before it count) and the tightest
// margin to the road's edge.
//
// Runs use only game time, so the same content and seed give the same results.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/autopilot/driver.h"
#include "content/autopilot/hud_reading.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace Zorvan {
class PlayerController;
}

namespace Zorvan::Content {

// Where the car was at one frame of a run, for plots of the path it drove.
struct PathSample {
    engine::Vec3 position{0.f};
    float speed = 0.f;      // m/s along the car's forward
    bool airborne = false;  // no wheel on the ground
    bool sliding = false;   // steering hard enough at speed to drift (the tyres lose grip)
};

struct LevelRun {
    std::int32_t index = 0;
    std::string file;
    bool won = false;
    std::string end;     // finish, failVolume, gameOverTimer, stuck, timeout
    std::string volume;  // failVolume: fall or hazard
    double time = 0.0;   // game seconds from the start to the end
    std::int32_t coins = 0;
    std::int32_t keys = 0;
    // Played through the screens: the coins credited after the level (the win's collect
    // and whatever followed it before home), and the screens seen from the level's start
    // to the return home, by class.
    bool throughScreens = false;
    std::int32_t attempts = 1;    // the tries at this level so far, this one included
    std::optional<HudShown> hud;  // what the HUD showed at the level's end
    std::int64_t paid = 0;
    std::vector<std::string> screens;
    // The closest the car's centre came to the edge of the road while on a deck (metres;
    // negative: beyond it).
    float margin = 0.f;
    std::vector<PathSample> path;  // only with AutopilotOptions::recordPath
};

// Pick-ups count 0.15 s of real time after they are touched: a run reads the level's
// counts this long after its end.
inline constexpr float kCountSettleSeconds = 0.5f;

// Run times are reported to the millisecond.
inline double RoundedSeconds(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// How a level ended: "finish", "failVolume" (with the volume's kind), "gameOverTimer" or "stuck".
struct LevelEnding {
    std::string end;
    std::string volume;
};
// Read at the level's end event: `endTime` is the fixed time of that physics step.
LevelEnding DescribeLevelEnd(bool isWin, double endTime);

// What a driver sees of the current level's car and centreline; empty without a level
// or a car. `progress` (metres along the centreline) is updated from the car's place.
std::optional<DriveInput> ReadDriveInput(float& progress, float dt);

// Where the current level's car is against its road, read once a frame.
struct RoadSample {
    PlayerController* player = nullptr;
    engine::Vec3 position{0.f};
    bool onDeck = false;       // over a road or bridge piece
    bool airborne = false;     // no ground under the car
    float edgeDistance = 0.f;  // metres from the car's centre to the nearer road edge
};
// `progress` (metres along the centreline) is updated from the car's place.
std::optional<RoadSample> SampleRoad(engine::World& world, float& progress);

// The closest the car's centre came to the road's edge while on a deck, over a level.
class RoadMargin {
  public:
    void Reset();  // at a level's start
    std::optional<RoadSample> Sample(engine::World& world);
    float margin() const;  // 0 when nothing was sampled

  private:
    float progress_ = 0.f;
    float closest_ = 0.f;
};

struct AutopilotOptions {
    std::int32_t firstLevel = 0;
    std::int32_t levelCount = 1;
    float timeoutSeconds = 180.f;
    // False: only load firstLevel and leave it waiting in the menu (no runs).
    bool drive = true;
    // Keep every frame's PathSample in the run.
    bool recordPath = false;
    // Makes the driver of each level; the pure-pursuit driver when empty.
    std::function<std::unique_ptr<Driver>()> makeDriver;
};

class Autopilot : public engine::Component {
  public:
    AutopilotOptions options;

    // A level is loaded within this many seconds (unscaled), or the autopilot gives up.
    static constexpr double kLoadTimeoutSeconds = 10.0;

    bool done() const { return done_; }
    // Whether a level was started at all; a run that started none played nothing.
    bool startedAny() const { return startedAny_; }
    // Why the autopilot stopped before its last level ("" when it did not).
    const std::string& failure() const { return failure_; }
    const std::vector<LevelRun>& runs() const { return runs_; }
    bool allWon() const;

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    engine::Routine PlayCR();
    void OnLevelEnd(bool isWin);
    void Record();
    bool WaitedTooLong() const;
    void GiveUp(const std::string& reason);

    std::unique_ptr<Driver> driver_;
    std::vector<LevelRun> runs_;
    bool done_ = false;
    bool startedAny_ = false;
    std::string failure_;
    double waitStart_ = 0.0;
    bool ended_ = false;
    bool loaded_ = false;
    bool won_ = false;
    double startTime_ = 0.0;
    double endTime_ = 0.0;
    std::string end_;
    std::string volume_;
    float progress_ = 0.f;
    RoadMargin margin_;
    std::vector<PathSample> path_;
};

// Makes a game manager in the active scene if it has none, and the autopilot beside it.
Autopilot& StartAutopilot(engine::World& world, AutopilotOptions options);

nlohmann::ordered_json LevelRunsToJson(const std::vector<LevelRun>& runs);

}  // namespace Zorvan::Content
