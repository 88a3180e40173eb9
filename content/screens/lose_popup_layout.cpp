// The lose popup: a card with the sad face and one offer (retry, revive or skip, as a
// video, free once, or VIP), the late "No, thanks", and the next button when no offer
// is made. Every offer sits at the same place: only one of them shows.
#include "content/screens/results_screen_parts.h"
#include "content/screens/screen_host.h"
#include "screens/results/lose_popup.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

// Creates ten buttons on one spot: retry, revive and skip, each as a video, free and VIP version,
// plus the next button. The popup gets a pointer to each one and must keep all but one of them
// hidden.
void BuildLosePopup(ScreenHost& host) {
    using namespace UI::Kit;
    using Scene::MainScene::UI::LosePopup;
    const engine::UiStyle& style = Style(host.popups());
    const engine::UiPalette& c = style.palette;
    auto parts = MakePopup<LosePopup>(host.popups(), "LosePopup", {880.f, 1000.f}, "Level failed");
    LosePopup& lose = parts.popup;
    engine::RectTransform& card = parts.card;
    // Attached to the card and not to the popup's root, so the dim behind it is not part of this
    // animation.
    lose.m_animator = &AddShowHideAnimator(card);
    MakeIcon(card, "Face", "frown", c.danger)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -250.f}, {200.f, 200.f});
    // Set before the label is made, because the label takes its first text from this member.
    lose.m_defaultMessage = "Off the road!";
    engine::Text& message =
        MakeLabel(card, "Message", lose.m_defaultMessage, style.type.subtitle, c.textDark);
    message.rectTransform().Place({0.5f, 1.f}, {0.f, -420.f}, {760.f, 90.f});
    lose.m_messageText = &message;

    // All the buttons are children of this container, so they move and fade in together, while the
    // face and the message stay with the card.
    MoveAndFadeRectTransform& buttons = MakeContainer(card, "BtnContainer", {0.f, -120.f}, 0.3f);
    lose.m_btnContainerMove = &buttons;
    engine::RectTransform& b = buttons.rect();
    // The shared offset of 270 is what stacks the buttons; a button that needs a different place
    // must not go through this lambda.
    const auto offer = [&](const char* name, engine::ButtonKind kind, const char* label, const char* icon) {
        return &MakeFooterButton(b, name,
                                 {.kind = kind, .label = label, .icon = icon, .size = {600.f, 160.f}}, 270.f);
    };
    using engine::ButtonKind;
    lose.m_retryRVBtn = offer("RetryRVBtn", ButtonKind::Rewarded, "RETRY", "film");
    lose.m_retryFakeRVBtn = offer("RetryFakeRVBtn", ButtonKind::Primary, "RETRY", "refresh");
    lose.m_retryVIPBtn = offer("RetryVIPBtn", ButtonKind::Vip, "RETRY", "certificate");
    lose.m_reviveRVBtn = offer("ReviveRVBtn", ButtonKind::Rewarded, "REVIVE", "film");
    lose.m_reviveFakeRVBtn = offer("ReviveFakeRVBtn", ButtonKind::Primary, "REVIVE", "heart");
    lose.m_reviveVIPBtn = offer("ReviveVIPBtn", ButtonKind::Vip, "REVIVE", "certificate");
    lose.m_skipRVBtn = offer("SkipRVBtn", ButtonKind::Rewarded, "SKIP LEVEL", "film");
    lose.m_skipFakeRVBtn = offer("SkipFakeRVBtn", ButtonKind::Primary, "SKIP LEVEL", "chevron-right");
    lose.m_skipVIPBtn = offer("SkipVIPBtn", ButtonKind::Vip, "SKIP LEVEL", "certificate");
    // Only the three video versions are marked as ad buttons. A new rewarded offer needs the same
    // line, since the button kind given above is set separately from this flag.
    lose.m_retryRVBtn->m_adButton = true;
    lose.m_reviveRVBtn->m_adButton = true;
    lose.m_skipRVBtn->m_adButton = true;
    lose.m_nextBtn = offer("NextBtn", ButtonKind::Primary, "CONTINUE", "home");
    // Sits 180 units below the offers, which are 160 high, so it can show together with any of
    // them.
    lose.m_noThanksBtn = &MakeFooterButton(
        b, "NoThanksBtn", {.kind = ButtonKind::Secondary, .label = "No, thanks", .size = {420.f, 110.f}},
        90.f);

    // The routes come from a shared function instead of being set here, so a change to them
    // belongs there. They are in place before the popup is registered.
    lose.m_routes = MainSceneResultRoutes();
    host.Register(lose);
}

}  // namespace Zorvan::Content
