// The draw list: hierarchy and canvas order, group alpha and tint, mask clips, and the
// hand-over to the renderer through the bridge and the render system.
#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_overlay_bridge.h"
#include "engine/canvas/canvas_render_link.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_mask.h"
#include "engine/canvas/text.h"
#include "engine/render/null_device.h"
#include "engine/render/render_frame.h"
#include "engine/render/render_system.h"

namespace engine::test {
namespace {

// Adds two ways to read a draw list: `DrawnNames` gives the object names in paint order, and
// `QuadOf` finds the first quad of a named graphic through its `firstQuad` index.
struct DrawListTest : CanvasFixture {
    std::vector<std::string> DrawnNames(const CanvasDrawList& list) {
        std::vector<std::string> names;
        for (const DrawnGraphic& g : list.graphics) {
            names.push_back(g.graphic->object().name());
        }
        return names;
    }
    // The returned reference points into the list, so it must not be used after that list is
    // rebuilt. With several graphics of one name, the first drawn is taken.
    const CanvasQuad& QuadOf(const CanvasDrawList& list, std::string_view name) {
        for (const DrawnGraphic& g : list.graphics) {
            if (g.graphic->object().name() == name) {
                EXPECT_GT(g.quadCount, 0u) << name;
                return list.quads.at(g.firstQuad);
            }
        }
        ADD_FAILURE() << "nothing drawn for " << name;
        // Something must be returned even after the failure. On a list without quads, `at` throws
        // and so ends the test instead of reading past the end.
        return list.quads.at(0);
    }
};

TEST_F(DrawListTest, GraphicsAreDrawnInHierarchyOrderAndCanvasesBySortOrder) {
    // The canvases are made in the order 3, 0, -2, so the expected result can come only from
    // sorting by `sortOrder`, not from creation order.
    RectTransform& top = MakeCanvas("Top", 3);
    Box(top, "T", {0.f, 0.f, 10.f, 10.f});
    RectTransform& main = MakeCanvas("Main", 0);
    UiImage& parent = Box(main, "Parent", {0.f, 0.f, 500.f, 500.f});
    Box(parent.rectTransform(), "Child", {0.f, 0.f, 10.f, 10.f});
    Box(parent.rectTransform(), "Child2", {20.f, 0.f, 10.f, 10.f});
    Box(main, "Sibling", {600.f, 0.f, 10.f, 10.f});
    // An inactive object must leave no entry at all, so "Off" is missing from the expected names.
    Box(main, "Off", {600.f, 0.f, 10.f, 10.f}).object().SetActive(false);
    RectTransform& under = MakeCanvas("Under", -2);
    Box(under, "U", {0.f, 0.f, 10.f, 10.f});

    Frames();
    EXPECT_EQ(DrawnNames(ui.drawList()),
              (std::vector<std::string>{"U", "Parent", "Child", "Child2", "Sibling", "T"}));

    // Moves "Child2" in front of "Child", which swaps them in paint order while both stay after
    // their parent.
    parent.object().child(1).SetSiblingIndex(0);
    // -5 is below the -2 of "Under", so "T" goes from last to first. No frame runs after these
    // changes: `BuildDrawList` has to pick them up itself.
    top.GetComponent<Canvas>()->sortOrder = -5;
    EXPECT_EQ(DrawnNames(ui.BuildDrawList()),
              (std::vector<std::string>{"T", "U", "Parent", "Child2", "Child", "Sibling"}));
}

TEST_F(DrawListTest, QuadsAreInScreenPixelsWithGroupAlphaAndTint) {
    ui.SetScreenSize({540, 960});
    RectTransform& root = MakeCanvas("Canvas", 0, true);  // 0.5 pixels per unit
    RectTransform& outer = Node(root, "Outer", {0.f, 0.f, 1080.f, 1920.f});
    // Nested groups multiply: 0.5 * 0.5 = 0.25, and with the box's own 0.8 the final alpha is 0.2.
    outer.object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& inner = Node(outer, "Inner", {0.f, 0.f, 1080.f, 1920.f});
    inner.object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    UiImage& box = Box(inner, "Box", {100.f, 200.f, 300.f, 400.f}, Color(1.f, 0.5f, 0.25f, 0.8f));
    // The tint multiplies the colour channel by channel: red is 1 * 0.5 and green 0.5 * 1, so both
    // end at 0.5.
    box.SetTint(Color(0.5f, 1.f, 1.f, 1.f));
    box.rectTransform().transform().SetLocalEulerAngles({0.f, 0.f, 90.f});

    const CanvasQuad& q = QuadOf(ui.BuildDrawList(), "Box");
    // Centre (250, 400) units = (125, 200) pixels; a quarter turn puts the bottom-left
    // corner at the bottom-right.
    EXPECT_TRUE(Near(q.corners[0].position, {125.f + 100.f, 200.f - 75.f}, 1e-3f));
    EXPECT_TRUE(Near(q.corners[2].position, {125.f - 100.f, 200.f + 75.f}, 1e-3f));
    EXPECT_NEAR(q.corners[0].color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(q.corners[0].color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(q.corners[0].color.a, 0.8f * 0.25f, 1e-6f);
    EXPECT_FALSE(q.clip.has_value());

    inner.GetComponent<CanvasGroup>()->SetAlpha(0.f);
    EXPECT_TRUE(ui.BuildDrawList().quads.empty()) << "a fully faded group draws nothing";
}

TEST_F(DrawListTest, MasksClipTheirDescendantsToTheIntersection) {
    RectTransform& root = MakeCanvas();
    RectTransform& outer = Node(root, "Outer", {100.f, 100.f, 400.f, 400.f});
    outer.object().AddComponent<RectMask>();
    UiImage& outerImage = outer.object().AddComponent<UiImage>();
    // The box is given relative to "Outer", whose corner is at 100, so it starts at 300 on screen
    // and reaches 200 beyond Outer's edge at 500.
    RectTransform& inner = Node(outer, "Inner", {200.f, 200.f, 400.f, 400.f});  // 300..700 on screen
    inner.object().AddComponent<RectMask>();
    Box(inner, "Deep", {0.f, 0.f, 50.f, 50.f});
    Box(outer, "Shallow", {0.f, 0.f, 50.f, 50.f});
    (void)outerImage;

    const CanvasDrawList& list = ui.BuildDrawList();
    EXPECT_FALSE(QuadOf(list, "Outer").clip.has_value()) << "a mask does not clip its own graphic";
    EXPECT_EQ(QuadOf(list, "Shallow").clip, (Rect{100.f, 100.f, 400.f, 400.f}));
    // Outer covers 100..500 and Inner 300..700 on both axes. They share 300..500, which is 200
    // wide and 200 high.
    EXPECT_EQ(QuadOf(list, "Deep").clip, (Rect{300.f, 300.f, 200.f, 200.f}));
}

TEST_F(DrawListTest, ImagesFollowTheAtlasWhenItIsRegenerated) {
    RectTransform& root = MakeCanvas();
    UiImage& image = Box(root, "Image", {0.f, 0.f, 100.f, 100.f});
    EXPECT_FALSE(image.SetSprite("icon-star")) << "no icons without fonts";
    ASSERT_TRUE(image.SetSprite("coin"));
    // The image is not given its sprite again after this. It has to look "coin" up anew, or it
    // would sample the place the sprite had in the old atlas.
    ui.UseFonts(GameFonts());  // the atlas is painted again, icons included
    const Sprite& now = ui.sprite("coin");
    const CanvasQuad& q = QuadOf(ui.BuildDrawList(), "Image");
    // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole texture
    // rectangle.
    EXPECT_EQ(q.corners[0].uv, now.uvBottomLeft);
    EXPECT_EQ(q.corners[2].uv, now.uvTopRight);
    EXPECT_EQ(image.sprite(), now);
}

TEST_F(DrawListTest, TheBridgeUploadsTheAtlasesAndTurnsQuadsIntoOverlayQuads) {
    ui.UseFonts(GameFonts());
    RectTransform& root = MakeCanvas();
    UiImage& panel = Box(root, "Panel", {0.f, 0.f, 400.f, 300.f});
    panel.SetSprite("panel");
    panel.type = ImageType::Sliced;
    RectTransform& clip = Node(root, "Clip", {10.3f, 20.6f, 300.2f, 100.1f});
    clip.object().AddComponent<RectMask>();
    RectTransform& labelNode = CreateUiObject(clip, "Label");
    labelNode.StretchToParent();
    Text& label = labelNode.object().AddComponent<Text>();
    label.SetText("Hi");
    const CanvasDrawList& list = ui.BuildDrawList();

    NullDevice device;
    std::vector<OverlayQuad> overlay;
    {
        // The bridge lives in its own scope, inside that of the device, so its destructor has run
        // when the live textures are counted at the end.
        CanvasOverlayBridge bridge(device);
        bridge.Submit(ui, overlay);
        ASSERT_EQ(overlay.size(), list.quads.size());
        EXPECT_TRUE(bridge.spriteTexture());
        ASSERT_TRUE(bridge.glyphTexture(0));
        EXPECT_EQ(device.textureInfo(bridge.glyphTexture(0))->format, TextureFormat::R8);
        EXPECT_EQ(device.textureInfo(bridge.spriteTexture())->format, TextureFormat::Rgba8);
        // The panel is drawn first and the label last, so the front quad samples the sprite atlas
        // and the back one the glyph page. `alphaMask` follows the texture: set for the
        // one-channel glyph page, clear for the full-colour sprites.
        EXPECT_EQ(overlay.front().texture, bridge.spriteTexture());
        EXPECT_FALSE(overlay.front().alphaMask);
        EXPECT_EQ(overlay.front().corners[2].position, list.quads.front().corners[2].position);
        EXPECT_EQ(overlay.back().texture, bridge.glyphTexture(0));
        EXPECT_TRUE(overlay.back().alphaMask);
        // The mask spans 10.3 to 310.5 across and 20.6 to 120.7 up. Rounding the low edges down
        // and the high edges up gives 10..311 and 20..121, hence 301 by 101.
        EXPECT_EQ(overlay.back().clip, (TargetRect{10, 20, 301, 101})) << "rounded outwards";

        // Nothing changed: no new uploads.
        const auto updates = device.counters().textureUpdates;
        const auto created = device.counters().texturesCreated;
        bridge.Upload(ui);
        EXPECT_EQ(device.counters().textureUpdates, updates);
        EXPECT_EQ(device.counters().texturesCreated, created);
        label.SetText("New glyphs: xyz");
        // The list has to be rebuilt before the upload, since building it is what puts the new
        // characters on the glyph page.
        ui.BuildDrawList();
        bridge.Upload(ui);
        EXPECT_EQ(device.counters().textureUpdates, updates + 1) << "the glyph page grew";
    }
    EXPECT_EQ(device.liveTextures(), 0u) << "the bridge frees what it made";
}

TEST_F(DrawListTest, TheRenderLinkAddsTheCanvasToTheRenderedFrame) {
    NullDevice device;
    RenderSystem& render = world.Get<RenderSystem>();
    render.AttachDevice(device);
    // Creates the link; the return value is not needed. From here on each rendered frame gathers
    // the canvas quads into its overlay.
    world.Get<CanvasRenderLink>();
    RectTransform& root = MakeCanvas();
    Box(root, "A", {0.f, 0.f, 100.f, 100.f});
    Box(root, "B", {100.f, 0.f, 100.f, 100.f});
    Frames();
    EXPECT_EQ(render.frame().overlay.size(), 2u);
    EXPECT_EQ(ui.drawList().quads.size(), 2u);
    // Added between two frames. A link that passed on the previous frame's list would still show
    // two quads after the next one.
    Box(root, "C", {200.f, 0.f, 100.f, 100.f});
    Frames();
    EXPECT_EQ(render.frame().overlay.size(), 3u) << "built in the same frame's gather";
    render.DetachDevice();
    // Without a device the frame must not keep the overlay gathered earlier, so the three quads
    // have to be gone.
    Frames();
    EXPECT_TRUE(render.frame().overlay.empty());
}

// The canvas times its frame passes only while the frame profile is on, so a report can
// give its share of a frame.
TEST_F(DrawListTest, TheFramePassesAreTimedOnlyWhileProfiling) {
    RectTransform& main = MakeCanvas("Main", 0);
    for (int i = 0; i < 20; ++i) {
        Box(main, "B" + std::to_string(i), {10.f * i, 0.f, 10.f, 10.f});
    }
    Frames();
    // An exact comparison is right here, because nothing may have been added to the starting zero
    // while the profile is off.
    EXPECT_EQ(ui.profiledSeconds(), 0.0);
    world.profile().enabled = true;
    Frames();
    const double timed = ui.profiledSeconds();
    EXPECT_GT(timed, 0.0);
    world.profile().enabled = false;
    Frames();
    // The total has to stay exactly as it was: an unprofiled frame neither adds to it nor resets
    // it.
    EXPECT_EQ(ui.profiledSeconds(), timed);
}

}  // namespace
}  // namespace engine::test
