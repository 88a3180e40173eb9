// CanvasRenderLink: draws the world's canvases through its RenderSystem.
//
//   world.Get<CanvasRenderLink>();   // once, after the RenderSystem has its device
//
// While it lives, every RenderSystem gather (FramePhase::Render) builds the canvas draw
// list and appends it to the frame's overlay through a CanvasOverlayBridge on the
// render system's device, so the UI is drawn over the cameras in the same frame. The
// CanvasSystem's own per-frame build is turned off meanwhile (the gather builds it). A
// device change (or none) drops the bridge; a new one is made on the next gather. The
// textures of a detached device are left to it: the render system gives no notice
// before a detach, and the device may be gone by the time the link notices. This lives in its own library
// (engine_canvas_render) so the canvas itself needs only the low-level renderer.
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace engine {

class CanvasOverlayBridge;
class CanvasSystem;
class Device;
class RenderSystem;

class CanvasRenderLink final : public WorldService {
  public:
    explicit CanvasRenderLink(World& world);
    ~CanvasRenderLink() override;

    CanvasOverlayBridge* bridge() const { return bridge_.get(); }

  private:
    CanvasSystem& canvas_;
    RenderSystem& render_;
    Device* device_ = nullptr;
    std::unique_ptr<CanvasOverlayBridge> bridge_;
    Subscription gather_;
};

}  // namespace engine
