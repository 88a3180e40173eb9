// CanvasSystem: the per-world service that lays out, draws and routes touches to every
// canvas of the world, and holds the UI's shared resources.
//
//   CanvasSystem& ui = world.Get<CanvasSystem>();
//   ui.LoadFonts("assets/fonts");        // fonts for texts, icons for the sprite atlas
//   ui.SetScreenSize({540, 960});        // else the size Input reports
//   world.RunFrame(1.f / 60.f);
//   const CanvasDrawList& list = ui.drawList();
//
// Each frame:
//   - Input phase (after Input applied its queue): every touch goes to the pointer
//     router (Began → down, Moved → move, Ended → up, Canceled → cancel).
//   - Layout phase: rectangles, layout groups and fitters of every enabled canvas.
//   - Render phase: the draw list is rebuilt and onDrawList raised with it. The
//     renderer's side (CanvasOverlayBridge) turns it into overlay quads; with a
//     RenderSystem, CanvasRenderLink does that inside its gather, building the list
//     itself at that moment (and turning the per-frame build here off).
//
// Resources: the sprite atlas is generated at first use from style(), with icons once
// fonts are set (setting fonts or a style later regenerates it; images re-resolve their
// sprites by name). Texts need fonts; without them they draw nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/draw_list.h"
#include "engine/canvas/fwd.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/sprite_atlas.h"
#include "engine/canvas/ui_style.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/math/rect.h"
#include "engine/text/fwd.h"

namespace engine {

class Input;

class CanvasSystem final : public WorldService {
  public:
    explicit CanvasSystem(World& world);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    World& world() const { return world_; }

    // ---- the screen ----------------------------------------------------------------
    // Pixels the canvases cover: the override when set, else Input's screen size.
    IVec2 screenSize() const;
    void SetScreenSize(IVec2 pixels) { screenOverride_ = pixels; }
    void ClearScreenSizeOverride() { screenOverride_.reset(); }

    // ---- resources -----------------------------------------------------------------
    // Loads the game's fonts from `fontDir` (FontLibrary::LoadGameFonts; throws FontError).
    void LoadFonts(const std::filesystem::path& fontDir);
    // Uses fonts owned elsewhere; they must outlive this system.
    void UseFonts(const FontLibrary& fonts);
    const FontLibrary* fonts() const { return fonts_; }
    const UiStyle& style() const { return style_; }
    void SetStyle(const UiStyle& style);

    // Paints more sprites into the atlas after the UI's own set, now and at every
    // regeneration (the game's item pictures). The atlas grows to fit them.
    using SpritePainterFn = std::function<void(SpriteAtlas&)>;
    void AddSpritePainter(SpritePainterFn painter);

    // A sprite painted only when first looked up by name, or in a later frame's spare
    // time (a few a frame, once the atlas has been up for a while), so that start-up
    // does not wait for pictures no screen shows yet. A name already offered is kept.
    using LazySpritePaintFn = std::function<RgbaBitmap()>;
    void AddLazySprite(std::string name, LazySpritePaintFn paint);
    // Paints up to `count` lazy sprites the atlas lacks; returns how many are still lacking.
    std::size_t PaintLazySprites(std::size_t count);

    const SpriteAtlas& sprites();
    // A sprite of the atlas by name; FindSprite gives null, sprite throws std::out_of_range.
    const Sprite* FindSprite(std::string_view name);
    const Sprite& sprite(std::string_view name);
    // Increases each time the atlas is regenerated.
    std::uint64_t spriteGeneration() const { return spriteGeneration_; }

    GlyphAtlas& glyphAtlas();
    TextLayout& textLayout();

    // Pixels for the renderer (empty before the atlas exists).
    CanvasTextureSource spriteSource() const;
    std::size_t glyphPageCount() const;
    CanvasTextureSource glyphPageSource(std::size_t page) const;

