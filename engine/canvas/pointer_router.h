// PointerRouter: turns presses, moves and releases of fingers into pointer events.
//
// The canvas system feeds it from engine/input's touches once a frame (in the Input
// phase, right after the touches are applied); tests and tools may call it directly:
//
//   PointerRouter& pointers = world.Get<CanvasSystem>().pointers();
//   pointers.PointerDown(0, {270.f, 480.f});
//   pointers.PointerMove(0, {300.f, 480.f});
//   pointers.PointerUp(0, {300.f, 480.f});
//
// Every finger keeps its own PointerEventData from press to release, so two fingers on
// two areas are routed independently. Which events go where is described in
// pointer_events.h. Hit tests run against the layout brought up to date at the start of
// each call.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/canvas/pointer_events.h"
#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class CanvasSystem;

class PointerRouter {
  public:
    explicit PointerRouter(CanvasSystem& system) : system_(system) {}
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Screen pixels a finger must travel from its press before a drag begins.
    float dragThreshold = 10.f;

    // A press of a finger already down first cancels its previous press.
    void PointerDown(int pointerId, Vec2 position);
    // Nothing for a finger that is not down. A finger whose press nothing took (it
    // landed before the control under it was live) is pressed anew on the first control
    // it moves over that takes presses and drags alike, and will not click.
    void PointerMove(int pointerId, Vec2 position);
    // A release away from the last position moves there first.
    void PointerUp(int pointerId, Vec2 position);
    // The system took the finger away: up and end-drag, but no click.
    void PointerCancel(int pointerId);
    void CancelAll();

    bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }
    const PointerEventData* Find(int pointerId) const;
    std::vector<int> pointerIds() const;

    // The object a press last selected (an input field being edited), or null.
    Object* selected() const { return selected_.get(); }
    // Makes `object` the selection without an event to it (it asked); the previous
    // selection is sent deselect.
    void SetSelected(Object* object);
    void ClearSelection() { SetSelected(nullptr); }

  private:
    Object* Hit(Vec2 position);
    void UpdateHover(PointerEventData& event, Object* target);
    void UpdateSelection(PointerEventData& event, Object* target);
    void ProcessDrag(PointerEventData& event);
    static bool TakesUnclaimedFinger(const PointerEventData& event, Object* hit);
    void Release(PointerEventData& event, Object* target, bool allowClick);

    CanvasSystem& system_;
    // Shared so a handler that ends its own finger's press mid-event cannot free it.
    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    Ref<Object> selected_;
};

}  // namespace engine
