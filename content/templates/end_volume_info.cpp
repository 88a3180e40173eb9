/*
 * Notes the physics time when the player's body enters an end volume during play, and gives each
 * kind of volume a lower-case name.
 */
#include "content/templates/end_volume_info.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"

namespace Zorvan::Content {

void EndVolumeInfo::OnTriggerEnter(engine::Collider& other) {
    const GameManager* manager = GameManager::Instance();
    const engine::Rigidbody* body = other.attachedRigidbody();
    if (manager != nullptr && manager->gameState() == GameManager::GameState::InGame && body != nullptr &&
        body->object().CompareTag("Player")) {
        // A later entry overwrites this, and one made after the state has left InGame leaves it
        // untouched.
        enteredAt_ = world().time().fixedTime;
    }
}

const char* EndVolumeKindName(EndVolumeKind kind) {
    switch (kind) {
        case EndVolumeKind::Finish:
            return "finish";
        case EndVolumeKind::Fall:
            return "fall";
        case EndVolumeKind::Hazard:
            return "hazard";
    }
    // Reached only by a value outside the enum.
    return "finish";
}

}  // namespace Zorvan::Content
