/*
 * Builds axis-aligned overlay quads and empties a frame's draw lists for reuse.
 */
#include "engine/render/render_frame.h"

namespace engine {

OverlayQuad OverlayQuad::rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, TextureHandle texture,
                              glm::vec4 uvRect) {
    OverlayQuad quad;
    const glm::vec2 uv0{uvRect.x, uvRect.y};
    // The rectangle holds a size, not a far corner: x 0.25 with width 0.5 gives u from 0.25 to
    // 0.75.
    const glm::vec2 uv1{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    quad.corners = {OverlayVertex{{min.x, min.y}, {uv0.x, uv0.y}, color},
                    OverlayVertex{{min.x, max.y}, {uv0.x, uv1.y}, color},
                    OverlayVertex{{max.x, max.y}, {uv1.x, uv1.y}, color},
                    OverlayVertex{{max.x, min.y}, {uv1.x, uv0.y}, color}};
    quad.texture = texture;
    return quad;
}

// The settings and time stay as they were until the next gather overwrites them.
void RenderFrame::clear() {
    cameras.clear();
    items.clear();
    lights.clear();
    sprites.clear();
    overlay.clear();
}

}  // namespace engine
