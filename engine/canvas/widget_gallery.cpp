/*
 * Builds a demonstration screen out of two canvases: a column of widget rows, and a popup sorted
 * above it. Small helpers create rows and cells and attach layout sizes; the layout groups then
 * place the children, while the popup's parts are placed by hand. Fonts are loaded before any text
 * is made. Within a row, children come first, EvenWidths second and individual width changes last,
 * since EvenWidths overwrites the widths of every child present.
 */
#include "engine/canvas/widget_gallery.h"

#include <array>
#include <string>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/linear_layout_group.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/rect_mask.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Adds a new LayoutElement without looking for an existing one, so call it once for a node that
// has none. Callers pass -1 for an axis they leave open, and use the returned element to set a
// flexible width.
LayoutElement& Sized(RectTransform& rt, float preferredWidth, float preferredHeight) {
    LayoutElement& e = rt.object().AddComponent<LayoutElement>();
    e.preferredWidth = preferredWidth;
    e.preferredHeight = preferredHeight;
    return e;
}

RectTransform& Row(RectTransform& column, std::string name, float height, float spacing = 24.f) {
    RectTransform& row = CreateUiObject(column, std::move(name));
    // A row fixes only its height; its width is left to the column that holds it.
    Sized(row, -1.f, height);
    auto& layout = row.object().AddComponent<HorizontalLayoutGroup>();
    layout.spacing = spacing;
    layout.childAlignment = TextAnchor::MiddleCenter;
    return row;
}

// An empty node for the row's layout to size. Whatever is stretched inside follows the cell, and
// can also reach past it, as a shadow does.
RectTransform& Cell(RectTransform& row, std::string name) {
    return CreateUiObject(row, std::move(name));
}

// Gives every child of a row the same width, whatever its content asks for.
void EvenWidths(RectTransform& row) {
    Object& o = row.object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        // An element that is already there is reused, so sizes set earlier by Sized are
        // overwritten rather than doubled.
        LayoutElement* e = o.child(i).GetComponent<LayoutElement>();
        if (e == nullptr) {
            e = &o.child(i).AddComponent<LayoutElement>();
        }
        // Zero minimum and preferred widths cancel the size a sprite or label would ask for. All
        // the space is then shared by flexible weight, equally at first.
        e->minWidth = 0.f;
        e->preferredWidth = 0.f;
        e->flexibleWidth = 1.f;
    }
}

// A panel sprite with its soft shadow, filling `cell`.
UiImage& ShadowedPanel(RectTransform& cell, std::string_view sprite, Color color, const UiPalette& palette) {
    // The shadow is created before the panel so that it lies behind it.
    UiImage& shadow = CreateImage(cell, "Shadow", "panel-shadow", palette.shadow);
    shadow.raycastTarget = false;
    // Negative insets grow the shadow by 24 on every side, and the 10 moves it down: it reaches 34
    // below the cell but only 14 above.
    shadow.rectTransform().StretchToParent(
        Vec4(-kShadowSpread, -kShadowSpread - 10.f, -kShadowSpread, -kShadowSpread + 10.f));
    UiImage& panel = CreateImage(cell, "Panel", sprite, color);
    panel.rectTransform().StretchToParent();
    return panel;
}

UiImage& Filled(RectTransform& cell, std::string name, std::string_view sprite, Color color,
                FillMethod method, int origin, float amount) {
    UiImage& image = CreateImage(cell, std::move(name), sprite, color);
    // Set after CreateImage, which has already chosen Simple or Sliced from the sprite's borders.
    image.type = ImageType::Filled;
    image.fillMethod = method;
    image.fillOrigin = origin;
    image.SetFillAmount(amount);
    // A radial fill has to stay round, whereas a bar should stretch to its track.
    image.preserveAspect = method == FillMethod::Radial360;
    image.rectTransform().StretchToParent();
    return image;
}

Text& Label(RectTransform& parent, std::string name, std::string text, float size, Color color,
            bool bold = false) {
    Text& t = CreateText(parent, std::move(name), std::move(text), size, color);
    if (bold) {
        t.SetFont(parent.world().Get<CanvasSystem>().style().type.bold);
    }
    return t;
}

