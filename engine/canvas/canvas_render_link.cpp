/*
 * Drives the canvas pass from the render system's gather event and keeps the overlay bridge tied
 * to the current device. Each gather checks for a device change, builds the draw list and then
 * submits it, in that order, since Submit reads the list stored in the canvas system.
 */
#include "engine/canvas/canvas_render_link.h"

#include "engine/canvas/canvas_overlay_bridge.h"
#include "engine/canvas/canvas_system.h"
#include "engine/render/render_system.h"

namespace engine {

CanvasRenderLink::CanvasRenderLink(World& world)
    : canvas_(world.Get<CanvasSystem>()), render_(world.Get<RenderSystem>()) {
    canvas_.buildDrawListEachFrame = false;
    gather_ = render_.onGather.Subscribe([this](RenderFrame& frame) {
        if (render_.device() != device_) {
            // The old device was detached, and may be destroyed already.
            if (bridge_) {
                bridge_->Abandon();
            }
            bridge_.reset();
            device_ = render_.device();
        }
        if (device_ == nullptr) {
            return;
        }
        if (!bridge_) {
            bridge_ = std::make_unique<CanvasOverlayBridge>(*device_);
        }
        canvas_.BuildFrameDrawList();
        bridge_->Submit(canvas_, frame.overlay);
    });
}

CanvasRenderLink::~CanvasRenderLink() {
    // The device may have changed since the last gather; abandoning first keeps the bridge's
    // destructor from calling into the old one.
    if (bridge_ && render_.device() != device_) {
        bridge_->Abandon();
    }
    canvas_.buildDrawListEachFrame = true;
}

}  // namespace engine
