// CanvasOverlayBridge: hands the canvas draw list to the renderer.
//
//   CanvasOverlayBridge bridge(device);        // one per device, kept for the run
//   Subscription s = world.Get<CanvasSystem>().onDrawList.Subscribe([&](const CanvasDrawList&) {
//       bridge.Submit(world.Get<CanvasSystem>(), frame.overlay);
//   });
//   renderer.Render(frame, backBufferSize);
//
// Submit uploads what changed in the sprite atlas and the glyph pages (RGBA8 and R8
// textures, uploaded row for row so v = 0 stays the bitmap's first row), then appends
// one OverlayQuad per canvas quad: positions and colours as they are, glyph pages
// marked alphaMask, clip rectangles rounded outwards to whole pixels. The bridge owns
// the textures it made and destroys them with itself; the device must outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/canvas/draw_list.h"
#include "engine/render/fwd.h"
#include "engine/render/handle.h"

namespace engine {

class Device;
struct OverlayQuad;

class CanvasOverlayBridge {
  public:
    explicit CanvasOverlayBridge(Device& device);
    ~CanvasOverlayBridge();
    CanvasOverlayBridge(const CanvasOverlayBridge&) = delete;
    CanvasOverlayBridge& operator=(const CanvasOverlayBridge&) = delete;

    // Upload, then Append of the system's current draw list.
    void Submit(const CanvasSystem& system, std::vector<OverlayQuad>& overlay);
    // Creates or refreshes the atlas textures that changed since the last call.
    void Upload(const CanvasSystem& system);
    // Appends the list's quads; textures not uploaded yet draw as plain colour.
    void Append(const CanvasDrawList& list, std::vector<OverlayQuad>& overlay) const;

    // Forgets the textures without touching the device (it is gone, taking them along).
    void Abandon();

    TextureHandle spriteTexture() const { return sprites_.handle; }
    TextureHandle glyphTexture(std::size_t page) const;

  private:
    struct Uploaded {
        TextureHandle handle;
        std::uint64_t revision = 0;
    };
    void Sync(Uploaded& slot, const CanvasTextureSource& source);
    TextureHandle Resolve(const CanvasTexture& texture) const;

    Device& device_;
    Uploaded sprites_;
    std::vector<Uploaded> glyphPages_;
};

}  // namespace engine
