// A sprite: a rectangle of a texture that images draw, with nine-slice borders.
//
// Sprites come from the generated UI atlas (CanvasSystem::sprite("panel")) or wrap any
// device texture (Sprite::FromTexture, e.g. a catalog item rendered from its model).
// An empty sprite (the default) draws as plain colour. The texture coordinates of the
// sprite's bottom-left and top-right corners are stored, so atlas sprites (whose rows
// run top down) and render textures (bottom up) are mapped the same way.
#pragma once

#include <string>
#include <utility>

#include "engine/canvas/draw_list.h"
#include "engine/math/types.h"

namespace engine {

struct Sprite {
    std::string name;
    CanvasTexture texture;
    Vec2 uvBottomLeft{0.f, 0.f};
    Vec2 uvTopRight{1.f, 1.f};
    Vec2 size{0.f};    // pixels of the source; one pixel is one canvas unit at border scale 1
    Vec4 border{0.f};  // nine-slice insets in pixels: left, bottom, right, top

    bool empty() const { return name.empty() && texture.kind == CanvasTextureKind::White; }
    bool hasBorder() const { return border.x > 0.f || border.y > 0.f || border.z > 0.f || border.w > 0.f; }
    // Texture coordinate of a point given in the sprite's own 0..1 space (y up).
    Vec2 UvAt(Vec2 normalized) const { return uvBottomLeft + (uvTopRight - uvBottomLeft) * normalized; }

    // A whole device texture as a sprite; `flipV` for textures whose first row is their top.
    static Sprite FromTexture(TextureHandle texture, Vec2 size, std::string name = "texture",
                              bool flipV = false) {
        Sprite s;
        s.name = std::move(name);
        s.texture = CanvasTexture::External(texture);
        s.size = size;
        if (flipV) {
            s.uvBottomLeft = {0.f, 1.f};
            s.uvTopRight = {1.f, 0.f};
        }
        return s;
    }

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace engine
