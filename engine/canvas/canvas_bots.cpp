/*
 * Finds buttons by name, tests whether a tap would reach them, and schedules synthetic taps and
 * drags. Reachability raycasts the same centre point that a press later taps, then follows the hit
 * up to its click handler. Nothing is clicked here: the input is only queued for coming frames.
 */
#include "engine/canvas/canvas_bots.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/synthetic_input.h"

namespace engine {

namespace {
// Takes the nearest object from the hit upwards with a live click handler, so a label inside a
// button counts as the button.
Object* ClickTarget(Object* hit) {
    for (Object* o = hit; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<IPointerClickHandler*>(c.get()) != nullptr && c->isActiveAndEnabled() &&
                !c->destroying()) {
                return o;
            }
        }
    }
    return nullptr;
}
}  // namespace

bool IsReachable(Button& button) {
    const RectTransform* rt = button.GetComponent<RectTransform>();
    if (rt == nullptr || !button.isActiveAndEnabled() || !button.IsInteractable()) {
        return false;
    }
    Graphic* hit = button.world().Get<CanvasSystem>().Raycast(rt->screenCenter());
    return hit != nullptr && ClickTarget(&hit->object()) == &button.object();
}

Button* FindButtonByName(World& world, std::string_view name) {
    Button* first = nullptr;
    for (Button* b : world.FindObjectsOfType<Button>()) {
        if (b->object().name() != name || b->GetComponent<RectTransform>() == nullptr) {
            continue;
        }
        if (IsReachable(*b)) {
            return b;
        }
        // Remembered in case no match is reachable; a tap on it may then land on whatever covers
        // it.
        if (first == nullptr) {
            first = b;
        }
    }
    return first;
}

bool PressButtonByName(World& world, std::string_view name, int finger, int frameOffset) {
    Button* button = FindButtonByName(world, name);
    if (button == nullptr) {
        return false;
    }
    // The lookup skips buttons without a RectTransform, so this pointer is not null.
    const Vec2 at = button->GetComponent<RectTransform>()->screenCenter();
    world.Get<SyntheticInput>().Tap(finger, at, frameOffset);
    return true;
}

Vec2 ScreenPointOf(const RectTransform& node, Vec2 normalized) {
    const Rect r = node.rect();
    // For a 200x100 rectangle with its minimum at (-100, -50), (0.3, 0.5) gives the local point
    // (-40, 0).
    return node.LocalToScreenPoint(r.min() + normalized * r.size());
}

int DragAcross(const RectTransform& area, Vec2 from, Vec2 to, int frames, int finger, int frameOffset) {
    const std::vector<Vec2> path{ScreenPointOf(area, from), ScreenPointOf(area, to)};
    return area.world().Get<SyntheticInput>().Drag(finger, path, frames, frameOffset);
}

}  // namespace engine
