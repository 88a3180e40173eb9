// UiImage: draws a sprite (or plain colour) over its rectangle.
//
//   UiImage& bar = rt.object().AddComponent<UiImage>();
//   bar.SetSprite("pill");                     // from the generated atlas
//   bar.SetColor(style.palette.primary);
//   bar.type = ImageType::Filled;
//   bar.fillMethod = FillMethod::Horizontal;
//   bar.SetFillAmount(0.4f);
//
// Simple stretches the sprite over the rectangle (or, with preserveAspect, fits it
// inside keeping its proportions); Sliced keeps the nine-slice borders at their size
// (times borderScale); Filled shows the part of the sprite fillAmount selects (see
// image_geometry.h). Without a sprite the rectangle is filled with the colour.
// An image asks its parent layout for the sprite's size.
//
// Named after the UI to keep it apart from the renderer's CPU image type.
#pragma once

#include <string_view>

#include "engine/canvas/graphic.h"
#include "engine/canvas/image_geometry.h"
#include "engine/canvas/layout_source.h"
#include "engine/canvas/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };

class UiImage : public Graphic, public ILayoutSource {
  public:
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;   // Sliced: draw the middle slice
    float borderScale = 1.f;  // Sliced: canvas units per sprite pixel of the borders
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;         // see fill_origin in image_geometry.h
    bool fillClockwise = true;  // Radial360

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite);
    // A sprite of the world's UI atlas by name; false (and the sprite unchanged) when
    // the atlas has no such sprite.
    bool SetSprite(std::string_view atlasName);
    void ClearSprite() { SetSprite(Sprite{}); }

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    // Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    void Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) override;
    LayoutSizes LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const override;

  private:
    Sprite sprite_;
    std::uint64_t spriteGeneration_ = 0;  // of the atlas an atlas sprite was taken from
    float fillAmount_ = 1.f;
};

}  // namespace engine
