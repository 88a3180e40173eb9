// RectTransform: the rectangle of a UI node, placed relative to its parent's rectangle.
//
//   RectTransform& rt = CreateUiObject(parent, "Title");
//   rt.SetAnchors({0.f, 1.f}, {1.f, 1.f});      // stretch along the parent's top edge
//   rt.SetPivot({0.5f, 1.f});
//   rt.SetAnchoredPosition({0.f, -40.f});        // 40 units below the top
//   rt.SetSizeDelta({-80.f, 120.f});             // 40 units in from each side, 120 tall
//
// The anchors (anchorMin, anchorMax) are points of the parent's rectangle in 0..1; when
// they differ on an axis the rectangle stretches with the parent along it. sizeDelta is
// the size minus the anchors' span; anchoredPosition is where the pivot sits relative to
// the point between the anchors chosen by the pivot. rect() is the result in the node's
// own space (origin at the pivot), in canvas units: reference pixels under a
// CanvasScaler, screen pixels times the canvas scale factor otherwise.
//
// The hierarchy is the object tree: a node's parent rectangle is the RectTransform of
// its parent object, and the root node of a canvas takes the whole screen. The object's
// Transform gives rotation and scale (applied about the pivot, for drawing and hit
// tests); its local position mirrors the anchored position and is rewritten by the
// layout pass, and moving it (a local-move tween) moves the anchored position by as much.
// rect() and the screen-space queries compute from the current values at once; the
// layout pass (FramePhase::Layout) additionally applies layout groups and fitters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/canvas/fwd.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class ILayoutSource;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 v) {
        anchorMin_ = v;
        Edited();
    }
    void SetAnchorMax(Vec2 v) {
        anchorMax_ = v;
        Edited();
    }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
        Edited();
    }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v) {
        pivot_ = v;
        Edited();
    }
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) {
        sizeDelta_ = v;
        Edited();
    }

    // The corners' distances from their anchors: lower-left and upper-right.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Makes the size along `axis` equal `size` with the current anchors and parent.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetSize(Vec2 size);
    // Stretches over the parent, inset by left, bottom, right, top.
    void StretchToParent(Vec4 insets = Vec4(0.f));
    // Anchors at one point of the parent (and uses it as the pivot unless given one):
    // Place({0.5f, 0.f}, {0.f, 60.f}, {400.f, 120.f}) sits 60 units above the bottom centre.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot);

    // The rectangle in this node's space, origin at the pivot, in canvas units.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // From this node's space to screen pixels (origin bottom-left, y up).
    Mat4 localToScreenMatrix() const;
    // The rectangle's corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    std::array<Vec2, 4> GetLocalCorners() const;
    Vec2 screenCenter() const;
    Vec2 LocalToScreenPoint(Vec2 local) const;
    // False when the node is degenerate on screen (scaled to nothing, turned edge-on).
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    RectTransform* parentRect() const;
    // The canvas at the root of this node's hierarchy, or null.
    Canvas* canvas() const;
    // Screen pixels per canvas unit (1 outside a canvas).
    float canvasScaleFactor() const;

  private:
    friend class CanvasSystem;
    friend class LayoutGroup;
    friend class ContentSizeFitter;
    friend struct LayoutQuery;

    // What the canvas passes look for on this node, refreshed when the object's
    // components change.
    struct Parts {
        std::vector<const Component*> seen;
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        LayoutElement* element = nullptr;
        ContentSizeFitter* fitter = nullptr;
        std::vector<std::pair<const Component*, const ILayoutSource*>> sources;
    };
    const Parts& parts() const;

    Rect ComputeRect(const Rect& parentRect) const;
    Vec2 ReferencePoint(const Rect& parentRect) const;
    Vec2 PivotPositionIn(const Rect& parentRect) const;
    Mat4 LocalMatrix(Vec2 pivotPosition) const;
    // parent * LocalMatrix(pivotPosition), without the full product for an unturned,
    // unscaled node.
    Mat4 MatrixUnder(const Mat4& parent, Vec2 pivotPosition) const;
    // Counts a change of the rectangle's values as an edit of the world (see World::editCount).
    void Edited();
    // Takes a move of the object's local position into the anchored position.
    void Reconcile() const;
    // Writes the pivot's position into the object's local position.
    void WriteLocalPosition(Vec2 position);
    bool isCanvasRoot() const;
    Vec2 ParentSize() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.f};
    mutable Vec2 anchoredPosition_{0.f};
    mutable Vec2 writtenLocal_{0.f};
    mutable std::uint64_t seenChange_ = 0;
    mutable Parts parts_;
};

// Creates an object with a RectTransform under `parent` (or at the root of the scene).
RectTransform& CreateUiObject(World& world, std::string name, Object* parent = nullptr);
RectTransform& CreateUiObject(RectTransform& parent, std::string name);
// The object's RectTransform, added when it has none.
RectTransform& RequireRectTransform(Object& object);

}  // namespace engine
