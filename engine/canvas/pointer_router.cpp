/*
 * Routes each finger's presses, moves and releases to handler components, found by walking from
 * the object under the finger up through its parents. PointerDown stores the objects that take the
 * press and the drag in a record for that finger; ProcessDrag and Release send later events to
 * those stored objects, wherever the finger has gone since. Hover covers the whole ancestor chain
 * of the hit object, while the selection is one value shared by all fingers. Handlers may call
 * back into the router, so a record is held by shared_ptr while its events go out.
 */
#include "engine/canvas/pointer_router.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/graphic.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// The live components of `o` that implement H, each with its Component side.
template <class H>
std::vector<std::pair<Component*, H*>> HandlersOn(Object& o) {
    // The result is a snapshot: a handler that adds components while Execute is looping cannot
    // invalidate the loop, and the new ones miss that event.
    std::vector<std::pair<Component*, H*>> out;
    if (!o.activeInHierarchy() || o.destroying()) {
        return out;
    }
    for (const auto& c : o.components()) {
        if (c->destroying() || !c->isActiveAndEnabled()) {
            continue;
        }
        if (H* h = dynamic_cast<H*>(c.get())) {
            out.emplace_back(c.get(), h);
        }
    }
    return out;
}

// Returns `start` or its nearest ancestor with a live H. An object whose only H is disabled is
// passed over, so the event falls through to a parent.
template <class H>
Object* FindHandler(Object* start) {
    for (Object* o = start; o != nullptr; o = o->parent()) {
        if (!HandlersOn<H>(*o).empty()) {
            return o;
        }
    }
    return nullptr;
}

// Calls `call` on every handler of `target`; one disabled by an earlier call is skipped.
template <class H, class F>
void Execute(Object* target, F&& call) {
    if (target == nullptr) {
        return;
    }
    for (auto [component, handler] : HandlersOn<H>(*target)) {
        if (!component->destroying() && component->isActiveAndEnabled()) {
            call(*handler);
        }
    }
}

}  // namespace

// The pointer is borrowed from the map: a release, a cancel or a new press of the same finger can
// free it.
const PointerEventData* PointerRouter::Find(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

std::vector<int> PointerRouter::pointerIds() const {
    std::vector<int> out;
    for (const auto& [id, data] : pointers_) {
        out.push_back(id);
    }
    return out;
}

// Relies on EnsureLayout having run first, as PointerDown, PointerMove and PointerUp do. Null when
// no graphic is hit.
Object* PointerRouter::Hit(Vec2 position) {
    Graphic* g = system_.RaycastLaidOut(position);
    return g != nullptr ? &g->object() : nullptr;
}

// Compares the new ancestor chain with `hovered` and reports only the difference: sliding from A
// to B inside one panel exits A and enters B, while the panel hears nothing. A null target exits
// everything.
void PointerRouter::UpdateHover(PointerEventData& e, Object* target) {
    e.pointerEnter = target;
    std::vector<Object*> chain;
    for (Object* o = target; o != nullptr; o = o->parent()) {
        chain.push_back(o);
    }
    // Walking backwards keeps the lower indices valid across the erase and exits children before
    // parents. An entry whose object is gone is dropped without an event.
    for (std::size_t i = e.hovered.size(); i-- > 0;) {
        Object* h = e.hovered[i].get();
        if (h != nullptr && std::find(chain.begin(), chain.end(), h) != chain.end()) {
            continue;
        }
        e.hovered.erase(e.hovered.begin() + static_cast<std::ptrdiff_t>(i));
        Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    }
    // The chain runs child to root, so it is reversed to enter parents first. Appending in that
    // order also keeps `hovered` root first, which the exit loop above depends on.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Object* o = *it;
        const bool known = std::any_of(e.hovered.begin(), e.hovered.end(),
                                       [o](const Ref<Object>& r) { return r.get() == o; });
        if (!known) {
            e.hovered.emplace_back(o);
            Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
        }
    }
}

// A press where no ancestor handles selection gives a null `next`, so pressing elsewhere clears
// the selection.
void PointerRouter::UpdateSelection(PointerEventData& e, Object* target) {
    Object* next = FindHandler<ISelectHandler>(target);
    Object* previous = selected_.get();
    if (next == previous) {
        return;
    }
    // Stored before the events, so a handler that reads selected() already sees the new object.
    selected_ = next;
    Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    Execute<ISelectHandler>(next, [&](ISelectHandler& h) { h.OnSelect(e); });
}

void PointerRouter::SetSelected(Object* object) {
    Object* previous = selected_.get();
    if (previous == object) {
        return;
    }
    selected_ = object;
    PointerEventData e;
    Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(e); });
}

