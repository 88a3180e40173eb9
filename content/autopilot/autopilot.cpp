/*
 * Plays levels without a person at the controls and records how each run went. StartAutopilot
 * makes the component, whose PlayCR routine loads a level, resets the state of the run, starts the
 * game and waits for OnLevelEnd or the timeout. Meanwhile OnFrame turns ReadDriveInput's readings
 * into commands for the player, and Record keeps the path and the closest approach to the road's
 * edge. The distance along the course line is carried from frame to frame as the start of the next
 * search, once for driving and once for the margin. Finished runs gather in runs_, the form
 * LevelRunsToJson writes out.
 */
#include "content/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/application_manager.h"
#include "content/levels/course_info.h"
#include "content/templates/end_volume_info.h"
#include "content/templates/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::Content {

namespace {

// How far along the road the car may have moved since the last frame's match.
constexpr float kProgressWindow = 30.f;

}  // namespace

// Uses unscaled time, so slowed or halted game time can't stretch a wait. waitStart_ must be set
// before each wait, and as a timeout merely ends the wait, the caller has to check what it was
// waiting for.
bool Autopilot::WaitedTooLong() const {
    return time().unscaledTime - waitStart_ >= kLoadTimeoutSeconds;
}

// Only records and logs the reason; the caller must leave its loop itself. A non-empty failure_
// also makes allWon false, even if each finished run was won.
void Autopilot::GiveUp(const std::string& reason) {
    failure_ = reason;
    engine::Log::Error("Autopilot - stopped: " + reason);
}

// False when no run was finished. The run in progress is not in runs_ yet, so the answer is final
// only once PlayCR has ended.
bool Autopilot::allWon() const {
    for (const LevelRun& run : runs_) {
        if (!run.won) {
            return false;
        }
    }
    return !runs_.empty() && failure_.empty();
}

void Autopilot::OnStart() {
    GameManager::onLevelEnd.Add(this, &Autopilot::OnLevelEnd);
    StartRoutine(PlayCR());
}

void Autopilot::OnDestroy() {
    // onLevelEnd belongs to the class and not to one manager, so it can outlive this component and
    // must not keep its handler.
    GameManager::onLevelEnd.Remove(this, &Autopilot::OnLevelEnd);
}

// The first end of a run counts and later ones are ignored until PlayCR clears ended_ for the next
// level.
void Autopilot::OnLevelEnd(bool isWin) {
    if (ended_) {
        return;
    }
    ended_ = true;
    endTime_ = time().fixedTime;
    won_ = isWin;
    const LevelEnding ending = DescribeLevelEnd(isWin, endTime_);
    end_ = ending.end;
    volume_ = ending.volume;
}

// Both ends are inclusive: at 40, the joint of pieces 0 to 40 and 40 to 80, either one matches. A
// distance covered only by other kinds of piece is not on deck.
static bool OnDeck(const LevelDesc& level, float at) {
    for (const PieceDesc& p : level.pieces) {
        if ((p.kind == PieceKind::Road || p.kind == PieceKind::Bridge) && at >= p.from && at <= p.to) {
            return true;
        }
    }
    return false;
}

// `progress` is both input and output: the last match goes in and the new one comes out. It is
// left untouched when there is no player or course.
std::optional<RoadSample> SampleRoad(engine::World& world, float& progress) {
    GameManager* manager = GameManager::Instance();
    Level* level = manager != nullptr ? manager->level() : nullptr;
    PlayerController* player = level != nullptr ? level->player() : nullptr;
    const CourseInfo* course = level != nullptr ? level->object().GetComponent<CourseInfo>() : nullptr;
    if (player == nullptr || course == nullptr) {
        return std::nullopt;
    }
    RoadSample sample;
    sample.player = player;
    sample.position = player->transform().position();
    const float at = course->line->ClosestDistance(sample.position, progress, kProgressWindow);
    progress = at;
    const PathFrame f = course->line->FrameAt(at);
    // Probed here rather than read from the car, whose own probes rest outside InGame.
    constexpr float kGroundProbe = 1.3f;
    // The ray starts 0.3 above the car's position and is 1.3 long, so it reaches 1.0 below it. The
    // raised start still finds the road when the position lies slightly under the surface.
    sample.airborne =
        !world.Get<engine::PhysicsWorld>()
             .Raycast(sample.position + engine::Vec3(0.f, 0.3f, 0.f), engine::Vec3(0.f, -1.f, 0.f),
                      kGroundProbe, engine::LayerMask(Layers::kWheelMask), engine::QueryTriggers::Ignore)
             .has_value();
    sample.onDeck = OnDeck(*course->desc, at);
    // Half the width less the sideways offset from the centre line. On a road 8 wide, an offset of
    // 3 gives 1, and an offset of 5 gives -1, past the edge.
    sample.edgeDistance = f.width * 0.5f - std::abs(glm::dot(sample.position - f.position, f.right));
    return sample;
}

