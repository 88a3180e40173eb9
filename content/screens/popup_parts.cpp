/*
 * Makes the shared close button in the palette's danger colour and anchors it to the card's
 * top-right corner, moved 20 units left and 20 down.
 */
#include "content/screens/popup_parts.h"

namespace Zorvan::Content::PopupParts {

UI::PushButton& CloseButton(engine::RectTransform& card) {
    const engine::UiStyle& style = UI::Kit::Style(card);
    UI::PushButton& close =
        UI::Kit::MakeIconButton(card, "CloseButton", "close", style.palette.danger, 120.f);
    close.rectTransform().Place({1.f, 1.f}, {-20.f, -20.f}, {120.f, 120.f});
    return close;
}

}  // namespace Zorvan::Content::PopupParts
