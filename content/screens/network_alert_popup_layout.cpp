// The network alert: a card over a dim background, sinking away when dismissed.
#include "screens/app/network_alert_popup.h"

#include "content/screens/service_popups.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::NetworkAlertPopup;
namespace Kit = UI::Kit;

template <>
NetworkAlertPopup& BuildPopupLayout<NetworkAlertPopup>(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<NetworkAlertPopup>(popups, "NetworkAlertPopup", {820.f, 760.f}, "NO CONNECTION");
    NetworkAlertPopup& popup = parts.popup;
    // The popup animates its own background and panel.
    parts.transition.SetEnabled(false);
    parts.dim.SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
    popup.m_background = &parts.dim;
    popup.m_panel = &parts.card;
    Kit::MakeNotice(parts.card, {.icon = "globe",
                                 .iconColor = Kit::Style(parts.card).palette.secondary,
                                 .message = "CHECK YOUR INTERNET CONNECTION AND TRY AGAIN.",
                                 .messageSize = {700.f, 160.f}});
    popup.m_closeAnimButton = &Kit::MakeFooterButton(parts.card, "CloseAnimButton", {.label = "OK"});
    return popup;
}

}  // namespace Zorvan::Content