// Call it once the level is loaded: progress has to start at the car's place on the course,
// because each search looks only near the last match. The largest float marks that nothing has
// been measured.
void RoadMargin::Reset() {
    GameManager* manager = GameManager::Instance();
    const CourseInfo* course = manager != nullptr && manager->level() != nullptr
                                   ? manager->level()->object().GetComponent<CourseInfo>()
                                   : nullptr;
    progress_ = course != nullptr ? course->desc->car.at : 0.f;
    closest_ = std::numeric_limits<float>::max();
}

std::optional<RoadSample> RoadMargin::Sample(engine::World& world) {
    std::optional<RoadSample> sample = SampleRoad(world, progress_);
    // Samples in the air or off the deck don't count, so a jump that drifts sideways leaves the
    // margin as it was.
    if (sample && sample->onDeck && !sample->airborne) {
        closest_ = std::min(closest_, sample->edgeDistance);
    }
    return sample;
}

// Gives 0 when no sample counted, so 0 can mean either the very edge or no measurement.
float RoadMargin::margin() const {
    return closest_ == std::numeric_limits<float>::max() ? 0.f : closest_;
}

void Autopilot::Record() {
    // Sampled before recordPath is looked at, because the margin is wanted even when no path is
    // kept.
    const std::optional<RoadSample> sample = margin_.Sample(world());
    if (!sample || !options.recordPath) {
        return;
    }
    PlayerController* player = sample->player;
    const GameSettings& s = ApplicationManager::config().game;
    const float speed = player->currentSpeed();
    // Needs both a sharp turn and enough speed. With maxSpeed 20 and speedForDrifting 0.5, the car
    // has to do at least 10, forwards or backwards.
    const bool sliding = std::abs(player->turnRatio) >= s.turnRatioForDrifting &&
                         std::abs(speed) >= s.maxSpeed * s.speedForDrifting;
    engine::Rigidbody* body = player->m_rb.get();
    const float moving = body != nullptr ? glm::length(body->velocity()) : speed;
    path_.push_back({sample->position, moving, sample->airborne, sliding});
}

// driver_ exists only while a run is on, so it doubles as the switch for this method. Recording
// goes on through InFinisher, but steering stops when InGame ends.
void Autopilot::OnFrame() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || !driver_) {
        return;
    }
    const GameManager::GameState state = manager->gameState();
    if (state == GameManager::GameState::InGame || state == GameManager::GameState::InFinisher) {
        Record();
    }
    if (state != GameManager::GameState::InGame) {
        return;
    }
    Level* level = manager->level();
    PlayerController* player = level != nullptr ? level->player() : nullptr;
    std::optional<DriveInput> in = ReadDriveInput(progress_, time().deltaTime());
    if (player == nullptr || !in) {
        return;
    }
    const DriveCommand command = driver_->Drive(*in);
    player->turnRatio = command.turnRatio;
    player->SetTargetSpeedRatio(command.speedRatio);
}

