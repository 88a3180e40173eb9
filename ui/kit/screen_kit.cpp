/*
 * Builds shared interface pieces as small trees of canvas nodes and wires their parts into the
 * components that drive them. Larger builders stack smaller ones: an icon button reshapes a push
 * button, a footer button repositions one, and a notice joins an icon and a message. Fonts and
 * palette colours come largely from the style held by the canvas system of the parent's world.
 * Results refer to the live nodes, so callers can adjust them afterwards.
 */
#include "ui/kit/screen_kit.h"

#include "engine/canvas/canvas_particles.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/core/world.h"

namespace Zorvan::UI::Kit {

namespace {

constexpr const char* kSafeAreaName = "SafeArea";

// The image is fully transparent and serves only as a rectangle that receives touches. It covers
// its parent, so a caller that wants a smaller area must set the anchors again, as MakePushButton
// does.
engine::UiImage& TouchCatcher(engine::RectTransform& parent, std::string name) {
    engine::UiImage& catcher = engine::CreateImage(parent, std::move(name), "", engine::Color::Clear());
    catcher.rectTransform().StretchToParent();
    return catcher;
}

}  // namespace

// The style belongs to the world's canvas system, so every node of one world gives the same
// result.
const engine::UiStyle& Style(engine::RectTransform& anyNode) {
    return anyNode.world().Get<engine::CanvasSystem>().style();
}

engine::Text& MakeLabel(engine::RectTransform& parent, std::string name, std::string text, float fontSize,
                        engine::Color color, bool bold) {
    engine::Text& label = engine::CreateText(parent, std::move(name), std::move(text), fontSize, color);
    const engine::UiStyle& style = Style(parent);
    label.SetFont(bold ? style.type.bold : style.type.regular);
    // Text too long for its box shrinks to at most half size: a 40 point label may go down to 20.
    // Wrapping is off, so it stays on one line while it shrinks.
    label.SetBestFit(true, fontSize * 0.5f, fontSize);
    label.SetWordWrap(false);
    // A label usually lies over something touchable; as a target it would take the touch meant for
    // the node below.
    label.raycastTarget = false;
    return label;
}

engine::UiImage& MakeIcon(engine::RectTransform& parent, std::string name, std::string_view icon,
                          engine::Color color) {
    // Callers pass the bare icon name, and the prefix is added here: "coin" becomes "icon-coin".
    engine::UiImage& image = engine::CreateImage(parent, std::move(name), "icon-" + std::string(icon), color);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

engine::UiImage& MakeDecor(engine::RectTransform& parent, std::string name, std::string_view sprite,
                           engine::Color color) {
    engine::UiImage& image = engine::CreateImage(parent, std::move(name), sprite, color);
    image.raycastTarget = false;
    return image;
}

// Makes an effect that stays silent until something calls Play, then emits one burst. The node has
// no size of its own, so the particles spread from a point placed in the parent.
engine::ParticleSystemComponent& MakeBurst(engine::RectTransform& parent, std::string name,
                                           const BurstLook& look) {
    engine::RectTransform& node = engine::CreateUiObject(parent, std::move(name));
    node.SetSizeDelta({0.f, 0.f});
    auto& ps = node.object().AddComponent<engine::ParticleSystemComponent>();
    ps.playOnEnable = false;
    // Keeps the burst moving while game time is stopped, as interface animations need when the
    // game is paused.
    ps.useUnscaledTime = true;
    engine::ParticleMainModule& main = ps.main();
    main.duration = look.lifetime;
    main.looping = false;
    // Each particle lives between 70% and 100% of the given lifetime, so they do not all vanish at
    // the same instant. None outlives the system's duration by more than its own birth time, which
    // is 0 here.
    main.startLifetime = {look.lifetime * 0.7f, look.lifetime};
    main.startSpeed = {look.speedMin, look.speedMax};
    main.startSize = {look.sizeMin, look.sizeMax};
    main.startRotation = {0.f, 360.f};
    main.startColor = {look.color.r, look.color.g, look.color.b, look.color.a};
    // Leaves room for four overlapping bursts when the effect is replayed quickly: a count of 6
    // allows 24 particles.
    main.maxParticles = look.count * 4;
    // No steady emission: all particles come from the single burst at time 0.
    ps.emission().rateOverTime = 0.f;
    ps.emission().bursts = {{0.f, look.count}};
    ps.shape().shape = engine::ParticleShape::Sphere;
    ps.shape().radius = 8.f;
    ps.sizeOverLifetime().enabled = true;
    // Particles shrink to nothing over their life, so they need no fade to disappear smoothly.
    ps.sizeOverLifetime().size = engine::ParticleCurve::linear(1.f, 0.f);
    auto& graphic = node.object().AddComponent<engine::CanvasParticles>();
    graphic.SetSprite(look.sprite);
    return ps;
}

// Builds a button in two layers. The outer node is an invisible touch rectangle of the requested
// size; inside it, Anim holds all that is drawn except the click effect. The creation order under
// Anim is face, icon, label, veil, badge, which puts the veil after the content it darkens and the
// badge after the veil.
PushButton& MakePushButton(engine::RectTransform& parent, std::string name, const ButtonLook& look) {
    const engine::UiStyle& style = Style(parent);
    const engine::ButtonStyle& face = style.button(look.kind);

    engine::UiImage& hit = TouchCatcher(parent, std::move(name));
    engine::RectTransform& rt = hit.rectTransform();
    // Undoes the stretch made by TouchCatcher. With both anchors at one point, the size delta is
    // the button's actual size.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(look.size);
    PushButton& button = rt.object().AddComponent<PushButton>();
    button.colors = face.tints;

    engine::RectTransform& anim = engine::CreateUiObject(rt, "Anim");
    anim.StretchToParent();
    // The button is given the inner node, so scaling or moving it leaves the touch rectangle
    // unchanged.
    button.m_animationTransform = &anim;
    engine::UiImage& body = MakeDecor(anim, "Face", face.sprite, engine::Color::White());
    body.rectTransform().StretchToParent();
    // The state tints go to the visible face, because tinting the transparent outer image would
    // show nothing.
    button.targetGraphic = &body;

    // The sprite's lip takes the bottom 12 units: centre the content on the face above it.
    const engine::Vec4 content(36.f, 12.f, 36.f, 0.f);
    // The text starts at the left margin unless an icon pushes it to the right.
    float textLeft = content.x;
    if (!look.icon.empty()) {
        engine::UiImage& icon = MakeIcon(anim, "Icon", look.icon, face.iconColor);
        // Half the button's height, capped at 72: a height of 100 gives 50, and a height of 200
        // gives 72.
        const float iconSize = std::min(72.f, look.size.y * 0.5f);
        if (look.label.empty()) {
            // An icon alone is centred on the face, 6 units above the middle, which is half of the
            // 12 unit lip.
            icon.rectTransform().Place({0.5f, 0.5f}, {0.f, content.y * 0.5f}, {iconSize, iconSize});
        } else {
            icon.rectTransform().Place({0.f, 0.5f}, {content.x, content.y * 0.5f}, {iconSize, iconSize},
                                       {0.f, 0.5f});
            // For a button 100 high, the text begins at 36 + 50 + 12 = 98.
            textLeft += iconSize + 12.f;
        }
        button.m_icons.emplace_back(&icon);
    }
    if (!look.label.empty()) {
        engine::Text& label = MakeLabel(anim, "Label", look.label, face.fontSize, face.textColor);
        label.SetFont(face.font);
        label.rectTransform().StretchToParent({textLeft, content.y, content.z, content.w});
        button.m_texts.emplace_back(&label);
    }

    // Uses the same sprite as the face so that the darkening follows its outline. It starts
    // inactive, as does the badge below.
    engine::UiImage& veil = MakeDecor(anim, "Veil", face.sprite, engine::Color(0.f, 0.f, 0.f, 0.4f));
    veil.rectTransform().StretchToParent();
    veil.object().SetActive(false);
    button.m_blackVeilGameObject = &veil.object();

    engine::UiImage& badge = MakeDecor(anim, "Badge", "badge", engine::Color::White());
    badge.preserveAspect = true;
    badge.rectTransform().Place({1.f, 1.f}, {-10.f, -10.f}, {64.f, 64.f}, {0.5f, 0.5f});
    engine::Text& badgeText = MakeLabel(badge.rectTransform(), "Text", "!", 40.f, style.palette.textLight);
    badge.object().SetActive(false);
    button.m_useNotification = true;
    button.m_notificationParent = &badge.object();
    button.m_notificationText = &badgeText;

    // Parented to the outer node, so the effect does not follow the scaling of Anim.
    button.m_clickParticles = &MakeBurst(rt, "ClickFX", {.color = style.palette.coin});
    return button;
}

// Starts from an ordinary push button with an icon and no label, then replaces its face and veil
// with circles. The icon name must not be empty, since the icon list is read below.
PushButton& MakeIconButton(engine::RectTransform& parent, std::string name, std::string_view icon,
                           engine::Color face, float diameter) {
    PushButton& button = MakePushButton(parent, std::move(name),
                                        {.kind = engine::ButtonKind::Secondary,
                                         .label = "",
                                         .icon = std::string(icon),
                                         .size = {diameter, diameter}});
    // The cast relies on MakePushButton having set a UiImage as the target graphic.
    auto* body = dynamic_cast<engine::UiImage*>(button.targetGraphic.get());
    body->SetSprite("circle");
    body->SetColor(face);
    body->preserveAspect = true;
    if (engine::UiImage* veil = button.m_blackVeilGameObject->GetComponent<engine::UiImage>()) {
        veil->SetSprite("circle");
        veil->preserveAspect = true;
    }
    engine::RectTransform& iconRect = button.m_icons.front()->rectTransform();
    // Placed again because the circle has no lip to allow for and the 72 unit cap does not apply:
    // a diameter of 160 gives an icon of 80, at the exact centre.
    iconRect.Place({0.5f, 0.5f}, {0.f, 0.f}, {diameter * 0.5f, diameter * 0.5f});
    return button;
}

// Safe to call repeatedly: a direct child with the expected name is reused, so a screen gets one
// inset node however many builders ask for it. Only direct children are searched, so moving that
// node deeper would lead to a second one.
engine::RectTransform& SafeArea(engine::Component& screen) {
    engine::Object& root = screen.object();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (root.child(i).name() == kSafeAreaName) {
            return engine::RequireRectTransform(root.child(i));
        }
    }
    engine::RectTransform& safe = engine::CreateUiObject(engine::RequireRectTransform(root), kSafeAreaName);
    safe.StretchToParent();
    safe.object().AddComponent<SafeAreaInset>();
    return safe;
}

// Covers the panel with a touch catcher and hands it to the panel, which can switch it to block
// input.
void SetupPanelNode(AUIPanel& panel) {
    engine::UiImage& blocker = TouchCatcher(engine::RequireRectTransform(panel.object()), "ClickBlocker");
    panel.m_blockClickGO = &blocker.object();
}

MoveAndFadeRectTransform& MakeContainer(engine::RectTransform& parent, std::string name,
                                        engine::Vec2 hideOffset, float duration) {
    engine::RectTransform& box = engine::CreateUiObject(parent, std::move(name));
    // Fills the parent, so content placed inside uses the same coordinates as the parent until the
    // container is moved by its offset.
    box.StretchToParent();
    auto& container = box.object().AddComponent<MoveAndFadeRectTransform>();
    container.m_canvasGroup = &box.object().AddComponent<engine::CanvasGroup>();
    container.m_HideOffset = hideOffset;
    container.m_duration = duration;
    return container;
}

engine::RectTransform& AddContainer(AUIPanel& panel, engine::RectTransform& parent, std::string name,
                                    engine::Vec2 hideOffset, float duration) {
    MoveAndFadeRectTransform& container = MakeContainer(parent, std::move(name), hideOffset, duration);
    // Registration is what lets the panel reach the container; one made with MakeContainer alone
    // is not in its list.
    panel.m_containerMoveArray.emplace_back(&container);
    return container.rect();
}

// Assembles the frame of a popup: backdrop, card with shadow and title, click blocker and
// transition. The root keeps its children in that order, so the blocker comes after the card it
// has to cover.
PopupNode SetupPopupNode(AUIPopup& popup, engine::Vec2 cardSize, const std::string& title) {
    PopupNode node;
    engine::RectTransform& root = engine::RequireRectTransform(popup.object());
    const engine::UiStyle& style = Style(root);
    const engine::UiPalette& c = style.palette;

    // The backdrop takes every touch that misses the card.
    engine::UiImage& dim = engine::CreateImage(root, "Dim", "", c.overlayDim);
    dim.rectTransform().StretchToParent();
    auto& dimGroup = dim.object().AddComponent<engine::CanvasGroup>();

    engine::RectTransform& box = engine::CreateUiObject(root, "Card");
    box.Place({0.5f, 0.5f}, {0.f, 0.f}, cardSize);
    auto& cardGroup = box.object().AddComponent<engine::CanvasGroup>();
    engine::UiImage& shadow = MakeDecor(box, "Shadow", "panel-shadow", c.shadow);
    // Negative insets let the shadow reach beyond the card on each side. The extra 10 units at the
    // bottom, taken from the top, shift it downwards without changing its height.
    shadow.rectTransform().StretchToParent(engine::Vec4(-engine::kShadowSpread, -engine::kShadowSpread - 10.f,
                                                        -engine::kShadowSpread,
                                                        -engine::kShadowSpread + 10.f));
    // Not made with MakeDecor, which would let touches through: the panel stops those on the card
    // from reaching the backdrop.
    engine::UiImage& panel = engine::CreateImage(box, "Panel", "panel", c.panel);
    panel.rectTransform().StretchToParent();

    engine::UiImage& header = MakeDecor(box, "Header", "pill", c.accent);
    // The header is centred on the card's top edge, half above it. Its width leaves 120 units free
    // up to a limit of 640: a 700 wide card gets 580, a 900 wide one 640.
    header.rectTransform().Place({0.5f, 1.f}, {0.f, 0.f}, {std::min(cardSize.x - 120.f, 640.f), 130.f},
                                 {0.5f, 0.5f});
    node.title = &MakeLabel(header.rectTransform(), "Title", title, style.type.subtitle, c.textLight);
    node.title->rectTransform().StretchToParent(engine::Vec4(30.f, 8.f, 30.f, 8.f));

    engine::UiImage& blocker = TouchCatcher(root, "ClickBlocker");
    // Starts inactive, otherwise it would swallow every touch on the card.
    blocker.object().SetActive(false);
    popup.m_blockClickGO = &blocker.object();

    // The transition fades the backdrop and card through their own groups, but scales only the
    // card, so the backdrop keeps covering the screen.
    auto& transition = root.object().AddComponent<PopupTransition>();
    transition.m_popup = &popup;
    transition.m_dim = &dimGroup;
    transition.m_cardGroup = &cardGroup;
    transition.m_card = &box;
    node.card = &box;
    node.transition = &transition;
    node.dim = &dim;
    return node;
}

engine::Text& MakeMessage(engine::RectTransform& card, std::string name, std::string text,
                          engine::Vec2 position, engine::Vec2 size, float fontSize) {
    const engine::UiStyle& style = Style(card);
    // A size of 0 or less selects the style's body size.
    const float points = fontSize > 0.f ? fontSize : style.type.body;
    engine::Text& message =
        MakeLabel(card, std::move(name), std::move(text), points, style.palette.textDark, /*bold=*/false);
    // MakeLabel turns wrapping off, so it is turned on again here for texts of several lines.
    message.SetWordWrap(true);
    message.rectTransform().Place({0.5f, 1.f}, position, size);
    return message;
}

NoticeParts MakeNotice(engine::RectTransform& card, const NoticeLook& look) {
    engine::UiImage& icon = MakeIcon(card, look.iconName, look.icon, look.iconColor);
    // Icon and message are both anchored to the card's top edge, so negative y values move them
    // down into the card.
    icon.rectTransform().Place({0.5f, 1.f}, {0.f, look.iconY}, {look.iconSize, look.iconSize});
    engine::Text& message =
        MakeMessage(card, look.messageName, look.message, {0.f, look.messageY}, look.messageSize);
    return {icon, message};
}

PushButton& MakeFooterButton(engine::RectTransform& card, std::string name, const ButtonLook& look,
                             float bottom, float x) {
    PushButton& button = MakePushButton(card, std::move(name), look);
    // Replaces the centre anchor from MakePushButton with the bottom middle of the card, so x is
    // measured from the middle and bottom from the lower edge.
    button.rectTransform().Place({0.5f, 0.f}, {x, bottom}, look.size);
    return button;
}

AnswerParts MakeAnswers(engine::RectTransform& card, const AnswerLook& look) {
    // The spacing runs between the two anchored positions, not between the buttons' edges: 400
    // puts the primary at -200 and the secondary at 200. Buttons 360 wide then leave a gap of 40.
    const float half = look.spacing * 0.5f;
    PushButton& primary =
        MakeFooterButton(card, look.primaryName,
                         {.kind = engine::ButtonKind::Primary, .label = look.primaryLabel, .size = look.size},
                         look.bottom, -half);
    PushButton& secondary = MakeFooterButton(
        card, look.secondaryName,
        {.kind = engine::ButtonKind::Secondary, .label = look.secondaryLabel, .size = look.size}, look.bottom,
        half);
    return {primary, secondary};
}

CurrencyCounter& MakeCounter(engine::RectTransform& parent, std::string name, std::string_view iconSprite,
                             engine::Vec2 size, engine::Vec2 hiddenOffset) {
    const engine::UiStyle& style = Style(parent);
    engine::RectTransform& rt = engine::CreateUiObject(parent, std::move(name));
    rt.SetSizeDelta(size);
    auto& counter = rt.object().AddComponent<CurrencyCounter>();
    counter.m_canvasGroup = &rt.object().AddComponent<engine::CanvasGroup>();
    counter.m_rectTransformParent = &rt;
    counter.m_hiddenOffset = hiddenOffset;

    // A separate inner node carries the visuals, so shaking it does not disturb the outer
    // rectangle that the counter also holds.
    engine::RectTransform& shake = engine::CreateUiObject(rt, "Body");
    shake.StretchToParent();
    counter.m_shakeParent = &shake;
    MakeDecor(shake, "Back", "pill", style.palette.shadow).rectTransform().StretchToParent();
    const float iconSize = size.y * 1.1f;
    engine::UiImage& icon = MakeDecor(shake, "Icon", iconSprite, engine::Color::White());
    icon.preserveAspect = true;
    // The icon is taller than the bar and hangs over its left end by a fifth of its width: a
    // height of 80 gives an icon of 88, shifted 17.6 to the left.
    icon.rectTransform().Place({0.f, 0.5f}, {-iconSize * 0.2f, 0.f}, {iconSize, iconSize}, {0.f, 0.5f});
    counter.m_iconRect = &icon.rectTransform();
    engine::Text& value = MakeLabel(shake, "Value", "0", size.y * 0.6f, style.palette.textLight);
    // Starts just past the icon: with an icon of 88 its right edge is at 70.4 and the text begins
    // at 74.8.
    value.rectTransform().StretchToParent(engine::Vec4(iconSize * 0.85f, 6.f, 24.f, 6.f));
    counter.m_counterTextArray.emplace_back(&value);
    counter.m_burstParticleSystem =
        &MakeBurst(icon.rectTransform(), "BurstFX", {.color = style.palette.coin});
    counter.m_loopParticleSystem =
        &MakeBurst(icon.rectTransform(), "LoopFX", {.count = 6, .color = style.palette.coin});
    return counter;
}

// The slide component shares a node with a transparent image, which gives it a touchable rectangle
// over the whole parent.
InputControllers::CanvasSlideArea& MakeTouchArea(engine::RectTransform& parent, std::string name) {
    engine::UiImage& area = TouchCatcher(parent, std::move(name));
    return area.object().AddComponent<InputControllers::CanvasSlideArea>();
}

}  // namespace Zorvan::UI::Kit
