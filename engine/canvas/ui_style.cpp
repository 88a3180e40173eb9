/*
 * Derives the four button styles from the palette and typography, and selects one of them by kind.
 */
#include "engine/canvas/ui_style.h"

#include <utility>

namespace engine {

namespace {
ButtonStyle MakeButton(std::string sprite, Color text, const UiTypography& type) {
    ButtonStyle b;
    b.sprite = std::move(sprite);
    b.textColor = text;
    b.iconColor = text;
    b.font = type.bold;
    b.fontSize = type.button;
    // Pre-coloured sprites: a slight darkening reads as a press, grey as unavailable.
    b.tints.normal = Color::White();
    b.tints.highlighted = Color(0.96f, 0.96f, 0.96f, 1.f);
    b.tints.pressed = Color(0.8f, 0.8f, 0.8f, 1.f);
    b.tints.disabled = Color(0.62f, 0.62f, 0.66f, 0.85f);
    return b;
}
}  // namespace

// The initialisers read `palette` and `type`, which works because the class declares both before
// the button styles; members are built in declaration order. Changing the palette of a finished
// style does not update the button text colours.
UiStyle::UiStyle()
    : primary(MakeButton("button-primary", palette.textLight, type)),
      secondary(MakeButton("button-secondary", palette.textLight, type)),
      rewarded(MakeButton("button-rewarded", palette.textLight, type)),
      vip(MakeButton("button-vip", palette.textDark, type)) {}

const UiStyle& UiStyle::Default() {
    // Built on the first call and shared by later callers.
    static const UiStyle style;
    return style;
}

const ButtonStyle& UiStyle::button(ButtonKind kind) const {
    switch (kind) {
        case ButtonKind::Primary:
            return primary;
        case ButtonKind::Secondary:
            return secondary;
        case ButtonKind::Rewarded:
            return rewarded;
        case ButtonKind::Vip:
            return vip;
    }
    // Reached only by a value outside the enumerators, so a valid reference is still returned.
    return primary;
}

}  // namespace engine
