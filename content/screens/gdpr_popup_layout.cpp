// The consent popup with its privacy-policy link. It is not one of the UI manager's
// popups: it shows while its object is active, and starts hidden.
#include "screens/app/gdpr_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

namespace Kit = UI::Kit;

namespace {
// Only handed to the popup, which keeps it beside the button that belongs to it; the layout opens
// nothing itself.
constexpr const char* kPrivacyPolicy = "https://zorvancrew.example/privacy";
}

// Assembles dim, card and texts by hand, then adds the component to the root. The popup is
// returned and not registered with a host, so the caller has to keep the reference to be able to
// show it.
UI::GDPRPopup& BuildGdprPopup(engine::RectTransform& popups) {
    engine::RectTransform& root = engine::CreateUiObject(popups, "GDPRPopup");
    root.StretchToParent();
    const engine::UiStyle& style = Kit::Style(root);
    const engine::UiPalette& c = style.palette;
    // Created before the card, so it lies behind it, and stretched over the whole parent so
    // everything around the card is dimmed.
    engine::CreateImage(root, "Dim", "", c.overlayDim).rectTransform().StretchToParent();
    engine::RectTransform& card = engine::CreateImage(root, "Card", "panel", c.panel).rectTransform();
    card.Place({0.5f, 0.5f}, {0.f, 0.f}, {880.f, 1000.f});
    Kit::MakeLabel(card, "Title", "YOUR PRIVACY", style.type.subtitle, c.textDark)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -100.f}, {760.f, 100.f});
    Kit::MakeMessage(
        card, "Message",
        "YOUR PROGRESS STAYS ON THIS DEVICE. THE PRIVACY POLICY SAYS HOW WE TREAT YOUR DATA. DO YOU AGREE?",
        {0.f, -200.f}, {760.f, 280.f});

    // The component sits on the root, so activating or deactivating its object takes the dim and
    // the card along.
    auto& popup = root.object().AddComponent<UI::GDPRPopup>();
    popup.m_privacyPolicyLink = kPrivacyPolicy;
    UI::PushButton& policy = Kit::MakePushButton(
        card, "PrivacyPolicyLinkButton",
        {.kind = engine::ButtonKind::Secondary, .label = "PRIVACY POLICY", .icon = "shield"});
    policy.rectTransform().Place({0.5f, 0.f}, {0.f, 290.f}, {600.f, 130.f});
    popup.m_privacyPolicyLinkButton = &policy;
    PopupParts::AcceptDeclineButtons(card, popup, "ACCEPT", "DECLINE");
    // Switched off only after the buttons are wired, so the popup is complete the first time it is
    // activated.
    root.object().SetActive(false);
    return popup;
}

}  // namespace Zorvan::Content
