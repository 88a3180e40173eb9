// The rating popup: "do you like the game?", then the rating page with its stars. The
// pages' no-buttons and the rate button answer the platform prompt through the popup's
// alert adapter.
#include "screens/app/rating_popup.h"

#include "content/screens/service_popups.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::RatingPopup;
namespace Kit = UI::Kit;

namespace {
// Changing this also means changing the 2.f in the star positions, which is the middle index of
// five, and checking the spacing against the 720 wide strip.
constexpr int kStarCount = 5;

// A page fills the whole card, so the two lie over one another and only one should be visible at a
// time.
engine::RectTransform& Page(engine::RectTransform& card, const char* name) {
    engine::RectTransform& rt = engine::CreateUiObject(card, name);
    rt.StretchToParent();
    return rt;
}

// The bottom value is the distance from the foot of the page. Both pages use 270 and 90, 180
// apart, which leaves 30 between buttons 150 high.
UI::PushButton& Answer(engine::RectTransform& page, const char* name, engine::ButtonKind kind,
                       const char* label, const char* icon, float bottom) {
    return Kit::MakeFooterButton(
        page, name, {.kind = kind, .label = label, .icon = icon, .size = {560.f, 150.f}}, bottom);
}
}  // namespace

template <>
RatingPopup& BuildPopupLayout<RatingPopup>(engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<RatingPopup>(popups, "RatingPopup", {880.f, 980.f}, "RATE US");
    RatingPopup& popup = parts.popup;
    const engine::UiPalette& c = Kit::Style(parts.card).palette;

    engine::RectTransform& like = Page(parts.card, "LikeLayout");
    Kit::MakeNotice(like, {.icon = "heart",
                           .iconColor = c.danger,
                           .message = "DO YOU ENJOY ZORVAN DRIVE?",
                           .messageSize = {760.f, 140.f},
                           .iconY = -220.f,
                           .iconSize = 170.f,
                           .messageY = -360.f,
                           .iconName = "Heart",
                           .messageName = "Question"});
    popup.m_likeParticles = &Kit::MakeBurst(like, "LikeParticles", {.count = 18, .color = c.danger});
    // The burst's rectangle has no size and sits at the heart's height, y -220; if iconY above
    // changes, this must follow or the particles leave the heart.
    engine::RequireRectTransform(popup.m_likeParticles->object())
        .Place({0.5f, 1.f}, {0.f, -220.f}, {0.f, 0.f});
    popup.m_yesLikeButton =
        &Answer(like, "YesLikeButton", engine::ButtonKind::Primary, "YES!", "thumbs-up", 270.f);
    popup.m_noLikeButton =
        &Answer(like, "NoLikeButton", engine::ButtonKind::Secondary, "NOT REALLY", "", 90.f);
    popup.m_likeLayout = &like.object();

    engine::RectTransform& rate = Page(parts.card, "RateLayout");
    engine::RectTransform& stars = engine::CreateUiObject(rate, "TopLayout");
    stars.Place({0.5f, 1.f}, {0.f, -230.f}, {720.f, 140.f});
    for (int i = 0; i < kStarCount; ++i) {
        engine::UiImage& star = Kit::MakeIcon(stars, "Star" + std::to_string(i), "star", c.coin);
        // Star 0 is at (0 - 2) * 144 = -288, star 2 at 0 and star 4 at 288. Stars 124 wide leave
        // 20 between them and span 700 of the strip's 720.
        star.rectTransform().Place({0.5f, 0.5f}, {(static_cast<float>(i) - 2.f) * 144.f, 0.f},
                                   {124.f, 124.f});
    }
    Kit::MakeMessage(rate, "Question", "WOULD YOU RATE US 5 STARS?", {0.f, -360.f}, {760.f, 140.f});
    popup.m_yesRateButton = &Answer(rate, "YesRateButton", engine::ButtonKind::Vip, "RATE", "star", 270.f);
    popup.m_noRateButton = &Answer(rate, "NoRateButton", engine::ButtonKind::Secondary, "LATER", "", 90.f);
    popup.m_topLayout = &stars.object();
    // Neither page is hidden here; the popup receives both objects and can switch between them.
    popup.m_rateLayout = &rate.object();

    // The answers the prompt waits for; the popup's own handlers run beside them.
    // (Buttons and popup go together, so these registrations need no removal.)
    popup.m_noLikeButton->onClick.Add(&popup, &RatingPopup::NegativeButton);
    // LATER counts as the neutral answer, while NOT REALLY on the first page is the negative one.
    // YES! has no registration here, so pressing it sends no answer through these calls.
    popup.m_noRateButton->onClick.Add(&popup, &RatingPopup::NeutralButton);
    popup.m_yesRateButton->onClick.Add(&popup, &RatingPopup::PositiveButton);
    return popup;
}

}  // namespace Zorvan::Content
