/*
 * Looks up the layer mask once at start, then stores touch 0's position each frame; without a
 * touch the last position stays.
 */
#include "game/input/touch_manager.h"

#include "engine/input/input.h"

namespace Zorvan::InputControllers {

void TouchManager::OnStart() {
    m_backgroundMask = engine::LayerMask::Of(engine::LayerMask::NameToLayer("Background"));
}

void TouchManager::OnFrame() {
    const engine::Input& input = world().Get<engine::Input>();
    if (input.touchCount() > 0) {
        lastTouchPosition_ = input.GetTouch(0).position;
    }
}

}  // namespace Zorvan::InputControllers
