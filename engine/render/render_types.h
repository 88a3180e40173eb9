// Small value types shared across the device boundary: pixel rectangles, fixed-function
// state and texture formats.
#pragma once

#include <cstdint>

#include "engine/render/fwd.h"

namespace engine {

// A rectangle in whole pixels of a render target (origin at its bottom-left, GL's and the
// engine's screen convention) or in texels of a texture (x along a row, y counting rows in
// upload order).
struct TargetRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TargetRect&, const TargetRect&) = default;
};

enum class BlendMode : std::uint8_t {
    Opaque,
    Alpha,          // src * a + dst * (1 - a)
    Additive,       // src * a + dst
    Premultiplied,  // src + dst * (1 - a)
};

enum class CullMode : std::uint8_t { Back, Front, None };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;

    friend bool operator==(const RenderState&, const RenderState&) = default;
};

enum class TextureFormat : std::uint8_t {
    Rgba8,
    R8,     // one channel: glyph atlases and masks
    Depth,  // only made by render targets
};

inline int bytesPerPixel(TextureFormat format) {
    return format == TextureFormat::R8 ? 1 : 4;
}

enum class TextureFilter : std::uint8_t { Nearest, Linear };
enum class TextureWrap : std::uint8_t { Clamp, Repeat };

}  // namespace engine
