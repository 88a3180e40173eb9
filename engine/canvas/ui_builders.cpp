/*
 * Builds ready-made widgets by creating a node, adding its components and filling them with
 * sprites, fonts and colours. The button and input field builders stack on the image and text
 * builders and then replace some of the defaults those set, so the order of calls within them
 * matters. Text, button and field builders read the style from the world's CanvasSystem, which
 * therefore has to be there first.
 */
#include "engine/canvas/ui_builders.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

Canvas& CreateCanvas(World& world, std::string name, int sortOrder) {
    RectTransform& root = CreateUiObject(world, std::move(name));
    CanvasScaler& scaler = root.object().AddComponent<CanvasScaler>();
    scaler.matchWidthOrHeight = 0.5f;
    Canvas& canvas = root.object().AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
}

UiImage& CreateImage(RectTransform& parent, std::string name, std::string_view sprite, Color color) {
    RectTransform& rt = CreateUiObject(parent, std::move(name));
    UiImage& image = rt.object().AddComponent<UiImage>();
    if (!sprite.empty()) {
        image.SetSprite(sprite);
        // The sprite has to be set before this test. An unknown name leaves the new image's
        // default sprite in place, and the type is then taken from that.
        image.type = image.sprite().hasBorder() ? ImageType::Sliced : ImageType::Simple;
    }
    image.SetColor(color);
    return image;
}

Text& CreateText(RectTransform& parent, std::string name, std::string text, float fontSize, Color color) {
    RectTransform& rt = CreateUiObject(parent, std::move(name));
    rt.StretchToParent();
    Text& t = rt.object().AddComponent<Text>();
    t.SetFont(rt.world().Get<CanvasSystem>().style().type.regular);
    t.SetText(std::move(text));
    t.SetFontSize(fontSize);
    t.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    t.SetColor(color);
    // Labels lie on top of buttons and fields, so they must not catch the pointer meant for the
    // graphic below.
    t.raycastTarget = false;
    return t;
}

Button& CreateButton(RectTransform& parent, std::string name, ButtonKind kind, std::string label,
                     std::string_view icon) {
    const UiStyle& style = parent.world().Get<CanvasSystem>().style();
    const ButtonStyle& look = style.button(kind);
    UiImage& face = CreateImage(parent, std::move(name), look.sprite);
    RectTransform& rt = face.rectTransform();
    rt.SetSizeDelta({480.f, 150.f});
    Button& button = rt.object().AddComponent<Button>();
    button.colors = look.tints;
    button.targetGraphic = &face;

    // The sprite's lip takes the bottom 12 pixels: centre the content on the face above it.
    const Vec4 content(36.f, 12.f, 36.f, 0.f);
    // Without an icon the label starts at the left padding of 36; with one it starts at 36 + 72 +
    // 12 = 120.
    float textLeft = content.x;
    if (!icon.empty()) {
        UiImage& glyph = CreateImage(rt, "Icon", "icon-" + std::string(icon), look.iconColor);
        glyph.raycastTarget = false;
        glyph.preserveAspect = true;
        // Half of the 12 unit lip lifts the icon by 6, to the middle of the face above the lip.
        glyph.rectTransform().Place({0.f, 0.5f}, {content.x, content.y * 0.5f}, {72.f, 72.f}, {0.f, 0.5f});
        textLeft += 72.f + 12.f;
    }
    Text& text = CreateText(rt, "Label", std::move(label), look.fontSize, look.textColor);
    text.SetFont(look.font);
    // With the default size of 46 the label may shrink to 27.6. Wrapping is off, so a long label
    // gets smaller instead of breaking into lines.
    text.SetBestFit(true, look.fontSize * 0.6f, look.fontSize);
    text.SetWordWrap(false);
    // Replaces the full stretch set by CreateText, keeping the label clear of the icon and the
    // lip.
    text.rectTransform().StretchToParent({textLeft, content.y, content.z, content.w});
    return button;
}

InputField& CreateInputField(RectTransform& parent, std::string name, std::string placeholder) {
    const UiStyle& style = parent.world().Get<CanvasSystem>().style();
    UiImage& box = CreateImage(parent, std::move(name), "panel-small", style.palette.panelAlt);
    RectTransform& rt = box.rectTransform();
    rt.SetSizeDelta({640.f, 120.f});
    InputField& field = rt.object().AddComponent<InputField>();
    field.targetGraphic = &box;

    const Vec4 inset(32.f, 12.f, 32.f, 12.f);
    Text& hint =
        CreateText(rt, "Placeholder", std::move(placeholder), style.type.body, style.palette.textMuted);
    hint.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
    // The hint and the typed text share one inset, so both start at the same left edge.
    hint.rectTransform().StretchToParent(inset);
    Text& text = CreateText(rt, "Text", "", style.type.body, style.palette.textDark);
    text.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
    text.SetWordWrap(false);
    text.rectTransform().StretchToParent(inset);
    field.textComponent = &text;
    field.placeholder = &hint;
    return field;
}

}  // namespace engine
