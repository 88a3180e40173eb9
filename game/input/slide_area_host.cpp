/*
 * Runs the area's Update with the frame time and raw axes, which turns stored drags into movement.
 */
#include "game/input/slide_area_host.h"

#include "engine/input/input.h"

namespace Zorvan::InputControllers {

void SlideAreaHost::OnFrame() {
    const engine::Input& input = world().Get<engine::Input>();
    area_.Update(time().deltaTime(), input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical"));
}

}  // namespace Zorvan::InputControllers
