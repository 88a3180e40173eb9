/*
 * Fills the graphic's rectangle with a texture region, converting `uvRect` from origin and size to
 * two corners, with white replacing a missing texture.
 */
#include "engine/canvas/raw_image.h"

#include "engine/canvas/image_geometry.h"

namespace engine {

void RawImage::Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) {
    Sprite s;
    s.texture = texture ? CanvasTexture::External(texture) : CanvasTexture::White();
    s.uvBottomLeft = {uvRect.x, uvRect.y};
    s.uvTopRight = {uvRect.x + uvRect.z, uvRect.y + uvRect.w};
    AppendSimpleImage(out, context.rect, s, color());
}

}  // namespace engine