void PointerRouter::PointerDown(int pointerId, Vec2 position) {
    if (IsPointerDown(pointerId)) {
        PointerCancel(pointerId);
    }
    system_.EnsureLayout();
    auto data = std::make_shared<PointerEventData>();
    // Registered before any event goes out, so handlers can find this finger through Find and
    // IsPointerDown.
    pointers_[pointerId] = data;
    PointerEventData& e = *data;
    e.pointerId = pointerId;
    e.position = position;
    e.pressPosition = position;
    e.eligibleForClick = true;
    e.pressTime = system_.world().time().unscaledTime;

    Object* hit = Hit(position);
    UpdateHover(e, hit);
    UpdateSelection(e, hit);
    e.rawPointerPress = hit;
    if (Object* press = FindHandler<IPointerDownHandler>(hit)) {
        e.pointerPress = press;
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    } else {
        // Without a press handler the nearest click handler is remembered instead, so an object
        // that only handles clicks still gets its click in Release.
        e.pointerPress = FindHandler<IPointerClickHandler>(hit);
    }
    // Looked up apart from the press, so a button inside a draggable list takes the press while
    // the list becomes the drag candidate. No drag starts until ProcessDrag.
    if (Object* drag = FindHandler<IDragHandler>(hit)) {
        e.pointerDrag = drag;
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
}

void PointerRouter::ProcessDrag(PointerEventData& e) {
    Object* drag = e.pointerDrag.get();
    if (drag == nullptr) {
        return;
    }
    if (!e.dragging) {
        const Vec2 moved = e.position - e.pressPosition;
        // Compares squared lengths. With a threshold of 10, a move of (6, 7) gives 85 < 100 and
        // waits; (6, 8) gives 100 and begins the drag.
        if (e.useDragThreshold && glm::dot(moved, moved) < dragThreshold * dragThreshold) {
            return;
        }
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // The drag takes the press over: the pressed object is released and will not click.
    if (Object* press = e.pointerPress.get(); press != nullptr && press != drag) {
        // Sent while pointerPress is still set. Clearing it afterwards keeps Release from sending
        // a second up to the same object.
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.reset();
        e.rawPointerPress.reset();
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void PointerRouter::PointerMove(int pointerId, Vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        return;
    }
    const std::shared_ptr<PointerEventData> keep = it->second;
    PointerEventData& e = *keep;
    system_.EnsureLayout();
    // Must be taken before `position` is overwritten. It is the step since the last move, whereas
    // the drag threshold measures from pressPosition.
    e.delta = position - e.position;
    e.position = position;
    Object* hit = Hit(position);
    if (e.delta != Vec2(0.f) && TakesUnclaimedFinger(e, hit)) {
        // A thumb put down before its control was live (as a level's controls appear)
        // would otherwise have to lift and press again: the control takes it from here.
        PointerDown(pointerId, position);
        // Looked up again because PointerDown replaced the record, leaving `e` on the old one, and
        // a handler may already have ended the new press.
        if (const auto again = pointers_.find(pointerId); again != pointers_.end()) {
            again->second->eligibleForClick = false;
        }
        return;
    }
    // Done even for a zero delta, since objects can move under a still finger.
    UpdateHover(e, hit);
    if (e.delta != Vec2(0.f)) {
        ProcessDrag(e);
    }
}

bool PointerRouter::TakesUnclaimedFinger(const PointerEventData& e, Object* hit) {
    if (e.pointerPress.get() != nullptr || e.pointerDrag.get() != nullptr) {
        return false;  // something took the press: it keeps the finger
    }
    // Only a control that follows a held finger (a press and a drag on the same object,
    // like a slide area); buttons and lists never take a finger that slides onto them.
    Object* drag = FindHandler<IDragHandler>(hit);
    // The null test is needed: with neither handler found, both lookups are null and would compare
    // equal.
    return drag != nullptr && drag == FindHandler<IPointerDownHandler>(hit);
}

// Sends up, click, end drag and then the hover exits. The record's fields are cleared only after
// the first three, so those handlers still see what was pressed and dragged.
void PointerRouter::Release(PointerEventData& e, Object* target, bool allowClick) {
    Object* press = e.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The click needs the release target's nearest click handler to be the pressed object, so
    // releasing over a child of a button still clicks the button.
    if (allowClick && press != nullptr && e.eligibleForClick &&
        FindHandler<IPointerClickHandler>(target) == press) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging) {
        Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.dragging = false;
    e.eligibleForClick = false;
    e.lastPress = press;
    e.pointerPress.reset();
    e.rawPointerPress.reset();
    e.pointerDrag.reset();
    UpdateHover(e, nullptr);
}

void PointerRouter::PointerUp(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        return;
    }
    if (it->second->position != position) {
        PointerMove(pointerId, position);
        // The move can run handlers that end this finger, or replace its record through
        // PointerDown, so the old iterator must not be reused.
        it = pointers_.find(pointerId);
        if (it == pointers_.end()) {
            return;
        }
    }
    const std::shared_ptr<PointerEventData> keep = it->second;
    // Erased before the events: handlers see the finger as up, and a cancel from inside one finds
    // nothing to release twice.
    pointers_.erase(it);
    system_.EnsureLayout();
    keep->delta = Vec2(0.f);
    Release(*keep, Hit(position), true);
}

void PointerRouter::PointerCancel(int pointerId) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        return;
    }
    const std::shared_ptr<PointerEventData> keep = it->second;
    pointers_.erase(it);
    keep->delta = Vec2(0.f);
    Release(*keep, nullptr, false);
}

void PointerRouter::CancelAll() {
    // Iterates over a copy of the ids, because each cancel erases from the map. An id that a
    // handler has already ended is ignored.
    for (int id : pointerIds()) {
        PointerCancel(id);
    }
}

}  // namespace engine
