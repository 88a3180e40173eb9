// The canvas draw list: what the UI looks like this frame, as plain quads in screen pixels.
//
// CanvasSystem rebuilds it once a frame (FramePhase::Render) from every enabled canvas:
// canvases in increasing sort order, and inside a canvas the graphics in hierarchy
// order (a parent before its children, children in sibling order), so later quads are
// drawn over earlier ones. Positions are pixels with the origin at the bottom-left
// of the screen and y up, the convention of touches and of the renderer's overlay.
//
// Textures are named, not bound: the sprite atlas, a page of the glyph atlas, or an
// external texture handle (a render texture shown by a RawImage). Texture coordinates
// follow the uploaded pixels: v = 0 is the first row of the CPU bitmap (its top for
// the atlases). CanvasOverlayBridge uploads the atlases through a render Device and
// turns the list into the renderer's overlay quads; anything else can read it too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/canvas/fwd.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace engine {

enum class CanvasTextureKind : std::uint8_t {
    White,     // no texture: the quad is its vertex colour
    Sprites,   // the generated sprite atlas (RGBA)
    Glyphs,    // a page of the glyph atlas (one channel of coverage)
    External,  // a device texture, such as a render texture
};

struct CanvasTexture {
    CanvasTextureKind kind = CanvasTextureKind::White;
    int page = 0;            // Glyphs only
    TextureHandle external;  // External only

    static CanvasTexture White() { return {}; }
    static CanvasTexture Sprites() { return {CanvasTextureKind::Sprites, 0, {}}; }
    static CanvasTexture Glyphs(int page) { return {CanvasTextureKind::Glyphs, page, {}}; }
    static CanvasTexture External(TextureHandle handle) { return {CanvasTextureKind::External, 0, handle}; }

    // A one-channel texture whose value is the coverage (alpha) of the vertex colour.
    bool alphaMask() const { return kind == CanvasTextureKind::Glyphs; }
    friend bool operator==(const CanvasTexture&, const CanvasTexture&) = default;
};

struct CanvasVertex {
    Vec2 position{0.f};
    Vec2 uv{0.f};
    Color color = Color::White();
};

// Corners run bottom-left, top-left, top-right, bottom-right (as seen before any
// rotation), so rotated quads and the degenerate quads of radial fills fit.
struct CanvasQuad {
    std::array<CanvasVertex, 4> corners;
    CanvasTexture texture;
    std::optional<Rect> clip;  // screen pixels; nothing outside it is drawn
};

// Which quads one graphic produced (for tests, tools and debugging overlays). The
// pointer is valid until the end of the frame the list was built in.
struct DrawnGraphic {
    const Graphic* graphic = nullptr;
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

struct CanvasDrawList {
    std::vector<CanvasQuad> quads;
    std::vector<DrawnGraphic> graphics;
    IVec2 screenSize{0};

    void clear() {
        quads.clear();
        graphics.clear();
    }
};

// CPU pixels of an atlas, for uploading: rows top to bottom, `channels` bytes a texel.
struct CanvasTextureSource {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::span<const std::uint8_t> pixels;
    std::uint64_t revision = 0;  // changes whenever the pixels do
};

}  // namespace engine
