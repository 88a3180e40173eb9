// A touch area's arithmetic: presses, drags and releases in, a touch count, a
// pivot-relative touch position and ratio, and a per-frame movement out.
//
// The UI graphic that receives the pointer events of the area calls OnPointerDown,
// OnDrag and OnPointerUp, and its frame update calls Update; SlideAreaHost does the
// latter in the scene. `surface` describes the area's rectangle and the screen, and must
// be filled by whoever places the area on the canvas.
//
//   area.surface.screenPointToLocal = [&](Vec2 p) { return rect.ScreenToLocal(p); };
//   area.OnPointerDown({.position = finger});
//   area.OnDrag({.position = finger, .delta = moved});
//   area.Update(dt, 0.f, 0.f);          // keyboard axes, when any
//   if (area.moved()) { Rotate(area.delta().x); }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/types.h"

namespace Zorvan::InputControllers {

struct PointerEventData {
    engine::Vec2 position{0.f};  // screen pixels
    engine::Vec2 delta{0.f};     // movement of this event, pixels
    int pointerId = 0;           // the finger
};

// The rectangle of the area and the screen it sits on.
struct SlideAreaSurface {
    // A screen point to a point of the area's rectangle relative to its pivot, in UI
    // units; empty when the conversion fails. Left empty, the screen point is taken as is.
    std::function<std::optional<engine::Vec2>(engine::Vec2 screenPoint)> screenPointToLocal;
    float canvasScaleFactor = 1.f;  // UI units to screen pixels
    engine::Vec2 anchorMin{0.f, 0.f};
    engine::Vec2 anchorMax{1.f, 1.f};
    engine::Vec2 screenSize{540.f, 960.f};
    float mainCameraOrthographicSize = 5.f;
};

class SlideArea {
  public:
    engine::Event<> onPointerDownAction;      // every press
    engine::Event<> onHorizontalSlideAction;  // every drag with horizontal movement
    SlideAreaSurface surface;                 // the area's rectangle (m_rectTransform)
    bool horizontalOnly = true;               // delta keeps only its x

    bool isTouched() const { return m_touchCount > 0; }
    // delta is not zero (squared length at least 1e-10).
    bool moved() const;
    std::int32_t touchCount() const { return m_touchCount; }
    // Movement of the last drag in world units of the main camera, until the frame takes it.
    engine::Vec2 pointerDelta() const { return m_pointerDelta; }
    // Movement for this frame.
    engine::Vec2 delta() const { return m_delta; }
    // Last pointer position relative to the pivot, in screen pixels.
    engine::Vec2 touchPosition() const { return m_touchPosition; }
    // The same normalised so the area's extent maps to [-1, 1] when the pivot is centred.
    engine::Vec2 touchPosRatio() const { return m_touchPosRatio; }
    // Changes each time another finger takes the area: a new press on a free area, or
    // the next finger down taking over when the holding one lifts. A reader that
    // follows the finger's movement starts afresh when it changes.
    std::uint32_t grip() const { return m_grip; }

    void OnPointerDown(const PointerEventData& event);
    void OnDrag(const PointerEventData& event);
    void OnPointerUp(const PointerEventData& event);
    // The frame update; the axes are the keyboard's raw "Horizontal" and "Vertical".
    void Update(float frameTime, float horizontalAxis, float verticalAxis);
    // Presses in progress are forgotten when the area is enabled again.
    void OnEnable() {
        m_touchCount = 0;
        m_fingers.clear();
    }
    void OnStart() {
        m_pointerDelta = engine::Vec2(0.f);
        m_delta = engine::Vec2(0.f);
    }

  private:
    struct Finger {
        int pointerId = 0;
        engine::Vec2 position{0.f};  // screen pixels, last seen
    };
    // False when the screen point could not be converted (the values are kept).
    bool StoreTouch(engine::Vec2 screenPoint);
    Finger* FindFinger(int pointerId);

    // The fingers on the area in the order they went down; the first one holds it, and
    // only its presses and drags set the touch position, so a second finger coming or
    // going never moves what the first one holds.
    std::vector<Finger> m_fingers;
    std::uint32_t m_grip = 0;

    engine::Vec2 m_pointerDelta{0.f};
    engine::Vec2 m_delta{0.f};
    std::int32_t m_touchCount = 0;
    engine::Vec2 m_touchPosition{0.f};
    engine::Vec2 m_touchPosRatio{0.f};
};

}  // namespace Zorvan::InputControllers