void BuildContent(RectTransform& content, CanvasSystem& ui) {
    const UiStyle& style = ui.style();
    const UiPalette& c = style.palette;
    const UiTypography& type = style.type;

    Text& title = Label(content, "Title", "Widget gallery", type.title, c.textLight, true);
    Sized(title.rectTransform(), -1.f, 90.f);

    RectTransform& buttons = Row(content, "Buttons", 150.f, 36.f);
    CreateButton(buttons, "PlayBtn", ButtonKind::Primary, "Play", "play");
    CreateButton(buttons, "ShopBtn", ButtonKind::Secondary, "Shop", "cart");
    EvenWidths(buttons);
    RectTransform& moreButtons = Row(content, "MoreButtons", 150.f, 36.f);
    CreateButton(moreButtons, "FreeBtn", ButtonKind::Rewarded, "Free coins", "film");
    CreateButton(moreButtons, "VipBtn", ButtonKind::Vip, "VIP", "certificate");
    EvenWidths(moreButtons);

    RectTransform& states = Row(content, "States", 130.f);
    Button& locked = CreateButton(states, "LockedBtn", ButtonKind::Primary, "Locked", "lock");
    locked.SetInteractable(false);
    // Comes after SetInteractable, so the tint applied is that of the disabled state.
    locked.SnapTint();
    UiImage& chip = CreateImage(states, "Chip", "pill", c.accent);
    Label(chip.rectTransform(), "Label", "NEW", type.button, c.textLight, true);
    UiImage& badge = CreateImage(states, "Badge", "badge");
    badge.preserveAspect = true;
    Label(badge.rectTransform(), "Count", "3", type.body, c.textLight, true);
    UiImage& coin = CreateImage(states, "Coin", "coin");
    coin.preserveAspect = true;
    EvenWidths(states);
    // Has to follow EvenWidths, which would put it back to 1. With weights 2, 1, 1 and 1 the
    // locked button gets two fifths of the shared width.
    locked.GetComponent<LayoutElement>()->flexibleWidth = 2.f;

    RectTransform& shapes = Row(content, "Shapes", 150.f, 36.f);
    // The row sizes the cell, not the panel, which leaves the shadow free to extend outside it.
    ShadowedPanel(Cell(shapes, "Panel"), "panel", c.panel, c);
    CreateImage(shapes, "Outline", "panel-outline", c.secondary);
    CreateImage(shapes, "Pill", "pill", c.primary);
    UiImage& circle = CreateImage(shapes, "Circle", "circle", c.coin);
    circle.preserveAspect = true;
    UiImage& ring = CreateImage(shapes, "Ring", "ring", c.rewarded);
    ring.preserveAspect = true;
    EvenWidths(shapes);

    RectTransform& fills = Row(content, "Fills", 150.f, 36.f);
    {
        RectTransform& h = Cell(fills, "Horizontal");
        CreateImage(h, "Track", "panel-small", c.backgroundLight).rectTransform().StretchToParent();
        // The second stretch replaces the one made in Filled and leaves 8 units of the track
        // visible around the bar.
        Filled(h, "Fill", "gradient", c.primary, FillMethod::Horizontal, fill_origin::kLeft, 0.65f)
            .rectTransform()
            .StretchToParent(Vec4(8.f));
        RectTransform& v = Cell(fills, "Vertical");
        CreateImage(v, "Track", "panel-small", c.backgroundLight).rectTransform().StretchToParent();
        Filled(v, "Fill", "gradient", c.accent, FillMethod::Vertical, fill_origin::kBottom, 0.4f)
            .rectTransform()
            .StretchToParent(Vec4(8.f));
        const std::array<float, 3> amounts{0.25f, 0.6f, 1.f};
        const std::array<Color, 3> colors{c.danger, c.secondary, c.primary};
        // Amounts and colours are paired by index, so both arrays need the same length. The first
        // dial shows a quarter turn starting at the top.
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            RectTransform& r = Cell(fills, "Radial" + std::to_string(i));
            UiImage& back = CreateImage(r, "Back", "circle", c.backgroundLight);
            back.preserveAspect = true;
            back.rectTransform().StretchToParent();
            Filled(r, "Fill", "circle", colors[i], FillMethod::Radial360, fill_origin::kRadialTop,
                   amounts[i]);
        }
        EvenWidths(fills);
        // Five cells with weights 2, 1, 1, 1 and 1: the horizontal bar gets a third of the shared
        // width.
        h.GetComponent<LayoutElement>()->flexibleWidth = 2.f;
    }

    RectTransform& icons = CreateUiObject(content, "Icons");
    // Room for two rows of icons: 2 * 84 + 16 = 184. Ten columns take 10 * 84 + 9 * 12 = 948 of
    // the 984 units the content has at the reference width.
    Sized(icons, -1.f, 184.f);
    auto& grid = icons.object().AddComponent<GridLayoutGroup>();
    grid.cellSize = {84.f, 84.f};
    grid.spacing = {12.f, 16.f};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 10;
    grid.childAlignment = TextAnchor::MiddleCenter;
    const std::array<Color, 5> tints{c.coin, c.textLight, c.primary, c.gem, c.accent};
    const auto all = UiIcons();
    // Twenty icons fill the two rows of ten; the second test guards against a shorter table. Tints
    // repeat every five icons, so icon 7 takes the third colour.
    for (std::size_t i = 0; i < 20 && i < all.size(); ++i) {
        UiImage& icon = CreateImage(icons, "icon-" + std::string(all[i].name),
                                    "icon-" + std::string(all[i].name), tints[i % tints.size()]);
        icon.preserveAspect = true;
    }

    RectTransform& texts = CreateUiObject(content, "Texts");
    Sized(texts, -1.f, 230.f);
    auto& column = texts.object().AddComponent<VerticalLayoutGroup>();
    // Lines keep their own heights instead of being spread over the 230 units.
    column.childForceExpandHeight = false;
    column.spacing = 4.f;
    Label(texts, "Subtitle", "Subtitle 54", type.subtitle, c.textLight, true);
    Label(texts, "Body", "Body text 38: the quick brown fox", type.body, c.textLight);
    Text& rich =
        Label(texts, "Rich", "Get <color=#FFD23F>3 keys</color> \uF084 and <color=#34C759>win</color>",
              type.body, c.textLight);
    // Needed for the colour tags to act as styling. The symbol in the string has the same
    // codepoint as the "key" icon.
    rich.SetRichText(true);
    Label(texts, "Caption", "Caption 30 in a muted colour", type.caption, c.panelAlt.WithAlpha(0.75f));
    RectTransform& fit = CreateUiObject(texts, "BestFitBox");
    // The box is lower than the title size of 76, so the label inside has to shrink. The layout
    // sizes the box, and the text just stretches to fill it.
    Sized(fit, -1.f, 56.f);
    Text& best = Label(fit, "BestFit", "Best fit shrinks a long label to its box", type.title, c.coin);
    best.SetBestFit(true, 16.f, type.title);
    best.SetWordWrap(false);

    RectTransform& input = Row(content, "Input", 120.f);
    InputField& field = CreateInputField(input, "NameField", "Your name");
    field.characterLimit = 16;
    // The field has no LayoutElement of its own yet, so Sized can add one.
    Sized(field.rectTransform(), 620.f, -1.f).flexibleWidth = 2.f;
    CreateButton(input, "SaveBtn", ButtonKind::Secondary, "Save", "check");

    RectTransform& strip = Row(content, "Strip", 150.f);
    {
        RectTransform& maskCell = Cell(strip, "Masked");
        Sized(maskCell, 700.f, -1.f).flexibleWidth = 3.f;
        CreateImage(maskCell, "Back", "pill", c.backgroundLight).rectTransform().StretchToParent();
        RectTransform& viewport = CreateUiObject(maskCell, "Viewport");
        viewport.StretchToParent(Vec4(30.f, 10.f, 30.f, 10.f));
        // Clips the coins to the viewport, inside the ends of the pill behind it.
        viewport.object().AddComponent<RectMask>();
        for (int i = 0; i < 9; ++i) {
            UiImage& coinIcon = CreateImage(viewport, "Coin" + std::to_string(i), "coin");
            // The coins are 125 units apart. The last starts at 20 + 8 * 125 = 1020, beyond the
            // content's 984 units at the reference width, so the row is sure to show clipping
            // there.
            coinIcon.rectTransform().Place({0.f, 0.5f}, {20.f + 125.f * i, 0.f}, {110.f, 110.f}, {0.f, 0.5f});
        }
        // No texture is assigned here, only the tint.
        RawImage& preview = CreateUiObject(strip, "RenderPreview").object().AddComponent<RawImage>();
        preview.SetColor(c.gem);
    }

    RectTransform& faded = Row(content, "FadedGroup", 130.f);
    CanvasGroup& group = faded.object().AddComponent<CanvasGroup>();
    // Alpha and interactability are set on the group, so the button below needs no state of its
    // own.
    group.SetAlpha(0.45f);
    group.interactable = false;
    CreateButton(faded, "FadedBtn", ButtonKind::Primary, "Group 45%", "eye");
    Label(faded, "Note", "A faded, non-interactable group", type.caption, c.textLight);
}

