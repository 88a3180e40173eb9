// The game's visual style: one palette, corner radii, a typography scale and the button
// styles, all in reference pixels of the 1080x1920 canvas.
//
//   const UiStyle& style = UiStyle::Default();
//   title.SetFontSize(style.type.title);
//   panel.SetColor(style.palette.panel);
//   const ButtonStyle& play = style.button(ButtonKind::Primary);   // sprite "button-primary"
//
// The generated sprites (ui_sprites.h) are painted from these values: panels, pills,
// circles and icons are white so an image's colour tints them to any palette entry;
// button sprites carry their own colours and keep a white image colour.
#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/color_block.h"
#include "engine/math/color.h"

namespace engine {

// Bright, saturated colours on a deep blue, with dark text on light panels and white
// text on coloured buttons; every text colour clears 4.5:1 against the colour it sits on.
struct UiPalette {
    Color primary = Color::Hex(0x34C759);  // green: play, continue, confirm
    Color primaryDark = Color::Hex(0x1F8F3A);
    Color secondary = Color::Hex(0x2F80ED);  // blue: secondary actions
    Color secondaryDark = Color::Hex(0x1B5BB5);
    Color rewarded = Color::Hex(0x9B51E0);  // purple: watch-to-earn
    Color rewardedDark = Color::Hex(0x6A2DA8);
    Color vip = Color::Hex(0xFFC107);  // gold: VIP and premium
    Color vipDark = Color::Hex(0xC98A00);
    Color danger = Color::Hex(0xEB4757);  // red: close, lose, warnings
    Color accent = Color::Hex(0xFF8A3D);  // orange: highlights, badges
    Color coin = Color::Hex(0xFFD23F);
    Color coinDark = Color::Hex(0xD99A00);
    Color gem = Color::Hex(0x3DDCFF);
    Color background = Color::Hex(0x26336B);  // behind full-screen panels
    Color backgroundLight = Color::Hex(0x3E56A8);
    Color panel = Color::Hex(0xFFFFFF);
    Color panelAlt = Color::Hex(0xEEF3FF);
    Color overlayDim = Color(0.04f, 0.06f, 0.16f, 0.72f);  // behind popups
    Color textDark = Color::Hex(0x232946);
    Color textLight = Color::Hex(0xFFFFFF);
    Color textMuted = Color::Hex(0x6B7394);
    Color disabled = Color::Hex(0xA7B1C2);
    Color shadow = Color(0.f, 0.f, 0.f, 0.35f);
};

struct UiRadii {
    float small = 16.f;   // chips, badges, small cards
    float medium = 28.f;  // buttons
    float large = 44.f;   // panels and popups
};

struct UiTypography {
    std::string regular = "Comfortaa";
    std::string bold = "Comfortaa-Bold";
    float caption = 30.f;
    float body = 38.f;
    float button = 46.f;
    float subtitle = 54.f;
    float title = 76.f;
    float display = 120.f;
};

enum class ButtonKind { Primary, Secondary, Rewarded, Vip };

struct ButtonStyle {
    std::string sprite;  // nine-sliced, pre-coloured
    Color textColor = Color::White();
    Color iconColor = Color::White();
    std::string font;
    float fontSize = 46.f;
    ColorBlock tints;
};

struct UiStyle {
    UiPalette palette;
    UiRadii radii;
    UiTypography type;
    ButtonStyle primary;
    ButtonStyle secondary;
    ButtonStyle rewarded;
    ButtonStyle vip;

    UiStyle();
    static const UiStyle& Default();
    const ButtonStyle& button(ButtonKind kind) const;
};

}  // namespace engine
