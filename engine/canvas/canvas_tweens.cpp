/*
 * Builds each tween from a pair of small lambdas, one reading the animated value and one writing
 * it, which a shared template wraps in closures for Tween::To. The closures look the component up
 * through a Ref at each read and write, so a destroyed component reads as a default value and is
 * no longer written. The template takes the world and the target object from the component at
 * once, so the component must be alive when a tween is made.
 */
#include "engine/canvas/canvas_tweens.h"

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A tween of one value of a component, reading the default value once it is gone.
template <class T, class C, class Get, class Set>
Tween Make(C& component, Get get, Set set, const T& end, float duration, Easing ease) {
    // The closures keep copies of this Ref rather than the reference parameter, because they run
    // after this call has returned.
    Ref<C> ref(&component);
    Tween t = Tween::To(
        component.world(),
        [ref, get]() -> T {
            C* c = ref.get();
            return c != nullptr ? get(*c) : T{};
        },
        [ref, set](const T& v) {
            if (C* c = ref.get()) {
                set(*c, v);
            }
        },
        end, duration);
    t.SetTarget(component.object()).SetEase(std::move(ease));
    return t;
}

}  // namespace

Tween AnchoredPositionTo(RectTransform& rt, Vec2 end, float duration, Easing ease) {
    return Make<Vec2>(
        rt, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); }, end, duration, std::move(ease));
}

// The setter reads y again at each write, so whatever moves y meanwhile is kept: if y goes from 10
// to 30 midway, the next write is {v, 30}.
Tween AnchoredPositionXTo(RectTransform& rt, float x, float duration, Easing ease) {
    return Make<float>(
        rt, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, const float& v) {
            r.SetAnchoredPosition({v, r.anchoredPosition().y});
        },
        x, duration, std::move(ease));
}

Tween AnchoredPositionYTo(RectTransform& rt, float y, float duration, Easing ease) {
    return Make<float>(
        rt, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, const float& v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v});
        },
        y, duration, std::move(ease));
}

// The end value is relative to the anchors, not a plain size: with anchors at 0 and 1 in a parent
// 400 wide, an end of -40 gives a width of 360.
Tween SizeDeltaTo(RectTransform& rt, Vec2 end, float duration, Easing ease) {
    return Make<Vec2>(
        rt, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, const Vec2& v) { r.SetSizeDelta(v); }, end, duration, std::move(ease));
}

Tween FadeTo(CanvasGroup& group, float alpha, float duration, Easing ease) {
    return Make<float>(
        group, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, const float& v) { g.SetAlpha(v); }, alpha, duration, std::move(ease));
}

Tween FadeTo(Graphic& graphic, float alpha, float duration, Easing ease) {
    return Make<float>(
        graphic, [](Graphic& g) { return g.color().a; }, [](Graphic& g, const float& v) { g.SetAlpha(v); },
        alpha, duration, std::move(ease));
}

// Writes all four channels, so a FadeTo running on the same graphic competes with it for the
// alpha.
Tween ColorTo(Graphic& graphic, Color end, float duration, Easing ease) {
    return Make<Color>(
        graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, const Color& v) { g.SetColor(v); }, end,
        duration, std::move(ease));
}

Tween FillAmountTo(UiImage& image, float amount, float duration, Easing ease) {
    return Make<float>(
        image, [](UiImage& i) { return i.fillAmount(); },
        [](UiImage& i, const float& v) { i.SetFillAmount(v); }, amount, duration, std::move(ease));
}

}  // namespace engine