LevelEnding DescribeLevelEnd(bool isWin, double endTime) {
    if (isWin) {
        return {"finish", ""};
    }
    // The volume that ended the run recorded the car's entry in this very physics step.
    LevelEnding ending{"gameOverTimer", ""};
    GameManager* manager = GameManager::Instance();
    // Tested before the volumes, so being stuck wins over a volume entered in the same step. With
    // neither, the loss is put down to the timer.
    if (manager != nullptr && manager->failReason() == PlayerController::kStuckReason) {
        return {"stuck", ""};
    }
    if (manager != nullptr && manager->level() != nullptr) {
        for (EndVolumeInfo* v : manager->level()->object().GetComponentsInChildren<EndVolumeInfo>(true)) {
            // Exact equality is meant: both times are readings of one physics step, not results of
            // separate sums. If several volumes match, the last one is reported.
            if (v->enteredAt() == endTime) {
                ending = {"failVolume", EndVolumeKindName(v->kind)};
            }
        }
    }
    return ending;
}

// `line` and `ends` point into the level's CourseInfo, so the result is for use within the frame
// and must not be kept across a level load.
std::optional<DriveInput> ReadDriveInput(float& progress, float dt) {
    GameManager* manager = GameManager::Instance();
    Level* level = manager != nullptr ? manager->level() : nullptr;
    PlayerController* player = level != nullptr ? level->player() : nullptr;
    const CourseInfo* course = level != nullptr ? level->object().GetComponent<CourseInfo>() : nullptr;
    if (player == nullptr || course == nullptr) {
        return std::nullopt;
    }
    const engine::Transform& car = player->transform();
    DriveInput in;
    in.line = course->line.get();
    in.position = car.position();
    in.forward = car.forward();
    in.right = car.right();
    in.speed = player->currentSpeed();
    progress = course->line->ClosestDistance(in.position, progress, kProgressWindow);
    in.progress = progress;
    in.maxTurnAngle = ApplicationManager::config().game.maxTurnAngle;
    in.dt = dt;
    in.ends = &course->desc->ends;
    return in;
}

// The predicates awaited below capture nothing but `this`: g++ 12 may destroy a
// co_await operand's temporaries twice, which a captured reference would not survive.
engine::Routine Autopilot::PlayCR() {
    // Other code runs during each co_await and may replace or destroy the manager or its level.
    // That is why both are fetched and tested again after a wait instead of being kept.
    waitStart_ = time().unscaledTime;
    co_await engine::Until([this] { return GameManager::Instance() != nullptr || WaitedTooLong(); });
    const auto& levels = ApplicationManager::assets().gameLevels;
    if (!levels.empty()) {
        // The manager loads a level of its own accord when it starts; let that finish
        // first (it may also fail: the levels below are then loaded by index).
        waitStart_ = time().unscaledTime;
        co_await engine::Until([this] {
            const GameManager* m = GameManager::Instance();
            return m == nullptr || !m->inLoading() || WaitedTooLong();
        });
    }
    GameManager* manager = GameManager::Instance();
    // Without driving, the first level is at most loaded here, without waiting for it; the loop
    // below is then skipped.
    if (!options.drive && !levels.empty() && manager != nullptr &&
        manager->currentLevelIndex() != options.firstLevel) {
        manager->LoadLevelWithIndex(options.firstLevel);
    }
    for (std::int32_t i = 0; options.drive && i < options.levelCount && !levels.empty(); ++i) {
        manager = GameManager::Instance();
        if (manager == nullptr) {
            GiveUp("the game manager is gone");
            break;
        }
        const std::int32_t index = options.firstLevel + i;
        // A level the manager has already loaded under this index is used as it is.
        if (manager->currentLevelIndex() != index || manager->level() == nullptr) {
            manager->LoadLevelWithIndex(index);
            waitStart_ = time().unscaledTime;
            co_await engine::Until([this] {
                const GameManager* m = GameManager::Instance();
                return m == nullptr || !m->inLoading() || WaitedTooLong();
            });
        }
        manager = GameManager::Instance();
        // Covers a failed load as well as a wait that ran out with the manager still loading.
        if (manager == nullptr || manager->level() == nullptr || manager->inLoading()) {
            GiveUp("the level " + std::to_string(index) + " did not load");
            break;
        }
        // The level has run its start: the start camera is live and the car waits.
        co_await engine::NextFrame();
        manager = GameManager::Instance();
        if (manager == nullptr || manager->level() == nullptr) {
            break;
        }

        const CourseInfo* course = manager->level()->object().GetComponent<CourseInfo>();
        LevelRun run;
        run.index = index;
        run.file = course != nullptr ? course->desc->file : manager->level()->object().name();
        progress_ = course != nullptr ? course->desc->car.at : 0.f;
        margin_.Reset();
        // Each level gets a new driver, so nothing a driver remembers passes from one run to the
        // next.
        driver_ = options.makeDriver ? options.makeDriver() : std::make_unique<PurePursuitDriver>();
        // This and the resets around it come before StartGame: OnLevelEnd ignores an end while
        // ended_ is true, and OnFrame adds to path_ as soon as the game is running.
        ended_ = false;
        path_.clear();
        startTime_ = time().fixedTime;
        manager->StartGame();
        startedAny_ = true;

        co_await engine::Until(
            [this] { return ended_ || time().fixedTime - startTime_ >= options.timeoutSeconds; });
        manager = GameManager::Instance();
        if (manager == nullptr) {
            break;
        }
        // Tested ahead of the timeout, so an end that arrives in the same frame as the time limit
        // still counts.
        if (ended_) {
            run.won = won_;
            run.end = end_;
            run.volume = volume_;
            run.time = RoundedSeconds(endTime_ - startTime_);
        } else {
            run.end = "timeout";
            run.time = RoundedSeconds(options.timeoutSeconds);
            // The run's result is already filled in and won_ is not read again for it, so an end
            // raised by this change can't alter the timeout.
            manager->SetGameState(GameManager::GameState::EndGame);
        }
        // Stops OnFrame from steering and recording, so the pause below adds nothing to the path
        // or the margin.
        driver_.reset();
        co_await engine::Wait(kCountSettleSeconds);
        manager = GameManager::Instance();
        if (manager != nullptr && manager->level() != nullptr) {
            run.coins = manager->level()->softCurrencyCollected;
            run.keys = manager->level()->keyCollected;
        }
        run.margin = margin_.margin();
        run.path = std::move(path_);
        // A moved-from vector has no promised contents, so it is emptied explicitly.
        path_.clear();
        runs_.push_back(run);
    }
    done_ = true;
}

