#include "content/templates/finisher_template.h"

#include <algorithm>
#include <cmath>

#include "content/templates/layers.h"
#include "content/templates/piece_builder.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// The car counts as on the road while the road is this close under its centre.
constexpr float kGroundProbe = 1.3f;
// Sideways pull back to the centreline, per metre off it (1/s), and the turn rate per
// radian of heading error (1/s).
constexpr float kLateralGain = 1.5f;
constexpr float kHeadingGain = 4.f;
constexpr float kLookahead = 8.f;
constexpr float kProgressWindow = 30.f;
constexpr float kHintScale = 0.45f;

Vec3 Flat(Vec3 v) {
    v.y = 0.f;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.f);
}

PlayerController* CurrentPlayer() {
    GameManager* manager = GameManager::Instance();
    Level* level = manager != nullptr ? manager->level() : nullptr;
    return level != nullptr ? level->player() : nullptr;
}

bool InState(GameManager::GameState state) {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->gameState() == state;
}

}  // namespace

void FinisherGate::OnTriggerEnter(engine::Collider& other) {
    const engine::Rigidbody* body = other.attachedRigidbody();
    if (body == nullptr || !body->object().CompareTag("Player") || !InState(GameManager::GameState::InGame)) {
        return;
    }
    // The level switches the state and the camera; its finisher then takes the car.
    if (Level* level = GameManager::Instance()->level()) {
        level->StartFinisher();
        if (Finisher* finisher = level->finisher()) {
            finisher->StartFinisher();
        }
    }
}

void FinisherRun::StartFinisher() {
    running_ = true;
    elapsed_ = 0.f;
    boost_ = 0.f;
    progress_ = desc.at;
    if (engine::Object* hint = tapHint.get(); hint != nullptr && !tapped_) {
        hint->SetActive(true);
    }
}

void FinisherRun::OnFrame() {
    if (!running_) {
        return;
    }
    const engine::Input& input = world().Get<engine::Input>();
    bool tap = false;
    for (const engine::Touch& t : input.touches()) {
        tap = tap || t.phase == engine::TouchPhase::Began;
    }
    if (tap) {
        tapped_ = true;
        boost_ = desc.tapBoost;
    }
    if (engine::Object* hint = tapHint.get()) {
        if (tapped_ || !InState(GameManager::GameState::InFinisher)) {
            hint->SetActive(false);
        } else {
            // A slow pulse, so the hint reads as "press here".
            const float pulse = 1.f + 0.12f * std::sin(static_cast<float>(time().unscaledTime) * 7.f);
            hint->transform().SetLocalScale(Vec3(kHintScale * pulse));
        }
    }
}

void FinisherRun::OnPhysicsStep() {
    if (!running_ || !InState(GameManager::GameState::InFinisher) || !line) {
        return;
    }
    PlayerController* player = CurrentPlayer();
    engine::Rigidbody* body = player != nullptr ? player->m_rb.get() : nullptr;
    if (body == nullptr) {
        return;
    }
    const float step = time().fixedDeltaTime;
    elapsed_ += step;
    boost_ = std::max(0.f, boost_ - desc.tapBoost * step / kBoostSeconds);

    const engine::Transform& car = player->transform();
    const Vec3 position = car.position();
    progress_ = line->ClosestDistance(position, progress_, kProgressWindow);
    GameManager* manager = GameManager::Instance();
    if (progress_ >= finishAt) {
        running_ = false;
        manager->LevelWon();
        return;
    }
    if (position.y < failBelowY || elapsed_ > kStallSeconds) {
        running_ = false;
        manager->LevelFailed();
        return;
    }

    const PathFrame here = line->FrameAt(progress_);
    const PathFrame ahead = line->FrameAt(progress_ + kLookahead);
    const Vec3 wanted = Flat(ahead.position - position);
    const Vec3 heading = Flat(car.forward());
    if (glm::dot(wanted, wanted) > 0.f && glm::dot(heading, heading) > 0.f) {
        // Signed angle from the heading to the wanted direction, + to the right (yaw about +Y).
        const float angle =
            std::atan2(heading.z * wanted.x - heading.x * wanted.z, glm::dot(heading, wanted));
        Vec3 spin = body->angularVelocity();
        spin.y = angle * kHeadingGain;
        body->SetAngularVelocity(spin);
    }

    const auto ground = engine::LayerMask(Layers::kWheelMask);
    const bool onRoad = world()
                            .Get<engine::PhysicsWorld>()
                            .Raycast(position + Vec3(0.f, 0.3f, 0.f), Vec3(0.f, -1.f, 0.f), kGroundProbe,
                                     ground, engine::QueryTriggers::Ignore)
                            .has_value();
    if (!onRoad) {
        return;  // in the air: physics carries it
    }
    const float lateral = glm::dot(position - here.position, here.right);
    const float speed = desc.speed + boost_;
    // Like the car's own drive: along its nose, a quarter of the speed pressing it onto the road.
    const Vec3 velocity =
        (car.forward() - car.up() * 0.25f) * speed - Flat(here.right) * (lateral * kLateralGain);
    body->SetVelocity(velocity);
}

