// The question about offline-earnings notifications.
#include "screens/app/offline_earning_notification_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::OfflineEarningNotificationPopup;
namespace Kit = UI::Kit;

template <>
OfflineEarningNotificationPopup& BuildPopupLayout<OfflineEarningNotificationPopup>(
    engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<OfflineEarningNotificationPopup>(popups, "OfflineEarningNotificationPopup",
                                                                 {860.f, 820.f}, "NOTIFICATIONS");
    OfflineEarningNotificationPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    // A corner button separate from NO, so closing and declining reach the popup through different
    // fields, m_closeButton and m_declineButton.
    popup.m_closeButton = &PopupParts::CloseButton(card);
    Kit::MakeNotice(card, {.icon = "bell",
                           .iconColor = Kit::Style(card).palette.accent,
                           .message = "TELL ME WHEN MY OFFLINE COINS ARE READY",
                           .messageSize = {740.f, 140.f},
                           .iconName = "Bell"});
    // Creates the pair and also writes popup.m_acceptButton and popup.m_declineButton, which is
    // why the popup itself is passed and no assignment follows. The helper is a template, so a
    // popup type given to it must have both fields.
    PopupParts::AcceptDeclineButtons(card, popup, "YES", "NO");
    return popup;
}

}  // namespace Zorvan::Content
