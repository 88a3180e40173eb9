// The generated sprite set of the UI, painted at start-up into one atlas.
//
//   SpriteAtlas atlas = BuildUiSpriteAtlas(UiStyle::Default(), &fonts.get(FontLibrary::kIcons));
//   image.SetSprite(atlas.Get("panel"));          // nine-sliced rounded panel
//   icon.SetSprite(atlas.Get("icon-star"));       // white icon, tinted by the image colour
//
// Names: "white", "panel", "panel-small", "panel-outline", "panel-shadow", "pill",
// "pill-outline", "circle", "ring", "circle-shadow", "glow", "shine", "gradient",
// "gradient-fade", "badge", "coin", "checker", the button styles "button-primary",
// "button-secondary", "button-rewarded", "button-vip", "button-neutral", and one
// "icon-<name>" per entry of UiIcons() (Font Awesome 4.7 codepoints), drawn when an
// icon font is given. Shapes meant to be tinted are white; shadows are black.
// Stretchable sprites carry nine-slice borders; a shadow sprite is meant to be drawn
// larger than what casts it by kShadowSpread on every side.
#pragma once

#include <span>
#include <string_view>

#include "engine/canvas/sprite_atlas.h"
#include "engine/canvas/ui_style.h"
#include "engine/text/fwd.h"

namespace engine {

struct UiIcon {
    std::string_view name;  // the sprite is "icon-" + name
    char32_t codepoint;
};

// The icons of the set, in a stable order.
std::span<const UiIcon> UiIcons();

// How far a shadow sprite reaches past the shape it belongs to, in pixels.
inline constexpr float kShadowSpread = 24.f;
// The pixel size of every icon sprite (square).
inline constexpr int kIconSpriteSize = 80;

// Paints every sprite into `atlas`; icons only when `iconFont` is given. Throws
// std::length_error when the atlas is too small and std::invalid_argument when it
// already holds one of the names.
void GenerateUiSprites(SpriteAtlas& atlas, const UiStyle& style, const Font* iconFont);

// A 1024x1024 atlas holding the whole set.
SpriteAtlas BuildUiSpriteAtlas(const UiStyle& style, const Font* iconFont);

}  // namespace engine
