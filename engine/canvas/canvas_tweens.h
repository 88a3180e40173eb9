// Tweens of canvas values, built on Tween::To: anchored position, size, fades and
// colours of groups and graphics, fill amounts.
//
//   co_await AnchoredPositionTo(container, shownPos, 0.5f, Ease::OutQuad);
//   FadeTo(group, 0.f, 0.4f, Ease::Linear).OnComplete([&] { ... });
//   FadeTo(label, 1.f, 0.2f);                 // a text's or an image's colour alpha
//   FillAmountTo(gauge, 0.75f, 1.f);
//
// Each tween targets the component's object, so it dies with it; one whose component
// alone was destroyed stops writing.
#pragma once

#include "engine/canvas/fwd.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace engine {

Tween AnchoredPositionTo(RectTransform& rt, Vec2 end, float duration, Easing ease = kDefaultEase);
Tween AnchoredPositionXTo(RectTransform& rt, float x, float duration, Easing ease = kDefaultEase);
Tween AnchoredPositionYTo(RectTransform& rt, float y, float duration, Easing ease = kDefaultEase);
Tween SizeDeltaTo(RectTransform& rt, Vec2 end, float duration, Easing ease = kDefaultEase);
Tween FadeTo(CanvasGroup& group, float alpha, float duration, Easing ease = kDefaultEase);
Tween FadeTo(Graphic& graphic, float alpha, float duration, Easing ease = kDefaultEase);
Tween ColorTo(Graphic& graphic, Color end, float duration, Easing ease = kDefaultEase);
Tween FillAmountTo(UiImage& image, float amount, float duration, Easing ease = kDefaultEase);

}  // namespace engine
