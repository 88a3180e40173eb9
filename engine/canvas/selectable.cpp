/*
 * Tracks which fingers press and hover a control, derives one state from them and fades the target
 * graphic's tint to that state's colour. Pointer events only edit two id lists; the state is
 * worked out when asked for, and OnLateFrame() applies it, so a change in a parent group shows
 * without a notification.
 */
#include "engine/canvas/selectable.h"

#include <algorithm>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
void AddOnce(std::vector<int>& ids, int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}
Color Scaled(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
}  // namespace

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // The object's own group counts too. A group that ignores its parents is still tested itself
    // before the climb stops, and a disabled group is passed over.
    for (const Object* o = &object(); o != nullptr; o = o->parent()) {
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

RectTransform& Selectable::rectTransform() const {
    return RequireRectTransform(object());
}

// Needs one finger that pressed here and is still inside. If finger 1 pressed and slid off while
// finger 2 only hovers, the result is false.
bool Selectable::isPressed() const {
    return std::any_of(pressing_.begin(), pressing_.end(), [this](int id) {
        return std::find(inside_.begin(), inside_.end(), id) != inside_.end();
    });
}

Selectable::State Selectable::state() const {
    if (!IsInteractable()) {
        return State::Disabled;
    }
    if (isPressed()) {
        return State::Pressed;
    }
    return isHovered() ? State::Highlighted : State::Normal;
}

Color Selectable::TargetTint() const {
    switch (state()) {
        case State::Normal:
            return Scaled(colors.normal, colors.colorMultiplier);
        case State::Highlighted:
            return Scaled(colors.highlighted, colors.colorMultiplier);
        case State::Pressed:
            return Scaled(colors.pressed, colors.colorMultiplier);
        case State::Disabled:
            return Scaled(colors.disabled, colors.colorMultiplier);
    }
    return colors.normal;
}

void Selectable::OnCreate() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    snapNext_ = true;
}

void Selectable::OnDisable() {
    // A disabled component is sent no up or exit, so ids left here would make it look pressed once
    // enabled again.
    pressing_.clear();
    inside_.clear();
    if (Graphic* g = targetGraphic.get()) {
        g->SetTint(Color::White());
    }
}

void Selectable::SnapTint() {
    snapNext_ = true;
    OnLateFrame();
}

void Selectable::OnLateFrame() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
    Graphic* g = targetGraphic.get();
    if (g == nullptr) {
        return;
    }
    const Color target = TargetTint();
    // Taking this branch for a zero duration also keeps the division below valid.
    if (snapNext_ || colors.fadeDuration <= 0.f) {
        snapNext_ = false;
        fadeFrom_ = fadeTo_ = target;
        fadeElapsed_ = 0.f;
        g->SetTint(target);
        return;
    }
    if (target != fadeTo_) {
        // Starts from the tint now showing, so a state change in mid-fade does not jump.
        fadeFrom_ = g->tint();
        fadeTo_ = target;
        fadeElapsed_ = 0.f;
    }
    // Unscaled time keeps fades running while game time is stopped. After 0.025 s of a 0.1 s fade
    // the blend is 0.25.
    fadeElapsed_ += time().unscaledDeltaTime;
    g->SetTint(LerpColor(fadeFrom_, fadeTo_, fadeElapsed_ / colors.fadeDuration));
}

void Selectable::OnPointerDown(PointerEventData& event) {
    if (IsInteractable()) {
        AddOnce(pressing_, event.pointerId);
        AddOnce(inside_, event.pointerId);
    }
}

void Selectable::OnPointerUp(PointerEventData& event) {
    // Done without asking IsInteractable(), so a control disabled during a press does not keep the
    // finger.
    std::erase(pressing_, event.pointerId);
}

void Selectable::OnPointerEnter(PointerEventData& event) {
    AddOnce(inside_, event.pointerId);
}

void Selectable::OnPointerExit(PointerEventData& event) {
    std::erase(inside_, event.pointerId);
}

}  // namespace engine
