/*
 * Turns a won level into a steady braking of the car. The level-end event fixes the deceleration
 * from the speed at that moment, and each physics step then applies it until a revive, a new start
 * or a lost level clears braking_.
 */
#include "game/vehicle/win_brake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"

namespace Zorvan {

namespace {
constexpr float kSpinCalming = 4.f;  // share of the angular velocity taken off per second
}

void WinBrake::OnCreate() {
    levelEnd_ = GameManager::onLevelEnd.Subscribe([this](bool won) {
        braking_ = won;
        const engine::Rigidbody* rb = m_rb.get();
        if (!won || rb == nullptr) {
            return;
        }
        const engine::Vec3 v = rb->velocity();
        const float speedSq = v.x * v.x + v.z * v.z;
        // From v² = 2ad: 20 m/s over 4 m gives 400 / 8 = 50 m/s². The 0.5 m floor keeps a zero
        // distance from dividing by zero.
        deceleration_ = speedSq / (2.f * std::max(m_stopDistance, 0.5f));
    });
    revive_ = GameManager::onRevive.Subscribe([this] { braking_ = false; });
    start_ = GameManager::onLevelStart.Subscribe([this] { braking_ = false; });
}

void WinBrake::OnDestroy() {
    levelEnd_.Reset();
    revive_.Reset();
    start_.Reset();
}

void WinBrake::OnPhysicsStep() {
    engine::Rigidbody* rb = m_rb.get();
    const GameManager* game = GameManager::Instance();
    if (!braking_ || rb == nullptr || rb->isKinematic() ||
        (game != nullptr && game->gameState() == GameManager::GameState::InGame)) {
        return;
    }
    const float dt = time().fixedDeltaTime;
    const engine::Vec3 v = rb->velocity();
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    const float slower = std::max(0.f, speed - deceleration_ * dt);
    // One factor for x and z keeps the heading; v.y stays untouched, so falling goes on.
    const float k = speed > 1e-4f ? slower / speed : 0.f;
    rb->SetVelocity(engine::Vec3(v.x * k, v.y, v.z * k));
    // A 0.02 s step keeps 92% of the spin; the clamp stops steps over 0.25 s from reversing it.
    rb->SetAngularVelocity(rb->angularVelocity() * std::max(0.f, 1.f - kSpinCalming * dt));
}

}  // namespace Zorvan
