/*
 * Turns a canvas draw list into overlay quads for the renderer, keeping device textures in step
 * with the system's sprite atlas and glyph pages. Upload passes each source bitmap through Sync,
 * which leaves the resulting handle in a slot; Append later reads those slots through Resolve.
 * Append uploads nothing itself, so Upload has to run first for new or resized bitmaps to show.
 */
#include "engine/canvas/canvas_overlay_bridge.h"

#include <cmath>

#include "engine/canvas/canvas_system.h"
#include "engine/render/device.h"
#include "engine/render/render_frame.h"

namespace engine {

CanvasOverlayBridge::CanvasOverlayBridge(Device& device) : device_(device) {}

CanvasOverlayBridge::~CanvasOverlayBridge() {
    if (sprites_.handle) {
        device_.DestroyTexture(sprites_.handle);
    }
    for (const Uploaded& page : glyphPages_) {
        if (page.handle) {
            device_.DestroyTexture(page.handle);
        }
    }
}

// Emptying the slots leaves the destructor no handles to pass to a device that no longer exists.
void CanvasOverlayBridge::Abandon() {
    sprites_ = {};
    glyphPages_.clear();
}

void CanvasOverlayBridge::Sync(Uploaded& slot, const CanvasTextureSource& source) {
    // An empty source leaves the slot untouched, so a texture uploaded earlier stays in use.
    if (source.width <= 0 || source.height <= 0 || source.pixels.empty()) {
        return;
    }
    if (slot.handle) {
        const auto info = device_.textureInfo(slot.handle);
        if (info && info->width == source.width && info->height == source.height) {
            // At an unchanged size the texture is rewritten in place, and only when the revision
            // differs, so an idle atlas costs no upload.
            if (slot.revision != source.revision) {
                device_.UpdateTexture(slot.handle, TargetRect{0, 0, source.width, source.height},
                                      source.pixels);
                slot.revision = source.revision;
            }
            return;
        }
        // A bitmap of another size needs a new texture, which changes the handle; quads must be
        // resolved after this.
        device_.DestroyTexture(slot.handle);
    }
    TextureDesc desc;
    desc.width = source.width;
    desc.height = source.height;
    desc.format = source.channels == 1 ? TextureFormat::R8 : TextureFormat::Rgba8;
    desc.filter = TextureFilter::Linear;
    desc.wrap = TextureWrap::Clamp;
    slot.handle = device_.CreateTexture(desc, source.pixels);
    slot.revision = source.revision;
}

void CanvasOverlayBridge::Upload(const CanvasSystem& system) {
    Sync(sprites_, system.spriteSource());
    const std::size_t pages = system.glyphPageCount();
    if (glyphPages_.size() < pages) {
        // New slots start with empty handles, which makes Sync create their textures. The list
        // does not shrink here when there are fewer pages.
        glyphPages_.resize(pages);
    }
    for (std::size_t i = 0; i < pages; ++i) {
        Sync(glyphPages_[i], system.glyphPageSource(i));
    }
}

TextureHandle CanvasOverlayBridge::glyphTexture(std::size_t page) const {
    return page < glyphPages_.size() ? glyphPages_[page].handle : TextureHandle{};
}

TextureHandle CanvasOverlayBridge::Resolve(const CanvasTexture& texture) const {
    switch (texture.kind) {
        case CanvasTextureKind::White:
            return {};
        case CanvasTextureKind::Sprites:
            return sprites_.handle;
        case CanvasTextureKind::Glyphs:
            return glyphTexture(static_cast<std::size_t>(texture.page));
        case CanvasTextureKind::External:
            return texture.external;
    }
    return {};
}

void CanvasOverlayBridge::Append(const CanvasDrawList& list, std::vector<OverlayQuad>& overlay) const {
    overlay.reserve(overlay.size() + list.quads.size());
    for (const CanvasQuad& q : list.quads) {
        OverlayQuad out;
        for (std::size_t i = 0; i < 4; ++i) {
            const CanvasVertex& v = q.corners[i];
            out.corners[i] = OverlayVertex{v.position, v.uv, v.color.vec()};
        }
        out.texture = Resolve(q.texture);
        // A glyph page not uploaded yet would draw its box in white; leave it out.
        if (q.texture.alphaMask() && !out.texture) {
            continue;
        }
        out.alphaMask = q.texture.alphaMask();
        if (q.clip) {
            const int x0 = static_cast<int>(std::floor(q.clip->x));
            const int y0 = static_cast<int>(std::floor(q.clip->y));
            // The far edge is rounded rather than the width: x 10.6 and width 20.6 end at 31.2,
            // giving 10 to 32, whereas a width rounded to 21 would stop at 31.
            const int x1 = static_cast<int>(std::ceil(q.clip->x + q.clip->width));
            const int y1 = static_cast<int>(std::ceil(q.clip->y + q.clip->height));
            out.clip = TargetRect{x0, y0, x1 - x0, y1 - y0};
        }
        overlay.push_back(out);
    }
}

void CanvasOverlayBridge::Submit(const CanvasSystem& system, std::vector<OverlayQuad>& overlay) {
    Upload(system);
    Append(system.drawList(), overlay);
}

}  // namespace engine
