// Shorthands that build common widgets the way the style wants them, for screens,
// content builders and tests. Each returns the main component; its node is
// component.rectTransform() (or .object()).
//
//   Canvas& hud = CreateCanvas(world, "HUD", 10);
//   RectTransform& root = *hud.GetComponent<RectTransform>();
//   Button& play = CreateButton(root, "PlayBtn", ButtonKind::Primary, "Play", "play");
//   play.GetComponent<RectTransform>()->Place({0.5f, 0.f}, {0.f, 200.f}, {520.f, 160.f});
//
// Sprites and fonts come from the world's CanvasSystem and its style.
#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/fwd.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_style.h"
#include "engine/core/fwd.h"
#include "engine/math/color.h"
#include "engine/text/text_style.h"

namespace engine {

// A root canvas with a CanvasScaler: 1080x1920 reference units, matching width and
// height halfway.
Canvas& CreateCanvas(World& world, std::string name, int sortOrder = 0);

// An image; with a sprite that has borders it is Sliced, else Simple. An empty sprite
// name gives a plain colour rectangle.
UiImage& CreateImage(RectTransform& parent, std::string name, std::string_view sprite = {},
                     Color color = Color::White());

// A text in the style's regular font, centred, filling its node.
Text& CreateText(RectTransform& parent, std::string name, std::string text, float fontSize,
                 Color color = Color::White());

// A styled button, 480x150, with a label and an optional icon sprite ("star" means
// "icon-star"); children "Label" and "Icon".
Button& CreateButton(RectTransform& parent, std::string name, ButtonKind kind, std::string label,
                     std::string_view icon = {});

// A white rounded field, 640x120, with children "Text" and "Placeholder".
InputField& CreateInputField(RectTransform& parent, std::string name, std::string placeholder);

}  // namespace engine
