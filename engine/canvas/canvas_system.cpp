/*
 * Flattens the live node trees of the root canvases into entries_, parents before children, with
 * each graphic's matrix, clip and alpha already resolved. Draw reads that list forwards, so later
 * entries cover earlier ones, and the hit tests read it backwards. Both see the tree as the last
 * layout pass left it, so a pass has to run before either of them. The sprite atlas is built on
 * first demand and replaced as a whole when fonts, style or painters change, which ends references
 * obtained from sprites() before.
 */
#include "engine/canvas/canvas_system.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/content_size_fitter.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/rect_mask.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/input/input.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine {

namespace {

// Null, dying and disabled components all count as absent, so optional parts of a node can be
// passed in unchecked.
bool Live(const Component* c) {
    return c != nullptr && !c->destroying() && c->isActiveAndEnabled();
}

// glm matrices are indexed column first, so m[3] is the translation. Depth and perspective are
// ignored.
Vec2 Apply(const Mat4& m, Vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const Vec2 lo = glm::max(a.min(), b.min());
    const Vec2 hi = glm::min(a.max(), b.max());
    return Rect{lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)};
}

// The upright box around the transformed rectangle. A mask turned by 45 degrees therefore clips to
// its bounding box: a 100 x 100 square gives a box about 141 wide.
Rect ScreenBox(const Mat4& m, const Rect& r) {
    const Vec2 corners[4] = {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.y + r.height}),
                             Apply(m, {r.x + r.width, r.y + r.height}), Apply(m, {r.x + r.width, r.y})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

CanvasSystem::CanvasSystem(World& world)
    // Input first: its Input-phase handler must apply the touches before this one reads them.
    : world_(world), input_(world.Get<Input>()), pointers_(*this) {
    inputPhase_ = world.phase(FramePhase::Input).Subscribe([this] { Profiled([this] { FeedTouches(); }); });
    layoutPhase_ = world.phase(FramePhase::Layout).Subscribe([this] {
        Profiled([this] { UpdateLayout(); });
        // Stamped here and not in UpdateLayout, so a pass run by a raycast earlier in the frame is
        // not taken for the frame's own layout.
        laidOutInFrame_ = world_.time().frameCount;
    });
    renderPhase_ = world.phase(FramePhase::Render).Subscribe([this] {
        if (buildDrawListEachFrame) {
            Profiled([this] { BuildFrameDrawList(); });
        }
    });
}

// The subscriptions are the last members declared, so they are destroyed first, before the state
// their handlers use.
CanvasSystem::~CanvasSystem() = default;

