// The screen kit: typed builders for the parts every screen is made of, so a screen's
// layout (content/screens/) reads like its picture. Call them while a template or a
// scene is being built: the components' creation hooks run when the build ends, after
// every field has been set.
//
//   // A panel: full-screen node, click blocker, and its slide-and-fade containers.
//   MainPanel& home = Kit::MakePanel<MainPanel>(host.panels(), "MainPanel");
//   RectTransform& top = Kit::AddContainer(home, Kit::SafeArea(home), "Top", {0.f, 400.f});
//   top.Place({0.5f, 1.f}, {0.f, -60.f}, {960.f, 300.f});
//
//   // A button: style, label, icon, badge, animation node, canvas particles, object name.
//   PushButton& play = Kit::MakePushButton(bottom, "PlayBtn", {.kind = engine::ButtonKind::Primary,
//                                                             .label = "PLAY", .icon = "play"});
//   PushButton& gear = Kit::MakeIconButton(top, "SettingsBtn", "cog", palette.secondary);
//
//   // A popup: dim backdrop, card with header, show and hide transition; on its card a
//   // notice (icon and message) and the answers at its foot.
//   auto parts = Kit::MakePopup<LeaveGamePopup>(host.popups(), "LeaveGamePopup", {860.f, 720.f},
//                                                "Leave the game?");
//   Kit::MakeNotice(parts.card, {.icon = "flag-checkered", .message = "Your progress is saved."});
//   auto answers = Kit::MakeAnswers(parts.card, {.primaryName = "DeclineBtn", .primaryLabel = "Stay",
//                                                .secondaryName = "AcceptBtn", .secondaryLabel = "Leave"});
//
//   // A labelled counter: icon, value text, burst particles; a touch area for input.
//   CurrencyCounter& coins = Kit::MakeCounter(top, "CoinCounter", "coin", {360.f, 110.f});
//   CanvasSlideArea& wheel = Kit::MakeTouchArea(hud, "SteeringArea");
//
// Sizes are reference units of the 1080x1920 canvas; colours and fonts come from the
// world's UiStyle. Objects are named so that the bot and the tests can find every
// pressable widget by "Screen/Widget".
#pragma once

#include <string>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_style.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"
#include "ui/currency/currency_counter.h"
#include "ui/kit/canvas_slide_area.h"
#include "ui/kit/popup_transition.h"
#include "ui/kit/safe_area_inset.h"
#include "ui/move_and_fade_rect_transform.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"
#include "ui/ui_popup.h"

