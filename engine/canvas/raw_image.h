// RawImage: draws any device texture over its rectangle, such as a render texture
// (the shop's live preview of an item).
//
//   RawImage& preview = rt.object().AddComponent<RawImage>();
//   preview.texture = device.renderTargetInfo(target)->color;
//   preview.uvRect = {0.f, 0.f, 1.f, 1.f};    // x, y, width, height in texture space
//
// uvRect is in the texture's own coordinates (v = 0 at its first row, the bottom for a
// render texture), mapped onto the rectangle's bottom-left to top-right. Without a
// texture the rectangle is drawn in plain colour.
#pragma once

#include "engine/canvas/graphic.h"
#include "engine/render/fwd.h"

namespace engine {

class RawImage : public Graphic {
  public:
    TextureHandle texture;
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};

    void Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) override;
};

}  // namespace engine