Autopilot& StartAutopilot(engine::World& world, AutopilotOptions options) {
    if (world.FindObjectOfType<GameManager>() == nullptr) {
        world.CreateObject("GameManager").AddComponent<GameManager>();
    }
    auto& pilot = world.CreateObject("Autopilot").AddComponent<Autopilot>();
    // Set after AddComponent has returned, so code that runs during that call can't rely on the
    // options.
    pilot.options = std::move(options);
    return pilot;
}

// Keys keep the order in which they are added. `volume` appears only when one ended the run, and
// the attempt, payment and screen entries only for runs through the screens.
nlohmann::ordered_json LevelRunsToJson(const std::vector<LevelRun>& runs) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const LevelRun& run : runs) {
        nlohmann::ordered_json r;
        r["index"] = run.index;
        r["file"] = run.file;
        r["won"] = run.won;
        r["end"] = run.end;
        if (!run.volume.empty()) {
            r["volume"] = run.volume;
        }
        r["time"] = run.time;
        r["coins"] = run.coins;
        r["keys"] = run.keys;
        if (run.throughScreens) {
            r["attempts"] = run.attempts;
            if (run.hud) {
                r["hud"] = {
                    {"coins", run.hud->coins},
                    {"progress", std::round(static_cast<double>(run.hud->progress) * 1000.0) / 1000.0},
                    {"playerScore", run.hud->playerScore},
                    {"rivalScore", run.hud->rivalScore}};
            }
            r["paid"] = run.paid;
            r["screens"] = run.screens;
        }
        // Rounded to two places, 1.2345 becoming 1.23. Widening to double first matters, as a
        // float rounded to 1.23 would show stray digits once stored as a double.
        r["margin"] = std::round(static_cast<double>(run.margin) * 100.0) / 100.0;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace Zorvan::Content