    // ---- the frame -----------------------------------------------------------------
    // Runs the layout pass now (the Layout phase calls it once a frame).
    void UpdateLayout();
    // Runs it only when the world was edited (World::editCount) or the screen resized
    // since the last pass, so touches between two passes reuse the last one.
    void EnsureLayout();
    // How many layout passes have run, for tests and profiles.
    std::uint64_t layoutPassCount() const { return layoutPasses_; }
    // Lays out, rebuilds the draw list, raises onDrawList and returns the list.
    const CanvasDrawList& BuildDrawList();
    // The same for the Render phase: reuses the layout pass of this frame's Layout phase
    // (nothing of the game runs between the two) instead of laying out again.
    const CanvasDrawList& BuildFrameDrawList();
    const CanvasDrawList& drawList() const { return drawList_; }
    Event<const CanvasDrawList&> onDrawList;
    // Off: the Render phase leaves the list alone (BuildDrawList still works).
    bool buildDrawListEachFrame = true;
    // Off: touches of Input are not routed (tests drive pointers() themselves).
    bool feedFromInput = true;
    // While the world's frame profile is on: seconds the canvas has spent in its frame
    // passes (touch routing, layout, draw list) since the start, for a frame's share.
    double profiledSeconds() const { return profiledSeconds_; }

    // ---- touches -------------------------------------------------------------------
    // The topmost graphic that takes touches at a screen point (layout refreshed first).
    Graphic* Raycast(Vec2 screenPoint);
    // Every graphic that takes touches there, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    PointerRouter& pointers() { return pointers_; }

    // ---- text entry ----------------------------------------------------------------
    void SetTextEntryPlatform(TextEntryPlatform* platform) { textEntry_ = platform; }
    TextEntryPlatform* textEntryPlatform() const { return textEntry_; }

    // ---- canvases ------------------------------------------------------------------
    // Enabled root canvases in drawing order (lowest sort order first).
    std::vector<Canvas*> canvases() const;

  private:
    friend class Canvas;
    friend class PointerRouter;

    // One graphic as the last layout pass found it.
    struct Entry {
        Graphic* graphic = nullptr;
        Mat4 matrix{1.f};
        Rect rect;
        std::optional<Rect> clip;
        float alpha = 1.f;
        float scaleFactor = 1.f;
        bool blocksRaycasts = true;
    };
    struct NodeState {
        float alpha = 1.f;
        bool blocksRaycasts = true;
        std::optional<Rect> clip;
    };

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Visit(RectTransform& node, const Rect& parentRect, const Mat4& parentMatrix, NodeState state,
               float scaleFactor);
    void VisitRoot(Canvas& canvas, RectTransform& root);
    void VisitNode(RectTransform& node, const Rect& rect, const Mat4& matrix, NodeState state,
                   float scaleFactor);
    bool HitsEntry(const Entry& entry, Vec2 screenPoint) const;
    Graphic* RaycastLaidOut(Vec2 screenPoint) const;
    void FeedTouches();
    void RegenerateSprites();
    void Draw();
    // Runs a frame pass, timing it while the world's frame profile is on.
    template <class Pass>
    void Profiled(Pass&& pass);

    World& world_;
    Input& input_;
    std::optional<IVec2> screenOverride_;
    std::vector<Canvas*> canvases_;
    std::uint64_t nextEnableOrder_ = 1;
    std::vector<Entry> entries_;
    std::int64_t laidOutInFrame_ = -1;  // frame of the last Layout-phase pass
    std::uint64_t layoutPasses_ = 0;
    std::uint64_t laidOutEdits_ = 0;  // the world's edit count right after the last pass
    IVec2 laidOutScreen_{-1, -1};
    double profiledSeconds_ = 0.0;
    CanvasDrawList drawList_;
    std::vector<CanvasQuad> scratch_;
    PointerRouter pointers_;
    std::vector<int> fedPointers_;  // fingers pressed through Input and not yet released
    TextEntryPlatform* textEntry_ = nullptr;

    UiStyle style_;
    std::unique_ptr<FontLibrary> ownedFonts_;
    const FontLibrary* fonts_ = nullptr;
    std::unique_ptr<SpriteAtlas> sprites_;
    std::vector<SpritePainterFn> spritePainters_;
    std::map<std::string, LazySpritePaintFn, std::less<>> lazySprites_;
    std::size_t lazyMissing_ = 0;       // lazy sprites the current atlas lacks
    std::int64_t atlasSinceFrame_ = 0;  // the frame the current atlas was made in
    std::uint64_t spriteGeneration_ = 0;
    std::unique_ptr<GlyphAtlas> glyphs_;
    std::unique_ptr<TextLayout> layout_;

    Subscription inputPhase_;
    Subscription layoutPhase_;
    Subscription renderPhase_;
};

}  // namespace engine
