/*
 * Draws a sprite or plain colour as quads and reports the sprite's size to the parent layout. The
 * image holds its own copy of the sprite plus the atlas generation it came from. Populate compares
 * that generation with the current one and refreshes the copy by name before it builds geometry
 * for the chosen type.
 */
#include "engine/canvas/ui_image.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

void UiImage::SetSprite(Sprite sprite) {
    sprite_ = std::move(sprite);
    // Zero marks a sprite that was handed in directly: Populate never looks it up by name, even if
    // the atlas has one of the same name.
    spriteGeneration_ = 0;
    world().CountEdit();  // its native size feeds the layout
}

bool UiImage::SetSprite(std::string_view atlasName) {
    CanvasSystem& system = canvasSystem();
    const Sprite* found = system.FindSprite(atlasName);
    if (found == nullptr) {
        return false;
    }
    sprite_ = *found;
    spriteGeneration_ = system.spriteGeneration();
    world().CountEdit();
    return true;
}

void UiImage::SetFillAmount(float amount) {
    // The amount plays no part in LayoutSizesFor, so no edit is counted.
    fillAmount_ = Clamp01(amount);
}

void UiImage::SetNativeSize() {
    // An empty sprite has size zero and would collapse the rectangle, so it is left as it is.
    if (sprite_.size.x > 0.f && sprite_.size.y > 0.f) {
        rectTransform().SetSize(sprite_.size);
    }
}

void UiImage::Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) {
    // An atlas sprite taken before the atlas was regenerated: look it up again by name.
    if (spriteGeneration_ != 0 && spriteGeneration_ != context.system.spriteGeneration()) {
        if (const Sprite* again = context.system.FindSprite(sprite_.name)) {
            sprite_ = *again;
        }
        // Updated even when the name is gone: the old copy stays and the search is not repeated
        // until the next generation.
        spriteGeneration_ = context.system.spriteGeneration();
    }
    Rect rect = context.rect;
    if (preserveAspect && type != ImageType::Sliced) {
        rect = PreserveAspect(rect, sprite_.size);
    }
    switch (type) {
        case ImageType::Simple:
            AppendSimpleImage(out, rect, sprite_, color());
            break;
        case ImageType::Sliced:
            AppendSlicedImage(out, rect, sprite_, color(), borderScale, fillCenter);
            break;
        case ImageType::Filled:
            AppendFilledImage(out, rect, sprite_, color(), fillMethod, fillOrigin, fillClockwise,
                              fillAmount_);
            break;
    }
}

LayoutSizes UiImage::LayoutSizesFor(const RectTransform&, Vec2, RectAxis axis) const {
    const int i = static_cast<int>(axis);
    LayoutSizes s;
    s.preferred = sprite_.size[i];
    if (type == ImageType::Sliced) {
        // The least size at which opposite borders do not overlap: insets of 46 on both sides at
        // borderScale 0.5 give (46 + 46) * 0.5 = 46 units. Other types leave the minimum at its
        // default.
        s.min = (i == 0 ? sprite_.border.x + sprite_.border.z : sprite_.border.y + sprite_.border.w) *
                borderScale;
    }
    return s;
}

}  // namespace engine