namespace Zorvan::UI::Kit {

const engine::UiStyle& Style(engine::RectTransform& anyNode);

// ---- texts and images ----

// A text in the style's bold (or regular) font, shrinking to fit its box.
engine::Text& MakeLabel(engine::RectTransform& parent, std::string name, std::string text, float fontSize,
                        engine::Color color, bool bold = true);
// An icon from the icon font ("star" is the sprite "icon-star"), keeping its aspect.
engine::UiImage& MakeIcon(engine::RectTransform& parent, std::string name, std::string_view icon,
                          engine::Color color);
// A graphic that only draws, never takes touches.
engine::UiImage& MakeDecor(engine::RectTransform& parent, std::string name, std::string_view sprite,
                           engine::Color color);

// ---- particles drawn in the canvas pass ----

struct BurstLook {
    int count = 14;
    engine::Color color = engine::Color::White();
    float speedMin = 350.f, speedMax = 750.f;  // reference units per second
    float sizeMin = 14.f, sizeMax = 30.f;
    float lifetime = 0.45f;
    std::string sprite = "circle";
};
// A burst effect on a new last child of `parent` (drawn over it), stopped until played.
engine::ParticleSystemComponent& MakeBurst(engine::RectTransform& parent, std::string name,
                                           const BurstLook& look = {});

// ---- buttons ----

struct ButtonLook {
    engine::ButtonKind kind = engine::ButtonKind::Primary;
    std::string label{};
    std::string icon{};  // empty: no icon
    engine::Vec2 size{480.f, 150.f};
};
// A PushButton: a touch node with the face under an animation node (the squash and
// bounce scale it, not the hit area), label, icon, black veil, notification badge and
// a click burst.
PushButton& MakePushButton(engine::RectTransform& parent, std::string name, const ButtonLook& look);
// A round button with one centred icon on a circle of `face` colour.
PushButton& MakeIconButton(engine::RectTransform& parent, std::string name, std::string_view icon,
                           engine::Color face, float diameter = 150.f);

// ---- panels and popups ----

// The node under `screen` that keeps clear of notches and rounded corners.
engine::RectTransform& SafeArea(engine::Component& screen);

void SetupPanelNode(AUIPanel& panel);
// A full-screen panel node with its click blocker (a transparent, touch-swallowing image
// over everything, which the panel switches).
template <class P>
P& MakePanel(engine::RectTransform& parent, std::string name) {
    engine::RectTransform& rt = engine::CreateUiObject(parent, std::move(name));
    rt.StretchToParent();
    P& panel = rt.object().AddComponent<P>();
    SetupPanelNode(panel);
    return panel;
}

// A container that slides by `hideOffset` and fades when hidden; registered with the panel.
engine::RectTransform& AddContainer(AUIPanel& panel, engine::RectTransform& parent, std::string name,
                                    engine::Vec2 hideOffset, float duration = 0.4f);
// The same, not registered: for the panels' own containers (tutorial, keys, fever).
MoveAndFadeRectTransform& MakeContainer(engine::RectTransform& parent, std::string name,
                                        engine::Vec2 hideOffset, float duration = 0.4f);

template <class P>
struct PopupParts {
    P& popup;
    engine::RectTransform& card;  // the white card: put the popup's content here
    engine::Text& title;          // the header's text
    PopupTransition& transition;
    engine::UiImage& dim;  // the backdrop, for popups that animate it themselves
};

struct PopupNode {
    engine::RectTransform* card = nullptr;
    engine::Text* title = nullptr;
    PopupTransition* transition = nullptr;
    engine::UiImage* dim = nullptr;
};
PopupNode SetupPopupNode(AUIPopup& popup, engine::Vec2 cardSize, const std::string& title);
// A popup: dim backdrop that takes touches, a card of `cardSize` with its shadow and a
// header pill, and the transition that fades the backdrop and pops the card.
template <class P>
PopupParts<P> MakePopup(engine::RectTransform& parent, std::string name, engine::Vec2 cardSize,
                        const std::string& title) {
    engine::RectTransform& rt = engine::CreateUiObject(parent, std::move(name));
    rt.StretchToParent();
    P& popup = rt.object().AddComponent<P>();
    const PopupNode node = SetupPopupNode(popup, cardSize, title);
    return {popup, *node.card, *node.title, *node.transition, *node.dim};
}

// ---- what goes on a popup's card ----
// Positions are from the top centre of the card (negative: down), or, for the buttons
// at its foot, from the bottom centre (positive: up).

// A wrapped, centred message in the card's text colour, in the body size unless given.
engine::Text& MakeMessage(engine::RectTransform& card, std::string name, std::string text,
                          engine::Vec2 position, engine::Vec2 size, float fontSize = 0.f);

// An icon with a message under it: what most notices on a card say.
struct NoticeLook {
    std::string icon{};
    engine::Color iconColor = engine::Color::White();
    std::string message{};
    engine::Vec2 messageSize{700.f, 120.f};
    float iconY = -200.f;
    float iconSize = 150.f;
    float messageY = -320.f;
    std::string iconName = "Icon";
    std::string messageName = "Message";
};
struct NoticeParts {
    engine::UiImage& icon;
    engine::Text& message;
};
NoticeParts MakeNotice(engine::RectTransform& card, const NoticeLook& look);

// A button at the foot of the card, `bottom` above its bottom edge and `x` off its
// centre, of the look's size.
PushButton& MakeFooterButton(engine::RectTransform& card, std::string name, const ButtonLook& look,
                             float bottom = 110.f, float x = 0.f);

// Two answers side by side at the foot of the card: the primary one on the left, the
// secondary one on the right.
struct AnswerLook {
    std::string primaryName{}, primaryLabel{};
    std::string secondaryName{}, secondaryLabel{};
    engine::Vec2 size{340.f, 150.f};
    float bottom = 110.f;
    float spacing = 380.f;  // between the two centres
};
struct AnswerParts {
    PushButton& primary;
    PushButton& secondary;
};
AnswerParts MakeAnswers(engine::RectTransform& card, const AnswerLook& look);

// ---- counters and touch areas ----

// A labelled counter: a pill with an icon sprite ("coin", "icon-key"), the value text and
// a gain burst; it slides by `hiddenOffset` when hidden.
CurrencyCounter& MakeCounter(engine::RectTransform& parent, std::string name, std::string_view iconSprite,
                             engine::Vec2 size, engine::Vec2 hiddenOffset = {0.f, 0.f});
// An invisible touch area that drives a SlideArea.
InputControllers::CanvasSlideArea& MakeTouchArea(engine::RectTransform& parent, std::string name);

}  // namespace Zorvan::UI::Kit
