/*
 * Checks each late frame whether the camera brain has settled on the referenced view, and switches
 * the child renderers only when that answer changes; shown_ holds the last answer applied.
 */
#include "game/camera/dashboard_view.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/vcam/camera_brain.h"
#include "game/view/model_renderer.h"

namespace Zorvan {

bool DashboardView::Wanted() const {
    const engine::VirtualCamera* view = m_viewCamera.get();
    const engine::CameraComponent* main = engine::CameraComponent::main(world());
    const engine::CameraBrain* brain =
        main != nullptr ? main->object().GetComponent<engine::CameraBrain>() : nullptr;
    return view != nullptr && brain != nullptr && brain->liveCamera() == view && !brain->isBlending();
}

void DashboardView::OnLateFrame() {
    const bool wanted = Wanted();
    if (wanted != shown_) {
        Apply(wanted);
    }
}

// OnStart calls this without comparing, because shown_ starts true whatever state the renderers
// are really in.
void DashboardView::Apply(bool shown) {
    shown_ = shown;
    for (ModelRenderer* model : object().GetComponentsInChildren<ModelRenderer>(true)) {
        model->SetEnabled(shown);
    }
}

}  // namespace Zorvan
