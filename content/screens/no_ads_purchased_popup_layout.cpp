// The store's confirmation that a purchase went through.
#include "screens/app/no_ads_purchased_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

namespace Kit = UI::Kit;

template <>
NoAdsPurchasedPopup& BuildPopupLayout<NoAdsPurchasedPopup>(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<NoAdsPurchasedPopup>(popups, "NoAdsPurchasedPopup", {820.f, 720.f}, "THANK YOU!");
    // Must follow MakePopup, since it stores the addresses of the dim and card made there. It also
    // disables the kit's transition, so that the two do not both animate the card.
    PopupParts::UseInfoAnimation(parts);
    Kit::MakeNotice(parts.card, {.icon = "check",
                                 .iconColor = Kit::Style(parts.card).palette.primary,
                                 .message = "YOUR PURCHASE IS ACTIVE.",
                                 .iconName = "Tick"});
    // OK is the popup's close button; this card gets no extra button in its corner.
    parts.popup.m_closeButton = &Kit::MakeFooterButton(parts.card, "OkBtn", {.label = "OK"});
    return parts.popup;
}

}  // namespace Zorvan::Content
