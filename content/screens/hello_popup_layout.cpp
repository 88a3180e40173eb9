// The greeting: a notice and an OK button.
#include "screens/app/hello_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::HelloPopup;
namespace Kit = UI::Kit;

// An explicit specialization: callers choose the layout by the popup's type. It must be declared
// before any use that would otherwise instantiate the general template.
template <>
HelloPopup& BuildPopupLayout<HelloPopup>(engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<HelloPopup>(popups, "HelloPopup", {820.f, 720.f}, "HELLO!");
    PopupParts::UseInfoAnimation(parts);
    Kit::MakeNotice(parts.card, {.icon = "check",
                                 .iconColor = Kit::Style(parts.card).palette.primary,
                                 .message = "NICE TO SEE YOU."});
    // OK doubles as the popup's close button, so no separate one is built.
    parts.popup.m_closeButton = &Kit::MakeFooterButton(parts.card, "OkBtn", {.label = "OK"});
    return parts.popup;
}

}  // namespace Zorvan::Content
