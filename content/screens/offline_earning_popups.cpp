// The offline-earnings offer (collect, or double it with a video) and the question about
// offline-earnings notifications.
#include "app/popups/offline_earning_notification_popup.h"
#include "app/popups/offline_earning_popup.h"
#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::OfflineEarningNotificationPopup;
using Scene::MainScene::UI::OfflineEarningPopup;
namespace Kit = UI::Kit;

// Builds the offer from the top down: message, coin and amount, then two buttons. The popup gets
// pointers to the amount and the buttons; the message and the coin picture are not handed to it.
OfflineEarningPopup& BuildOfflineEarningPopup(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<OfflineEarningPopup>(popups, "OfflineEarningPopup", {860.f, 1000.f}, "WELCOME BACK");
    OfflineEarningPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    const engine::UiStyle& style = Kit::Style(card);
    PopupParts::Message(card, "Message", "WHILE YOU WERE AWAY YOU EARNED", {0.f, -170.f}, {740.f, 110.f});
    // The coin and the amount share the height -360 and so form one row; move both together.
    Kit::MakeDecor(card, "Coin", "coin", engine::Color::White())
        .rectTransform()
        .Place({0.5f, 1.f}, {-220.f, -360.f}, {140.f, 140.f});
    engine::Text& gain =
        Kit::MakeLabel(card, "CoinGainText", "$ 0", style.type.title, style.palette.coinDark);
    gain.rectTransform().Place({0.5f, 1.f}, {70.f, -360.f}, {460.f, 140.f});
    popup.m_coinGainText = &gain;
    UI::PushButton& doubled =
        Kit::MakePushButton(card, "CollectCoinsRewardButton",
                            {.kind = engine::ButtonKind::Rewarded, .label = "COLLECT X2", .icon = "video"});
    // Marks the rewarded button alone; the plain one below does not get the flag.
    doubled.m_adButton = true;
    // The two buttons are placed 180 apart (280 and 100) and are 150 high, which leaves 30 between
    // them.
    doubled.rectTransform().Place({0.5f, 0.f}, {0.f, 280.f}, {560.f, 150.f});
    popup.m_collectCoinsRewardButton = &doubled;
    UI::PushButton& plain = Kit::MakePushButton(
        card, "CollectCoinsButton", {.kind = engine::ButtonKind::Secondary, .label = "COLLECT", .icon = ""});
    plain.rectTransform().Place({0.5f, 0.f}, {0.f, 100.f}, {560.f, 150.f});
    popup.m_collectCoinsButton = &plain;
    return popup;
}

// Unlike the offer, this popup has three buttons, each in its own field: the corner close button,
// accept and decline.
OfflineEarningNotificationPopup& BuildOfflineEarningNotificationPopup(engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<OfflineEarningNotificationPopup>(popups, "OfflineEarningNotificationPopup",
                                                                 {860.f, 820.f}, "NOTIFICATIONS");
    OfflineEarningNotificationPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    const engine::UiPalette& c = Kit::Style(card).palette;
    popup.m_closeButton = &PopupParts::CloseButton(card);
    Kit::MakeIcon(card, "Bell", "bell", c.accent)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -200.f}, {150.f, 150.f});
    PopupParts::Message(card, "Message", "TELL ME WHEN MY OFFLINE COINS ARE READY", {0.f, -320.f},
                        {740.f, 140.f});
    UI::PushButton& yes = Kit::MakePushButton(
        card, "AcceptButton", {.kind = engine::ButtonKind::Primary, .label = "YES", .icon = ""});
    // The offsets mirror each other: at -190 and 190 the buttons are 380 apart, and a width of 340
    // leaves a gap of 40 in the middle. Change both widths or both offsets together to keep the
    // pair even.
    yes.rectTransform().Place({0.5f, 0.f}, {-190.f, 110.f}, {340.f, 150.f});
    UI::PushButton& no = Kit::MakePushButton(
        card, "DeclineButton", {.kind = engine::ButtonKind::Secondary, .label = "NO", .icon = ""});
    no.rectTransform().Place({0.5f, 0.f}, {190.f, 110.f}, {340.f, 150.f});
    // These point at the buttons created under the card, not at locals of this function.
    popup.m_acceptButton = &yes;
    popup.m_declineButton = &no;
    return popup;
}

}  // namespace Zorvan::Content
