/*
 * Ends the run as won or failed when the player's body enters the volume, after checking that a
 * run is still on.
 */
#include "game/level/level_end_trigger.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan {

void LevelEndTrigger::OnTriggerEnter(engine::Collider& other) {
    GameManager* manager = GameManager::Instance();
    // InGame alone is not enough; nothing ends either once levelLeft() is true.
    if (manager == nullptr || manager->gameState() != GameManager::GameState::InGame ||
        manager->levelLeft()) {
        return;
    }
    // The tag is read from the rigidbody's object, so the entering collider itself needs no
    // "Player" tag.
    engine::Rigidbody* body = other.attachedRigidbody();
    if (body == nullptr || !body->object().CompareTag("Player")) {
        return;
    }
    if (m_triggerWin) {
        manager->LevelWon();
        return;
    }
    manager->LevelFailed();
    // After the failure, so the driving step has already let go of the car.
    if (m_blast && manager->level() != nullptr && manager->level()->player() != nullptr) {
        manager->level()->player()->Blast();
    }
}

}  // namespace Zorvan
