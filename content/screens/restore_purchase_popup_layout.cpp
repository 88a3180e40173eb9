// What a restore of purchases found: one page for each outcome.
#include "screens/app/restore_purchase_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::RestorePurchasePopup;
namespace Kit = UI::Kit;

template <>
RestorePurchasePopup& BuildPopupLayout<RestorePurchasePopup>(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<RestorePurchasePopup>(popups, "RestorePurchasePopup", {820.f, 720.f}, "RESTORE");
    PopupParts::UseInfoAnimation(parts);
    const engine::UiPalette& c = Kit::Style(parts.card).palette;
    // One page for each outcome; the popup shows the one that happened.
    auto page = [&](const char* name, const char* icon, engine::Color color, const char* text) {
        engine::RectTransform& rt = engine::CreateUiObject(parts.card, name);
        rt.StretchToParent();
        Kit::MakeNotice(rt, {.icon = icon, .iconColor = color, .message = text});
        return &rt.object();
    };
    parts.popup.m_containers = {
        page("Restored", "check", c.primary, "YOUR PURCHASES WERE RESTORED."),
        page("NothingRestored", "info", c.secondary, "THERE WAS NOTHING TO RESTORE.")};
    parts.popup.m_closeButton = &Kit::MakeFooterButton(parts.card, "OkBtn", {.label = "OK"});
    return parts.popup;
}

}  // namespace Zorvan::Content
