/*
 * Works out a UI node's rectangle and screen matrix from its anchors, pivot, size and anchored
 * position, recursing through parent rectangles up to the canvas. The geometry is computed afresh
 * on each query; setters store values and count an edit. The anchored position is mirrored in the
 * object's Transform: Reconcile absorbs moves made there before the value is read or replaced, and
 * WriteLocalPosition records its own writes so they are not mistaken for such moves. Only the
 * component lookup in parts() is cached.
 */
#include "engine/canvas/rect_transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/content_size_fitter.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/layout_group.h"
#include "engine/canvas/layout_source.h"
#include "engine/canvas/rect_mask.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Absorbs a pending Transform move first; otherwise the next read would add that old move on
    // top of `v`.
    Reconcile();
    anchoredPosition_ = v;
    Edited();
}

void RectTransform::Edited() {
    world().CountEdit();
}

// Const because plain reads trigger it, hence the mutable fields. If the last written position was
// (100, 50) and a tween moved the object to (110, 50), an anchored position of (0, -40) becomes
// (10, -40). The change count is a cheap early exit; the comparison below it filters changes that
// left x and y alone.
void RectTransform::Reconcile() const {
    const Transform& t = transform();
    if (t.changeCount() == seenChange_) {
        return;
    }
    seenChange_ = t.changeCount();
    const Vec2 now(t.localPosition());
    if (now != writtenLocal_) {
        anchoredPosition_ += now - writtenLocal_;
        writtenLocal_ = now;
    }
}

void RectTransform::WriteLocalPosition(Vec2 position) {
    // An outside move since the last write must be absorbed before it is overwritten, or it would
    // be lost.
    Reconcile();
    Transform& t = transform();
    const Vec3 current = t.localPosition();
    if (current.x != position.x || current.y != position.y) {
        t.SetLocalPosition({position.x, position.y, current.z});
    }
    writtenLocal_ = position;
    // Read after the write, so Reconcile treats this change as already seen.
    seenChange_ = t.changeCount();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_);
}

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0 on an axis, the offsets are -50 and 50; setting -30 gives an offset of 20, size 80 and
// position 10, so the upper one stays at 10 + 40 = 50. The offset is computed first because
// offsetMin() reads sizeDelta_.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (Vec2(1.f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* p = parentRect()) {
        return p->rect().size();
    }
    if (isCanvasRoot()) {
        return GetComponent<Canvas>()->size();
    }
    return Vec2(0.f);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    // ComputeRect solved for sizeDelta: under a parent 1000 wide with anchors 0 and 1, a size of
    // 300 needs 300 - 1000 = -700.
    sizeDelta_[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    Edited();
}

void RectTransform::SetSize(Vec2 size) {
    SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
    SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

// Keeps the pivot and places it to suit. Insets of 10, 20, 30, 40 with a centred pivot give
// sizeDelta (-40, -60) and position (-10, -10), which puts the offsets at (10, 20) and (-30, -40).
void RectTransform::StretchToParent(Vec4 insets) {
    anchorMin_ = Vec2(0.f);
    anchorMax_ = Vec2(1.f);
    sizeDelta_ = {-(insets.x + insets.z), -(insets.y + insets.w)};
    SetAnchoredPosition(Vec2(insets.x, insets.y) + sizeDelta_ * pivot_);
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    Place(anchor, position, size, anchor);
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
}

// The origin is the pivot, so x and y are usually negative: with anchors 0 to 1 across a parent
// 400 wide, sizeDelta -80 and pivot 0.5, the width is 320 and x is -160.
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const Vec2 size = (anchorMax_ - anchorMin_) * parentRect.size() + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The result is in the parent's space, whose origin is the parent's own pivot, hence the added
// min().
Vec2 RectTransform::ReferencePoint(const Rect& parentRect) const {
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min() + anchor * parentRect.size();
}

Vec2 RectTransform::PivotPositionIn(const Rect& parentRect) const {
    return ReferencePoint(parentRect) + anchoredPosition();
}

// Translation, then rotation, then scale, so both act about the pivot. Only z comes from the
// object's local position; its x and y may be stale until the next layout write, so the caller
// passes them.
Mat4 RectTransform::LocalMatrix(Vec2 pivotPosition) const {
    const Transform& t = transform();
    Mat4 m = glm::translate(Mat4(1.f), Vec3(pivotPosition, t.localPosition().z));
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}

Mat4 RectTransform::MatrixUnder(const Mat4& parent, Vec2 pivotPosition) const {
    const Transform& t = transform();
    const Quat& q = t.localRotation();
    // The comparison is exact on purpose: anything but a plain identity, even a rotation with w =
    // -1, takes the full product and still comes out right.
    if (q.w != 1.f || q.x != 0.f || q.y != 0.f || q.z != 0.f || t.localScale() != Vec3(1.f)) {
        return parent * LocalMatrix(pivotPosition);
    }
    // Most nodes are neither turned nor scaled: the product is the parent moved to the pivot.
    Mat4 m = parent;
    // Column 3 of a glm matrix holds the translation, so this is `parent` applied to the pivot
    // point; the other columns stay as they are.
    m[3] = parent[0] * pivotPosition.x + parent[1] * pivotPosition.y + parent[2] * t.localPosition().z +
           parent[3];
    return m;
}

bool RectTransform::isCanvasRoot() const {
    return parentRect() == nullptr && GetComponent<Canvas>() != nullptr;
}

Rect RectTransform::rect() const {
    if (const RectTransform* p = parentRect()) {
        return ComputeRect(p->rect());
    }
    // A canvas root takes its rectangle from the canvas, and its own anchors and sizeDelta are not
    // used.
    if (isCanvasRoot()) {
        return GetComponent<Canvas>()->rootRect();
    }
    return ComputeRect(Rect{});
}

Mat4 RectTransform::localToScreenMatrix() const {
    if (const RectTransform* p = parentRect()) {
        return p->localToScreenMatrix() * LocalMatrix(PivotPositionIn(p->rect()));
    }
    if (isCanvasRoot()) {
        const Canvas& c = *GetComponent<Canvas>();
        const float s = c.effectiveScaleFactor();
        // Places the root's pivot at the middle of the canvas and scales units to pixels: size
        // (540, 960) at factor 2 puts it at pixel (540, 960).
        return glm::scale(Mat4(1.f), Vec3(s, s, 1.f)) * LocalMatrix(c.size() * 0.5f);
    }
    return LocalMatrix(PivotPositionIn(Rect{}));
}

namespace {
// Treats the point as having z = 0 and does no perspective divide.
Vec2 Apply(const Mat4& m, Vec2 p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}
}  // namespace

Vec2 RectTransform::LocalToScreenPoint(Vec2 local) const {
    return Apply(localToScreenMatrix(), local);
}

std::array<Vec2, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vec2(r.x, r.y), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y + r.height),
            Vec2(r.x + r.width, r.y)};
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Mat4 m = localToScreenMatrix();
    std::array<Vec2, 4> corners = GetLocalCorners();
    for (Vec2& c : corners) {
        c = Apply(m, c);
    }
    return corners;
}

