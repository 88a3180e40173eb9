// One finger on the screen, as seen in one frame.
//
// Positions are in pixels with the origin at the bottom-left corner of the screen and
// y pointing up, the same convention as camera screen points; the screen's size in
// pixels is Input::screenSize().
#pragma once

#include "engine/math/types.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved this frame
    Stationary,  // it is down and did not move this frame
    Ended,       // it left the screen this frame
    Canceled,    // the system took it away (focus lost, too many fingers)
};

struct Touch {
    // Small and reused: the lowest id not held by another finger (the mouse asks for 0).
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.f};
    // Movement since the previous frame, in pixels.
    Vec2 deltaPosition{0.f};
    // Where the finger first touched.
    Vec2 startPosition{0.f};
};

}  // namespace engine