void BuildPopup(RectTransform& root, CanvasSystem& ui) {
    const UiStyle& style = ui.style();
    const UiPalette& c = style.palette;
    const UiTypography& type = style.type;

    // With no sprite name this is a plain colour rectangle. Its raycast target is left alone,
    // unlike that of the glow, so that it can keep touches off the canvas behind.
    UiImage& dim = CreateImage(root, "Dim", "", c.overlayDim);
    dim.rectTransform().StretchToParent();

    RectTransform& card = CreateUiObject(root, "Popup");
    card.Place({0.5f, 0.5f}, {0.f, -120.f}, {880.f, 940.f});
    ShadowedPanel(card, "panel", c.panel, c);

    UiImage& header = CreateImage(card, "Header", "pill", c.accent);
    // The pivot is the header's centre, placed on the card's top edge, so 70 of its 140 units
    // stand out above the card.
    header.rectTransform().Place({0.5f, 1.f}, {0.f, 0.f}, {620.f, 140.f}, {0.5f, 0.5f});
    Label(header.rectTransform(), "Title", "Daily gift", type.subtitle, c.textLight, true);

    UiImage& glow = CreateImage(card, "Glow", "glow", c.coin.WithAlpha(0.6f));
    glow.raycastTarget = false;
    // Shares its centre with the gift icon, 290 below the card's top; move both together.
    glow.rectTransform().Place({0.5f, 1.f}, {0.f, -290.f}, {400.f, 400.f}, {0.5f, 0.5f});
    UiImage& gift = CreateImage(card, "Icon", "icon-gift", c.rewarded);
    gift.preserveAspect = true;
    gift.rectTransform().Place({0.5f, 1.f}, {0.f, -290.f}, {220.f, 220.f}, {0.5f, 0.5f});

    Text& message = Label(card, "Message", "Come back every day for a bigger gift. Today: 250 coins!",
                          type.body, c.textDark);
    // Pivoted at its top edge, the message covers 470 to 600 below the card's top and ends 35
    // above the claim button.
    message.rectTransform().Place({0.5f, 1.f}, {0.f, -470.f}, {740.f, 130.f}, {0.5f, 1.f});

    Button& claim = CreateButton(card, "ClaimBtn", ButtonKind::Rewarded, "Claim x2", "video");
    claim.rectTransform().Place({0.5f, 0.f}, {0.f, 230.f}, {600.f, 150.f}, {0.5f, 0.5f});
    Button& later = CreateButton(card, "LaterBtn", ButtonKind::Secondary, "No thanks");
    // Spans 30 to 140 above the card's bottom; the claim button starts at 155, which leaves a gap
    // of 15.
    later.rectTransform().Place({0.5f, 0.f}, {0.f, 85.f}, {440.f, 110.f}, {0.5f, 0.5f});

    UiImage& close = CreateImage(card, "CloseBtn", "circle", c.danger);
    close.rectTransform().Place({1.f, 1.f}, {-20.f, -20.f}, {110.f, 110.f}, {0.5f, 0.5f});
    // Assembled by hand because CreateButton would give a wide, labelled face. Only the tints are
    // borrowed from the primary style.
    Button& closeButton = close.object().AddComponent<Button>();
    closeButton.colors = style.primary.tints;
    UiImage& cross = CreateImage(close.rectTransform(), "Icon", "icon-close", c.textLight);
    cross.raycastTarget = false;
    cross.preserveAspect = true;
    cross.rectTransform().StretchToParent(Vec4(24.f));
}

}  // namespace