// Wraps only the three phase handlers: a layout or draw list requested directly adds no time. The
// sum is never reset, so a frame's share is the difference between two readings. With the profile
// off the clock is not read.
template <class Pass>
void CanvasSystem::Profiled(Pass&& pass) {
    if (!world_.profile().enabled) {
        pass();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    pass();
    profiledSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

IVec2 CanvasSystem::screenSize() const {
    return screenOverride_ ? *screenOverride_ : input_.screenSize();
}

// ---- resources ------------------------------------------------------------------------

void CanvasSystem::LoadFonts(const std::filesystem::path& fontDir) {
    // Loaded completely before anything is replaced: if loading throws, the previous fonts stay in
    // use.
    auto loaded = std::make_unique<FontLibrary>(FontLibrary::LoadGameFonts(fontDir));
    // Repointed before the next line frees the library owned so far.
    fonts_ = loaded.get();
    ownedFonts_ = std::move(loaded);
    if (sprites_) {
        RegenerateSprites();
    }
}

void CanvasSystem::UseFonts(const FontLibrary& fonts) {
    fonts_ = &fonts;
    ownedFonts_.reset();
    if (sprites_) {
        RegenerateSprites();
    }
}

void CanvasSystem::SetStyle(const UiStyle& style) {
    style_ = style;
    // Without an atlas there is nothing to redo; the first use will pick up the new style.
    if (sprites_) {
        RegenerateSprites();
    }
}

// Rebuilds the atlas from nothing. Lazy sprites painted into the old one are not carried over;
// they count as lacking again and are repainted on demand or in idle frames.
void CanvasSystem::RegenerateSprites() {
    const Font* icons = fonts_ != nullptr ? fonts_->find(FontLibrary::kIcons) : nullptr;
    // Restarts the idle wait that BuildFrameDrawList observes before it paints lazy sprites.
    atlasSinceFrame_ = world_.time().frameCount;
    if (spritePainters_.empty() && lazySprites_.empty()) {
        sprites_ = std::make_unique<SpriteAtlas>(BuildUiSpriteAtlas(style_, icons));
    } else {
        // The UI set fills most of a 1024 square; the painters' sprites go below it.
        auto atlas = std::make_unique<SpriteAtlas>(1024, 2048);
        GenerateUiSprites(*atlas, style_, icons);
        for (const SpritePainterFn& painter : spritePainters_) {
            painter(*atlas);
        }
        // Swapped in only after every painter has run, so one that throws leaves the old atlas in
        // place.
        sprites_ = std::move(atlas);
    }
    // Counted afresh because a painter may have supplied a sprite under a lazy name, which then
    // needs no painting.
    lazyMissing_ = 0;
    for (const auto& [name, paint] : lazySprites_) {
        lazyMissing_ += sprites_->Find(name) == nullptr ? 1 : 0;
    }
    ++spriteGeneration_;
}

// Once the atlas exists, each added painter costs a full rebuild; painters added before first use
// share a single one.
void CanvasSystem::AddSpritePainter(SpritePainterFn painter) {
    spritePainters_.push_back(std::move(painter));
    if (sprites_) {
        RegenerateSprites();
    }
}

void CanvasSystem::AddLazySprite(std::string name, LazySpritePaintFn paint) {
    const auto [it, added] = lazySprites_.emplace(std::move(name), std::move(paint));
    // Uses it->first because name has been moved from. Before an atlas exists every new name
    // counts as lacking; RegenerateSprites later recounts from zero.
    if (added && (!sprites_ || sprites_->Find(it->first) == nullptr)) {
        ++lazyMissing_;
    }
}

// Goes through the names in map order and stops early when none is lacking. With 5 lacking and a
// count of 2 it paints two and returns 3.
std::size_t CanvasSystem::PaintLazySprites(std::size_t count) {
    // Called for its effect: it makes the atlas if there is none, which the loop dereferences, and
    // brings lazyMissing_ up to date.
    sprites();
    for (auto it = lazySprites_.begin(); it != lazySprites_.end() && count > 0 && lazyMissing_ > 0; ++it) {
        if (sprites_->Find(it->first) == nullptr) {
            sprites_->Add(it->first, it->second());
            --lazyMissing_;
            --count;
        }
    }
    return lazyMissing_;
}

const SpriteAtlas& CanvasSystem::sprites() {
    if (!sprites_) {
        RegenerateSprites();
    }
    return *sprites_;
}

const Sprite* CanvasSystem::FindSprite(std::string_view name) {
    if (const Sprite* found = sprites().Find(name)) {
        return found;
    }
    const auto lazy = lazySprites_.find(name);
    if (lazy == lazySprites_.end()) {
        return nullptr;
    }
    // The lookup above failed, so this name is still included in the count and is taken off
    // exactly once.
    --lazyMissing_;
    return &sprites_->Add(lazy->first, lazy->second());
}

const Sprite& CanvasSystem::sprite(std::string_view name) {
    if (const Sprite* found = FindSprite(name)) {
        return *found;
    }
    return sprites().Get(name);  // throws, naming the sprite
}

GlyphAtlas& CanvasSystem::glyphAtlas() {
    if (!glyphs_) {
        glyphs_ = std::make_unique<GlyphAtlas>();
    }
    return *glyphs_;
}

TextLayout& CanvasSystem::textLayout() {
    if (!layout_) {
        layout_ = std::make_unique<TextLayout>();
    }
    return *layout_;
}

// Does not create the atlas, unlike sprites(), so asking for pixels never triggers a build.
CanvasTextureSource CanvasSystem::spriteSource() const {
    return sprites_ ? sprites_->source() : CanvasTextureSource{};
}

std::size_t CanvasSystem::glyphPageCount() const {
    return glyphs_ ? glyphs_->pageCount() : 0;
}

// The page must be below glyphPageCount(): glyphs_ is dereferenced unchecked and is null until
// glyphAtlas() is first called.
CanvasTextureSource CanvasSystem::glyphPageSource(std::size_t page) const {
    const AtlasPage& p = glyphs_->page(page);
    return CanvasTextureSource{p.width(), p.height(), 1, p.pixels(), p.revision()};
}

// ---- canvases -------------------------------------------------------------------------

void CanvasSystem::Register(Canvas& canvas) {
    // Renewed at each registration, so a canvas registered again moves above others of equal sort
    // order, while the check below keeps it listed once.
    canvas.enableOrder_ = nextEnableOrder_++;
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void CanvasSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> CanvasSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_) {
        if (Live(c) && c->isRootCanvas()) {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder
                                            : a->enableOrder() < b->enableOrder();
    });
    return out;
}

// ---- layout ---------------------------------------------------------------------------

void CanvasSystem::UpdateLayout() {
    entries_.clear();
    for (Canvas* canvas : canvases()) {
        if (RectTransform* root = canvas->object().GetComponent<RectTransform>(); Live(root)) {
            VisitRoot(*canvas, *root);
        }
    }
    ++layoutPasses_;
    // Read after the pass: the positions and sizes it wrote itself are part of its result.
    laidOutEdits_ = world_.editCount();
    laidOutScreen_ = screenSize();
}

void CanvasSystem::EnsureLayout() {
    // The pass count is tested because an edit count of 0 would otherwise match the initial
    // laidOutEdits_ before any pass has run.
    if (layoutPasses_ == 0 || world_.editCount() != laidOutEdits_ || screenSize() != laidOutScreen_) {
        UpdateLayout();
    }
}

void CanvasSystem::VisitRoot(Canvas& canvas, RectTransform& root) {
    const float scale = canvas.effectiveScaleFactor();
    const Vec2 center = canvas.size() * 0.5f;
    root.WriteLocalPosition(center);
    // The scale stands on the left and so applies last, to the position as well as the size: at a
    // factor of 0.5 a centre of (540, 960) units lands on pixel (270, 480).
    const Mat4 matrix = glm::scale(Mat4(1.f), Vec3(scale, scale, 1.f)) * root.LocalMatrix(center);
    VisitNode(root, canvas.rootRect(), matrix, NodeState{}, scale);
}

void CanvasSystem::Visit(RectTransform& node, const Rect& parentRect, const Mat4& parentMatrix,
                         NodeState state, float scaleFactor) {
    // Runs before ComputeRect, so that the rectangle is computed from the fitted size.
    if (const ContentSizeFitter* fitter = node.parts().fitter; Live(fitter)) {
        fitter->Apply(node, parentRect.size());
    }
    const Rect rect = node.ComputeRect(parentRect);
    const Vec2 pivot = node.PivotPositionIn(parentRect);
    node.WriteLocalPosition(pivot);
    VisitNode(node, rect, node.MatrixUnder(parentMatrix, pivot), std::move(state), scaleFactor);
}

// The order of steps matters: a group affects its own node's graphic, while a mask clips only the
// children, because the entry is stored before the clip is narrowed. The state is a copy, so
// nothing leaks to siblings.
void CanvasSystem::VisitNode(RectTransform& node, const Rect& rect, const Mat4& matrix, NodeState state,
                             float scaleFactor) {
    const RectTransform::Parts& parts = node.parts();
    if (const CanvasGroup* group = parts.group; Live(group)) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group ignoring its parents starts
        // again from its own alpha and blocking, but masks above it still clip.
        if (group->ignoreParentGroups) {
            state.alpha = group->alpha();
            state.blocksRaycasts = group->blocksRaycasts;
        } else {
            state.alpha *= group->alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }
    if (Graphic* graphic = parts.graphic; Live(graphic)) {
        entries_.push_back(
            Entry{graphic, matrix, rect, state.clip, state.alpha, scaleFactor, state.blocksRaycasts});
    }
    if (Live(parts.mask)) {
        const Rect box = ScreenBox(matrix, rect);
        state.clip = state.clip ? Intersect(*state.clip, box) : box;
    }
    // Has to come before the loop, since the children's rectangles are computed there from what
    // the group arranged.
    if (LayoutGroup* group = parts.layoutGroup; Live(group)) {
        group->Arrange(node, rect);
    }
    const Object& o = node.object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object& child = o.child(i);
        // Skips the whole subtree. A child without a live RectTransform cuts off its descendants
        // in the same way.
        if (!child.activeInHierarchy() || child.destroying()) {
            continue;
        }
        if (RectTransform* rt = child.GetComponent<RectTransform>(); Live(rt)) {
            Visit(*rt, rect, matrix, state, scaleFactor);
        }
    }
}

