/*
 * Turns pointer events into a touch position, a ratio and a per-frame movement. The front entry of
 * m_fingers holds the area and later fingers wait behind it. Events leave their movement in
 * m_pointerDelta, and Update moves it to m_delta, which readers see.
 */
#include "game/input/slide_area.h"

#include <algorithm>

namespace Zorvan::InputControllers {

namespace {

bool IsZero(engine::Vec2 v) {
    // Compares the squared length, so a movement shorter than about 0.00001 counts as none.
    return v.x * v.x + v.y * v.y < 1e-10f;
}

}  // namespace

bool SlideArea::moved() const {
    return !IsZero(m_delta);
}

bool SlideArea::StoreTouch(engine::Vec2 screenPoint) {
    std::optional<engine::Vec2> local =
        surface.screenPointToLocal ? surface.screenPointToLocal(screenPoint) : std::optional(screenPoint);
    if (!local) {
        return false;
    }
    m_touchPosition = *local * surface.canvasScaleFactor;
    // Content gives the area a non-zero anchor extent; zero would divide by zero here.
    const engine::Vec2 extent = surface.anchorMax - surface.anchorMin;
    // Half a screen from the pivot gives 1 before the division by the anchor extent: x = 125 on a
    // 1000-pixel width gives 0.25, and an extent of 0.5 makes it 0.5.
    m_touchPosRatio = engine::Vec2(2.f * m_touchPosition.x / surface.screenSize.x,
                                   2.f * m_touchPosition.y / surface.screenSize.y) /
                      extent;
    return true;
}

SlideArea::Finger* SlideArea::FindFinger(int pointerId) {
    for (Finger& finger : m_fingers) {
        if (finger.pointerId == pointerId) {
            return &finger;
        }
    }
    return nullptr;
}

void SlideArea::OnPointerDown(const PointerEventData& event) {
    m_touchCount += 1;
    if (Finger* known = FindFinger(event.pointerId)) {
        known->position = event.position;
    } else {
        m_fingers.push_back({event.pointerId, event.position});
    }
    if (m_fingers.front().pointerId == event.pointerId) {
        // This finger holds the area now.
        ++m_grip;
        if (!StoreTouch(event.position)) {
            return;
        }
        m_pointerDelta = engine::Vec2(0.f);
    }
    onPointerDownAction.Invoke();
}

void SlideArea::OnDrag(const PointerEventData& event) {
    if (Finger* finger = FindFinger(event.pointerId)) {
        // Waiting fingers are tracked too, because OnPointerUp hands the area over at this stored
        // position.
        finger->position = event.position;
        if (finger != &m_fingers.front()) {
            return;  // another finger holds the area
        }
    }
    // The screen height spans twice the orthographic size, so pixels become world units: 96 pixels
    // of 1920 at size 5 give 0.5.
    m_pointerDelta = event.delta / surface.screenSize.y * 2.f * surface.mainCameraOrthographicSize;
    if (!StoreTouch(event.position)) {
        return;
    }
    if (m_pointerDelta.x != 0.f) {
        onHorizontalSlideAction.Invoke();
    }
}

void SlideArea::OnPointerUp(const PointerEventData& event) {
    if (m_touchCount > 0) {
        m_touchCount -= 1;
    }
    const auto lifted = std::find_if(m_fingers.begin(), m_fingers.end(),
                                     [&](const Finger& f) { return f.pointerId == event.pointerId; });
    // Must be worked out before the erase, which invalidates the iterator.
    const bool holderLifted = lifted == m_fingers.begin();
    if (lifted != m_fingers.end()) {
        m_fingers.erase(lifted);
    }
    if (m_touchCount == 0) {
        // With no touch counted, a finger whose own release never arrived cannot keep the area.
        m_fingers.clear();
    }
    m_pointerDelta = engine::Vec2(0.f);
    if (!m_fingers.empty()) {
        if (holderLifted) {
            // The next finger down takes the area from where it is.
            ++m_grip;
            StoreTouch(m_fingers.front().position);
        }
        return;
    }
    m_touchPosRatio = engine::Vec2(0.f);
    m_touchPosition = engine::Vec2(0.f);
}

void SlideArea::Update(float frameTime, float horizontalAxis, float verticalAxis) {
    // The axes take precedence; a drag pending meanwhile stays in m_pointerDelta until a frame
    // where both are zero.
    if (horizontalAxis != 0.f || verticalAxis != 0.f) {
        // Keyboard driving, for desktop testing.
        m_delta = engine::Vec2(horizontalAxis, horizontalOnly ? 0.f : verticalAxis) * frameTime * 2.f;
    } else if (!IsZero(m_pointerDelta)) {
        m_delta = m_pointerDelta;
        if (horizontalOnly) {
            m_delta.y = 0.f;
        }
        // Each drag movement is delivered once.
        m_pointerDelta = engine::Vec2(0.f);
    } else {
        m_delta = engine::Vec2(0.f);
    }
}

}  // namespace Zorvan::InputControllers
