// The two small results of the store: a purchase confirmed, and what a restore found.
#include "app/popups/no_ads_purchased_popup.h"
#include "app/popups/restore_purchase_popup.h"
#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::RestorePurchasePopup;
namespace Kit = UI::Kit;

namespace {
// Shared by both results so that the button has one name, size and place; the caller stores the
// address of the returned button as its close button.
UI::PushButton& OkButton(engine::RectTransform& card) {
    UI::PushButton& ok =
        Kit::MakePushButton(card, "OkBtn", {.kind = engine::ButtonKind::Primary, .label = "OK", .icon = ""});
    ok.rectTransform().Place({0.5f, 0.f}, {0.f, 110.f}, {480.f, 150.f});
    return ok;
}
}  // namespace

NoAdsPurchasedPopup& BuildNoAdsPurchasedPopup(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<NoAdsPurchasedPopup>(popups, "NoAdsPurchasedPopup", {820.f, 720.f}, "THANK YOU!");
    PopupParts::UseInfoAnimation(parts.popup, parts.transition, parts.card);
    const engine::UiPalette& c = Kit::Style(parts.card).palette;
    Kit::MakeIcon(parts.card, "Tick", "check", c.primary)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -200.f}, {150.f, 150.f});
    PopupParts::Message(parts.card, "Message", "YOUR PURCHASE IS ACTIVE.", {0.f, -320.f}, {700.f, 120.f});
    parts.popup.m_closeButton = &OkButton(parts.card);
    return parts.popup;
}

// Both outcomes are built up front as pages over the card. The OK button belongs to the card
// itself, outside the pages, so it serves either outcome.
RestorePurchasePopup& BuildRestorePurchasePopup(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<RestorePurchasePopup>(popups, "RestorePurchasePopup", {820.f, 720.f}, "RESTORE");
    PopupParts::UseInfoAnimation(parts.popup, parts.transition, parts.card);
    const engine::UiPalette& c = Kit::Style(parts.card).palette;
    // Builds one page and returns a pointer to its object, which is what m_containers takes. It
    // captures parts and the palette by reference, so it must not be used after this function
    // ends.
    auto page = [&](const char* name, const char* icon, engine::Color color, const char* text) {
        engine::RectTransform& rt = engine::CreateUiObject(parts.card, name);
        rt.StretchToParent();
        Kit::MakeIcon(rt, "Icon", icon, color)
            .rectTransform()
            .Place({0.5f, 1.f}, {0.f, -200.f}, {150.f, 150.f});
        PopupParts::Message(rt, "Message", text, {0.f, -320.f}, {700.f, 120.f});
        return &rt.object();
    };
    // The order fixes the positions: the restored page comes first, the nothing-restored page
    // second. Neither is hidden here, so picking the visible one is left to the popup.
    parts.popup.m_containers = {
        page("Restored", "check", c.primary, "YOUR PURCHASES WERE RESTORED."),
        page("NothingRestored", "info", c.secondary, "THERE WAS NOTHING TO RESTORE.")};
    parts.popup.m_closeButton = &OkButton(parts.card);
    return parts.popup;
}

}  // namespace Zorvan::Content