WidgetGallery BuildWidgetGallery(World& world, const GalleryOptions& options) {
    CanvasSystem& ui = world.Get<CanvasSystem>();
    // Fonts that are already loaded are kept, and options.fontDir is then ignored.
    if (ui.fonts() == nullptr) {
        ui.LoadFonts(options.fontDir);
    }
    const UiPalette& c = ui.style().palette;

    WidgetGallery gallery;
    gallery.main = &CreateCanvas(world, "Gallery", 0);
    RectTransform& root = *gallery.main->GetComponent<RectTransform>();
    UiImage& background = CreateImage(root, "Background", "gradient", c.backgroundLight);
    background.rectTransform().StretchToParent();
    background.raycastTarget = false;

    RectTransform& content = CreateUiObject(root, "Content");
    // Insets are left, bottom, right, top, leaving 984 x 1824 units at the reference size.
    content.StretchToParent(Vec4(48.f, 40.f, 48.f, 56.f));
    auto& column = content.object().AddComponent<VerticalLayoutGroup>();
    column.spacing = 22.f;
    column.childForceExpandHeight = false;
    column.childAlignment = TextAnchor::UpperCenter;
    BuildContent(content, ui);

    // Sort order 10 against 0 puts the popup above the gallery.
    gallery.popup = &CreateCanvas(world, "GalleryPopup", 10);
    BuildPopup(*gallery.popup->GetComponent<RectTransform>(), ui);
    // The popup is built in full even when hidden, so gallery.popup is set either way and a caller
    // can activate it later.
    gallery.popup->object().SetActive(options.showPopup);
    return gallery;
}

}  // namespace engine
