// The network alert: a card over a dim background, sinking away when dismissed.
#include "app/popups/network_alert_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::NetworkAlertPopup;
namespace Kit = UI::Kit;

// The kit makes the card and backdrop first; the popup's pointers to its background, panel and
// close button are then filled in before it is returned.
NetworkAlertPopup& BuildNetworkAlertPopup(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<NetworkAlertPopup>(popups, "NetworkAlertPopup", {820.f, 760.f}, "NO CONNECTION");
    NetworkAlertPopup& popup = parts.popup;
    // The popup animates its own background and panel.
    parts.transition.SetEnabled(false);
    engine::Object& root = popup.object();
    // The backdrop is looked up by name among the popup's direct children; if none is called
    // "Dim", m_background keeps the value it had. The loop does not stop at a match, so with two
    // such children the last one would win.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (root.child(i).name() == "Dim") {
            auto* dim = root.child(i).GetComponent<engine::UiImage>();
            // Alpha 0 makes the backdrop invisible to begin with.
            dim->SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
            popup.m_background = dim;
        }
    }
    popup.m_panel = &parts.card;
    const engine::UiPalette& c = Kit::Style(parts.card).palette;
    Kit::MakeIcon(parts.card, "Icon", "globe", c.secondary)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -200.f}, {150.f, 150.f});
    PopupParts::Message(parts.card, "Message", "CHECK YOUR INTERNET CONNECTION AND TRY AGAIN.", {0.f, -320.f},
                        {700.f, 160.f});
    UI::PushButton& ok = Kit::MakePushButton(
        parts.card, "CloseAnimButton", {.kind = engine::ButtonKind::Primary, .label = "OK", .icon = ""});
    ok.rectTransform().Place({0.5f, 0.f}, {0.f, 110.f}, {480.f, 150.f});
    popup.m_closeAnimButton = &ok;
    return popup;
}

}  // namespace Zorvan::Content
