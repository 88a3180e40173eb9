// Bot helpers through the real path (synthetic input, Input, routing), and the widget
// gallery: every widget kind present, drawn, and usable by a bot.
#include "canvas_fixture.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/linear_layout_group.h"
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/raw_image.h"
#include "engine/canvas/rect_mask.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/widget_gallery.h"

namespace engine::test {
namespace {

// Records what the event routing delivers to its object: presses, releases, the place of the last
// press and the sum of all drag deltas. It never consults the input itself, so its numbers show
// only what came through the handlers.
class DragMeter : public Component,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
  public:
    int downs = 0;
    int ups = 0;
    Vec2 total{0.f};
    Vec2 pressedAt{0.f};
    void OnPointerDown(PointerEventData& e) override {
        ++downs;
        pressedAt = e.position;
    }
    // Summing the deltas makes the result independent of how many drag events the path is split
    // into.
    void OnDrag(PointerEventData& e) override { total += e.delta; }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

struct BotsTest : CanvasFixture {
    BotsTest() { ui.UseFonts(GameFonts()); }
};

TEST_F(BotsTest, PressButtonByNameClicksThroughTheRealEventPath) {
    ui.SetScreenSize({540, 960});
    Canvas& canvas = CreateCanvas(world, "Menu");
    Button& play =
        CreateButton(*canvas.GetComponent<RectTransform>(), "PlayBtn", ButtonKind::Primary, "Play");
    play.rectTransform().Place({0.5f, 0.f}, {0.f, 300.f}, {500.f, 160.f});
    int clicks = 0;
    Subscription s = play.onClick.Subscribe([&] { ++clicks; });
    Frames();

    EXPECT_FALSE(PressButtonByName(world, "NoSuchBtn"));
    ASSERT_TRUE(PressButtonByName(world, "PlayBtn"));
    // A bot press is spread over frames: the first one delivers the press, the second the release,
    // and only the release raises `onClick`.
    Frames();
    EXPECT_EQ(clicks, 0) << "pressed only";
    Frames();
    EXPECT_EQ(clicks, 1) << "released the next frame";

    // A popup over the button takes the tap.
    Canvas& popup = CreateCanvas(world, "Popup", 10);
    UiImage& dim = CreateImage(*popup.GetComponent<RectTransform>(), "Dim");
    dim.rectTransform().StretchToParent();
    // No frame has run since the popup was created, so `IsReachable` has to work from the
    // hierarchy as it stands now, not from the last frame's drawing. The same holds below, right
    // after the popup is switched off.
    EXPECT_FALSE(IsReachable(play));
    // The result says that a button of that name was found and a tap was queued, not that the tap
    // will reach it. It is true here although the popup swallows the tap.
    ASSERT_TRUE(PressButtonByName(world, "PlayBtn"));
    // Two frames cover both press and release, so a click that got through would have been counted
    // by now.
    Frames(2);
    EXPECT_EQ(clicks, 1);
    popup.object().SetActive(false);
    EXPECT_TRUE(IsReachable(play));
}

TEST_F(BotsTest, DragAcrossMovesAFingerOverTheArea) {
    ui.SetScreenSize({540, 960});
    Canvas& canvas = CreateCanvas(world, "Hud");
    // The image is fully transparent but still takes the pointer, which is what brings events to
    // the meter on the same object.
    UiImage& area = CreateImage(*canvas.GetComponent<RectTransform>(), "SlideArea", "", Color::Clear());
    area.rectTransform().StretchToParent();
    DragMeter& meter = area.object().AddComponent<DragMeter>();
    Frames();

    // The start and end are fractions of the area. On this 540x960 screen they are (135, 480) and
    // (405, 480), a path of 270 pixels to the right with no vertical part.
    const int frames = DragAcross(area.rectTransform(), {0.25f, 0.5f}, {0.75f, 0.5f}, 10);
    EXPECT_EQ(frames, 12);
    // The returned count is the length of the whole gesture, 12 frames for 10 steps. Running fewer
    // would leave the finger down and `ups` at 0.
    Frames(frames);
    EXPECT_EQ(meter.downs, 1);
    EXPECT_EQ(meter.ups, 1);
    EXPECT_TRUE(Near(meter.pressedAt, {135.f, 480.f}, 1e-3f));
    EXPECT_NEAR(meter.total.x, 270.f, 1e-2f) << "half the width, every step past the drag threshold";
    EXPECT_NEAR(meter.total.y, 0.f, 1e-3f);
}

TEST_F(BotsTest, TheGalleryShowsEveryWidgetKindAndABotCanUseIt) {
    ui.SetScreenSize({540, 960});
    const WidgetGallery gallery = BuildWidgetGallery(world);
    ASSERT_NE(gallery.main, nullptr);
    ASSERT_NE(gallery.popup, nullptr);
    Frames();

    auto images = world.FindObjectsOfType<UiImage>();
    // The fill method is compared only for filled images, so the `{}` passed with the other types
    // is ignored.
    auto has = [&](ImageType type, FillMethod method) {
        return std::any_of(images.begin(), images.end(), [&](UiImage* i) {
            return i->type == type && (type != ImageType::Filled || i->fillMethod == method);
        });
    };
    EXPECT_TRUE(has(ImageType::Simple, {}));
    EXPECT_TRUE(has(ImageType::Sliced, {}));
    EXPECT_TRUE(has(ImageType::Filled, FillMethod::Horizontal));
    EXPECT_TRUE(has(ImageType::Filled, FillMethod::Vertical));
    EXPECT_TRUE(has(ImageType::Filled, FillMethod::Radial360));
    EXPECT_NE(world.FindObjectOfType<RawImage>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<RectMask>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<CanvasGroup>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<InputField>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<GridLayoutGroup>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<HorizontalLayoutGroup>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<VerticalLayoutGroup>(), nullptr);
    // Lower bounds, so widgets can be added to the gallery without touching this test.
    EXPECT_GE(world.FindObjectsOfType<Button>().size(), 8u);
    EXPECT_GE(world.FindObjectsOfType<Text>().size(), 10u);

    const CanvasDrawList& list = ui.drawList();
    int glyphs = 0;
    int sprites = 0;
    // Counts quads by the atlas they sample. Quads of another texture kind add to neither count,
    // but their corners are checked all the same.
    for (const CanvasQuad& q : list.quads) {
        glyphs += q.texture.kind == CanvasTextureKind::Glyphs ? 1 : 0;
        sprites += q.texture.kind == CanvasTextureKind::Sprites ? 1 : 0;
        for (const CanvasVertex& v : q.corners) {
            // A single NaN or infinite corner stops the test, since such a value usually comes
            // from a division by a zero size in layout.
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        }
    }
    EXPECT_GT(glyphs, 100);
    EXPECT_GT(sprites, 100);

    // The popup is on top: its buttons are reachable, the gallery's are not.
    EXPECT_FALSE(IsReachable(*FindButtonByName(world, "PlayBtn")));
    Button* claim = FindButtonByName(world, "ClaimBtn");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(IsReachable(*claim));
    int claims = 0;
    Subscription s = claim->onClick.Subscribe([&] { ++claims; });
    ASSERT_TRUE(PressButtonByName(world, "ClaimBtn"));
    // One frame for the press and one for the release, as with a tap on any button.
    Frames(2);
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(IsReachable(*FindButtonByName(world, "LockedBtn")));
}

}  // namespace
}  // namespace engine::test