Vec2 RectTransform::screenCenter() const {
    return LocalToScreenPoint(rect().center());
}

// Inverts the 2D part of the matrix. For scale 2 and translation (100, 50), the point (120, 90)
// becomes (20, 40) and then (10, 20). On false, `local` is left untouched.
bool RectTransform::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const {
    const Mat4 m = localToScreenMatrix();
    const float a = m[0][0];
    const float b = m[0][1];
    const float c = m[1][0];
    const float d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-9f) {
        return false;
    }
    const Vec2 p = screenPoint - Vec2(m[3][0], m[3][1]);
    local = {(d * p.x - c * p.y) / det, (-b * p.x + a * p.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    // The order matters: `local` holds a result only once the conversion has succeeded.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

// Looks at the immediate parent only, so an object without a RectTransform in between cuts the
// chain, and the node below it counts as a root.
RectTransform* RectTransform::parentRect() const {
    Object* p = object().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Only the topmost node of the chain is asked, so a Canvas on a node further down is not returned.
Canvas* RectTransform::canvas() const {
    const RectTransform* r = this;
    while (const RectTransform* p = r->parentRect()) {
        r = p;
    }
    return r->GetComponent<Canvas>();
}

float RectTransform::canvasScaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->effectiveScaleFactor() : 1.f;
}

// Rebuilds the cache when the component list differs in length, identity or order from the one
// last seen. The returned reference is to that cache, so a later call can change its contents.
const RectTransform::Parts& RectTransform::parts() const {
    const auto& components = object().components();
    bool same = components.size() == parts_.seen.size();
    for (std::size_t i = 0; same && i < components.size(); ++i) {
        same = components[i].get() == parts_.seen[i];
    }
    if (same) {
        return parts_;
    }
    parts_ = Parts{};
    for (const auto& owned : components) {
        Component* c = owned.get();
        // Recorded even when the component is being destroyed, so `seen` matches the full list and
        // the next call does not rebuild. Disabled components are kept in the slots too.
        parts_.seen.push_back(c);
        if (c->destroying()) {
            continue;
        }
        // The first component of a type wins; later ones find the slot filled. Layout sources are
        // all collected instead.
        auto first = [c](auto*& slot) {
            using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
            if (slot == nullptr) {
                slot = dynamic_cast<T*>(c);
            }
        };
        first(parts_.graphic);
        first(parts_.group);
        first(parts_.mask);
        first(parts_.layoutGroup);
        first(parts_.element);
        first(parts_.fitter);
        if (const auto* source = dynamic_cast<const ILayoutSource*>(c)) {
            parts_.sources.emplace_back(c, source);
        }
    }
    return parts_;
}

// The new node has the default values: 100 by 100 units, centred on its parent.
RectTransform& CreateUiObject(World& world, std::string name, Object* parent) {
    Object& o = world.CreateObject(std::move(name), parent);
    return o.AddComponent<RectTransform>();
}

RectTransform& CreateUiObject(RectTransform& parent, std::string name) {
    return CreateUiObject(parent.world(), std::move(name), &parent.object());
}

RectTransform& RequireRectTransform(Object& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) {
        return *rt;
    }
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
