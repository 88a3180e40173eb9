// The offline-earnings offer: collect, or double it with a video.
#include "screens/app/offline_earning_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::OfflineEarningPopup;
namespace Kit = UI::Kit;

template <>
OfflineEarningPopup& BuildPopupLayout<OfflineEarningPopup>(engine::RectTransform& popups) {
    auto parts =
        Kit::MakePopup<OfflineEarningPopup>(popups, "OfflineEarningPopup", {860.f, 1000.f}, "WELCOME BACK");
    OfflineEarningPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    const engine::UiStyle& style = Kit::Style(card);
    Kit::MakeMessage(card, "Message", "WHILE YOU WERE AWAY YOU EARNED", {0.f, -170.f}, {740.f, 110.f});
    Kit::MakeDecor(card, "Coin", "coin", engine::Color::White())
        .rectTransform()
        .Place({0.5f, 1.f}, {-220.f, -360.f}, {140.f, 140.f});
    // Kept as a reference because its address goes into m_coinGainText below; a copy would leave
    // the popup pointing at a local. "$ 0" is only the text it starts with.
    engine::Text& gain =
        Kit::MakeLabel(card, "CoinGainText", "$ 0", style.type.title, style.palette.coinDark);
    gain.rectTransform().Place({0.5f, 1.f}, {70.f, -360.f}, {460.f, 140.f});
    popup.m_coinGainText = &gain;
    // The last argument is the distance from the foot of the card: 280 here and 100 for the plain
    // button. With both 150 high, 280 - 100 - 150 leaves a gap of 30, so a taller button needs its
    // offset changed too.
    UI::PushButton& doubled = Kit::MakeFooterButton(card, "CollectCoinsRewardButton",
                                                    {.kind = engine::ButtonKind::Rewarded,
                                                     .label = "COLLECT X2",
                                                     .icon = "video",
                                                     .size = {560.f, 150.f}},
                                                    280.f);
    // Only this button has the flag set here; the plain collect button is left at its default.
    doubled.m_adButton = true;
    popup.m_collectCoinsRewardButton = &doubled;
    popup.m_collectCoinsButton = &Kit::MakeFooterButton(
        card, "CollectCoinsButton",
        {.kind = engine::ButtonKind::Secondary, .label = "COLLECT", .size = {560.f, 150.f}}, 100.f);
    return popup;
}

}  // namespace Zorvan::Content