// ---- drawing --------------------------------------------------------------------------

const CanvasDrawList& CanvasSystem::BuildDrawList() {
    UpdateLayout();
    Draw();
    return drawList_;
}

const CanvasDrawList& CanvasSystem::BuildFrameDrawList() {
    // Lazy sprites nobody asked for yet are painted a few a frame, once the first
    // screens have had their frames.
    constexpr std::int64_t kIdleAfterFrames = 30;
    constexpr std::size_t kLazyPerFrame = 2;
    // An atlas made in frame 100 gets its first idle sprites in frame 131; ten lacking ones are
    // then done in five frames. Never creates the atlas itself.
    if (sprites_ && lazyMissing_ > 0 && world_.time().frameCount - atlasSinceFrame_ > kIdleAfterFrames) {
        PaintLazySprites(kLazyPerFrame);
    }
    if (laidOutInFrame_ != world_.time().frameCount) {
        UpdateLayout();
    }
    Draw();
    return drawList_;
}

void CanvasSystem::Draw() {
    drawList_.clear();
    drawList_.screenSize = screenSize();
    for (const Entry& e : entries_) {
        // Populate is not called for these, and they get no record in drawList_.graphics.
        if (e.alpha <= 0.f || (e.clip && (e.clip->width <= 0.f || e.clip->height <= 0.f))) {
            continue;
        }
        scratch_.clear();
        e.graphic->Populate(GraphicContext{*this, e.rect, e.scaleFactor}, scratch_);
        const Color tint = e.graphic->tint();
        const std::size_t first = drawList_.quads.size();
        for (CanvasQuad& q : scratch_) {
            bool visible = false;
            // Populate works in the node's own units; here the corners become screen pixels and
            // take on the tint and the group alpha.
            for (CanvasVertex& v : q.corners) {
                v.position = Apply(e.matrix, v.position);
                v.color = Multiply(v.color, tint);
                v.color.a *= e.alpha;
                visible = visible || v.color.a > 0.f;
            }
            // One corner with some alpha is enough, so a quad fading out to transparent is kept.
            // The clip is only attached to the quad, not cut into its corners.
            if (visible) {
                q.clip = e.clip;
                drawList_.quads.push_back(q);
            }
        }
        // Records which run of quads belongs to the graphic; the run is empty when all its quads
        // were invisible.
        drawList_.graphics.push_back(DrawnGraphic{e.graphic, first, drawList_.quads.size() - first});
    }
    onDrawList.Invoke(drawList_);
}

