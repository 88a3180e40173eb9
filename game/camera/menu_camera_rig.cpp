/*
 * Writes the framing of the current level's car into a virtual camera, once at start and again on
 * each level-loaded event.
 */
#include "game/camera/menu_camera_rig.h"

#include "engine/core/object.h"
#include "engine/vcam/virtual_camera.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan {

void MenuCameraRig::OnCreate() {
    m_levelLoaded = GameManager::onLevelLoaded.Subscribe([this] { Aim(); });
}

void MenuCameraRig::Aim() {
    engine::VirtualCamera* camera = m_camera.get();
    const GameManager* game = GameManager::Instance();
    const Level* level = game != nullptr ? game->level() : nullptr;
    PlayerController* car = level != nullptr ? level->player() : nullptr;
    // Start can come before a level exists; the shot then stays untouched until the event calls
    // again.
    if (camera == nullptr || car == nullptr) {
        return;
    }
    camera->followSpace = engine::FollowSpace::TargetYaw;
    camera->followOffset = m_followOffset;
    camera->lookAtOffset = m_lookAtOffset;
    camera->SetFollow(&car->object());
    camera->SetLookAt(&car->object());
    // Last, so the snap sees this car's targets and offsets.
    camera->SnapToTargets();
}

}  // namespace Zorvan