FinisherRun& BuildFinisher(engine::Object& root, engine::Object& finisherCamera,
                           std::shared_ptr<const Centerline> line, const FinisherDesc& desc, float finishAt,
                           float failBelowY) {
    engine::World& world = root.world();
    engine::Object& o = world.CreateObject("Finisher", &root);
    auto& run = o.AddComponent<FinisherRun>();
    run.desc = desc;
    run.finishAt = finishAt;
    run.failBelowY = failBelowY;

    const PathFrame f = line->FrameAt(desc.at);
    engine::Object& gate =
        AddStandingTrigger(root, "FinisherGate", f.position, f.Rotation(), {f.width + 2.f, 6.f, 2.f})
            .object();
    gate.AddComponent<FinisherGate>();
    // Boost stripes across the road where the finisher takes over.
    auto stripes = std::make_shared<ModelShape>();
    for (int i = 0; i < 3; ++i) {
        stripes->parts.push_back(Part(ShapeKind::Box, {f.width * 0.8f, 0.04f, 0.5f},
                                      {0.f, 0.03f, -1.5f + 1.1f * static_cast<float>(i)},
                                      Palette::kJumpArrow));
    }
    AddModel(gate, "Model", "finisher/stripes-" + std::to_string(static_cast<int>(f.width * 10.f)), stripes,
             "glow");

    // The tap hint: a fingertip pressing a ring, low in the finisher camera's view.
    engine::Object& hint = world.CreateObject("TapHint", &finisherCamera);
    // Small and low in the view, clear of the car it follows.
    hint.transform().SetLocalPosition({0.3f, -0.62f, 2.4f});
    hint.transform().SetLocalScale(Vec3(kHintScale));
    static const auto hintShape = [] {
        auto s = std::make_shared<ModelShape>();
        s->parts = {
            Part(ShapeKind::Cylinder, {0.5f, 0.03f, 0.5f}, Vec3(0.f), Palette::kJumpArrow, {90.f, 0.f, 0.f}),
            Part(ShapeKind::Cylinder, {0.36f, 0.04f, 0.36f}, Vec3(0.f, 0.f, -0.01f), Palette::kCarDark,
                 {90.f, 0.f, 0.f}),
            Part(ShapeKind::RoundedBox, {0.14f, 0.34f, 0.1f}, {0.05f, -0.12f, -0.05f}, Palette::kWall,
                 {0.f, 0.f, -15.f})};
        return s;
    }();
    AddModel(hint, "Model", "finisher/tapHint", hintShape, "glow");
    hint.SetActive(false);
    run.tapHint = &hint;
    run.line = std::move(line);
    return run;
}

}  // namespace Zorvan::Content