// ---- hit tests ------------------------------------------------------------------------

bool CanvasSystem::HitsEntry(const Entry& e, Vec2 p) const {
    // Alpha plays no part in hit tests: a faded-out graphic still takes touches unless a group or
    // raycastTarget turns them off.
    if (!e.blocksRaycasts || !e.graphic->raycastTarget) {
        return false;
    }
    if (e.clip && !e.clip->Contains(p)) {
        return false;
    }
    const Mat4& m = e.matrix;
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // A node scaled to zero has no inverse and cannot be hit.
    if (std::abs(det) < 1e-9f) {
        return false;
    }
    const Vec2 d = p - Vec2(m[3][0], m[3][1]);
    // Inverts the matrix to bring the point into the node's units. With scale 0.5 and origin (270,
    // 480), the point (320, 480) gives d = (50, 0), det = 0.25 and local (100, 0).
    const Vec2 local((m[1][1] * d.x - m[1][0] * d.y) / det, (-m[0][1] * d.x + m[0][0] * d.y) / det);
    return e.rect.Contains(local);
}

// Does not refresh the layout. The entries hold plain pointers, so callers need an up-to-date pass
// first.
Graphic* CanvasSystem::RaycastLaidOut(Vec2 screenPoint) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (HitsEntry(*it, screenPoint)) {
            return it->graphic;
        }
    }
    return nullptr;
}

Graphic* CanvasSystem::Raycast(Vec2 screenPoint) {
    UpdateLayout();
    return RaycastLaidOut(screenPoint);
}

std::vector<Graphic*> CanvasSystem::RaycastAll(Vec2 screenPoint) {
    UpdateLayout();
    std::vector<Graphic*> out;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (HitsEntry(*it, screenPoint)) {
            out.push_back(it->graphic);
        }
    }
    return out;
}

void CanvasSystem::FeedTouches() {
    if (!feedFromInput) {
        return;
    }
    // A finger fed earlier that Input no longer reports went away unseen.
    std::erase_if(fedPointers_, [this](int id) {
        if (input_.FindTouch(id) != nullptr) {
            return false;
        }
        pointers_.PointerCancel(id);
        return true;
    });
    for (const Touch& t : input_.touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                fedPointers_.push_back(t.fingerId);
                pointers_.PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                pointers_.PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // Forgotten at release; otherwise the sweep above would also cancel the finger
                // once Input stops reporting it.
                std::erase(fedPointers_, t.fingerId);
                pointers_.PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                std::erase(fedPointers_, t.fingerId);
                pointers_.PointerCancel(t.fingerId);
                break;
        }
    }
}

}  // namespace engine
