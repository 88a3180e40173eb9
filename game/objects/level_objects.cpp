/*
 * Reacts to the player's car and sets up level props on creation. The trigger and collision
 * callbacks share one tag test on the rigid body behind a collider, then launch the car, drop a
 * bridge or start a looping light routine. The other methods switch limbs between two physics
 * states and swap a placeholder mesh for a random template. Latches keep the launch and the light
 * from starting twice.
 */
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/objects/bridge.h"
#include "game/objects/car_police.h"
#include "game/objects/jump_zone.h"
#include "game/objects/ragdoll.h"
#include "game/objects/random_mesh_swapper.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan {

namespace {

// The tag is read from the rigid body, not the collider, so an untagged collider attached to the
// car's body still counts and a collider without a body does not.
bool IsPlayerBody(const engine::Collider& collider) {
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr && body->object().CompareTag("Player");
}

}  // namespace

// ---- jump zone --------------------------------------------------------------------------

void JumpZone::OnTriggerEnter(engine::Collider& other) {
    if (isUsed || !IsPlayerBody(other)) {
        return;
    }
    // Set before the lookups, so a second collider of the same car cannot launch it again. The
    // zone is spent even when there is no level or player.
    isUsed = true;
    GameManager* manager = GameManager::Instance();
    Level* level = manager != nullptr ? manager->level() : nullptr;
    if (level != nullptr && level->player() != nullptr) {
        level->player()->Blast(m_blastValue, m_blastPosition, m_blastRange, m_angularDrag,
                               m_blastTorqueValue);
    }
}

// ---- bridge -----------------------------------------------------------------------------

void Bridge::OnCreate() {
    if (!m_isBreakable) {
        if (engine::Collider* trigger = m_trigger.get()) {
            // OnTriggerEnter does not test m_isBreakable itself; an unbreakable bridge stays up
            // because its trigger is off.
            trigger->SetEnabled(false);
        }
    }
}

void Bridge::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerBody(other)) {
        return;
    }
    // No once-only flag: a later entry repeats changes that are already made.
    if (engine::Object* deck = m_collidersGO.get()) {
        deck->SetActive(false);
    }
    for (const auto& piece : m_rbArray) {
        if (engine::Rigidbody* body = piece.get()) {
            body->SetKinematic(false);
        }
    }
}

// ---- police car -------------------------------------------------------------------------

void CarPolice::OnCollisionEnter(const engine::Collision& collision) {
    if (m_isLightOn || collision.collider == nullptr || !IsPlayerBody(*collision.collider)) {
        return;
    }
    // Set before the routine starts, so later contacts return above and a second endless loop
    // never competes for the same light.
    m_isLightOn = true;
    StartRoutine(LightCR());
}

engine::Routine CarPolice::LightCR() {
    if (m_lightArray.empty() || !m_lightArray.front()) {
        co_return;
    }
    engine::Ref<LightSource> light = m_lightArray.front();
    auto fadeTo = [this, light](float intensity) {
        engine::Tween::To(
            world(), [light] { return light->intensity; }, [light](float v) { light->intensity = v; },
            intensity, m_flashDuration)
            .SetTarget(light->object());
    };
    // Swell, hold, fade, hold: a cycle of four flash durations with the defaults' 2 s.
    for (;;) {
        fadeTo(m_flashIntensity);
        co_await engine::Wait(m_flashDuration);
        fadeTo(0.f);
        co_await engine::Wait(m_flashDuration);
    }
}

// ---- ragdoll ----------------------------------------------------------------------------

void Ragdoll::SetRagdollState(bool enableRagdoll) {
    // An equal state touches nothing, so m_enabled has to match the state the limbs are really in.
    if (m_enabled == enableRagdoll) {
        return;
    }
    m_enabled = enableRagdoll;
    for (const auto& collider : m_ragdollCols) {
        if (engine::Collider* c = collider.get()) {
            c->SetEnabled(!enableRagdoll);
        }
    }
    for (const auto& body : m_ragdollRbs) {
        if (engine::Rigidbody* b = body.get()) {
            b->SetKinematic(enableRagdoll);
        }
    }
}

void Ragdoll::RagdollAnimatorSwitch(engine::Component& animator, bool enableRagdoll) {
    animator.SetEnabled(!enableRagdoll);
    SetRagdollState(enableRagdoll);
}

void Ragdoll::OnCreate() {
    // m_enabled starts true, so passing false really flips the limbs; otherwise they stay as the
    // template set them.
    if (!m_enabledByDefault) {
        SetRagdollState(false);
    }
}

// ---- random mesh swapper ----------------------------------------------------------------

void RandomMeshSwapper::OnCreate() {
    if (m_meshPrefabArray.empty()) {
        return;
    }
    // Relies on Range leaving out its upper bound: three templates must give 0, 1 or 2.
    const int index = world().random().Range(0, static_cast<int>(m_meshPrefabArray.size()));
    const engine::TemplateRef& picked = m_meshPrefabArray[static_cast<std::size_t>(index)];
    engine::Object* parent = &object();
    if (engine::Object* placeholder = m_currentMesh.get()) {
        // The parent has to be read while the placeholder still exists.
        parent = placeholder->parent();
        world().Destroy(*placeholder);
    }
    m_currentMesh = engine::Ref<engine::Object>(&world().Instantiate(*picked, parent));
}

}  // namespace Zorvan
