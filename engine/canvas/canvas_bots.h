// Helpers for bots and tests that work the UI through the real event path: synthetic
// fingers go into Input's queue, Input applies them, the canvas routes the touches.
//
//   PressButtonByName(world, "PlayBtn");                  // tap at the button's centre
//   world.RunFrame(dt); world.RunFrame(dt);               // down, then up and click
//   DragAcross(steeringArea, {0.3f, 0.5f}, {0.7f, 0.5f}, 20);  // press, 20 moves, release
//
// Positions given to DragAcross are in the area's own rectangle, 0..1 on each axis.
// Like any finger, the tap lands on whatever is on top at that point: a popup over the
// button takes it. IsReachable tells whether the button itself would get the press.
#pragma once

#include <string_view>

#include "engine/canvas/fwd.h"
#include "engine/core/fwd.h"
#include "engine/math/types.h"

namespace engine {

// An active button whose object has this name; among several, the first a tap at its
// centre would reach, else the first found. Null when there is none.
Button* FindButtonByName(World& world, std::string_view name);

// A press at the centre of `button` would reach it (nothing covers it there) and it is
// interactable.
bool IsReachable(Button& button);

// Schedules a tap (press, release the frame after) of `finger` at the centre of the
// named button, starting `frameOffset` frames after the next one. False, and nothing
// scheduled, when no active button has that name.
bool PressButtonByName(World& world, std::string_view name, int finger = 0, int frameOffset = 0);

// The screen point at `normalized` (0..1 on each axis) of the node's rectangle.
Vec2 ScreenPointOf(const RectTransform& node, Vec2 normalized);

// Schedules a drag of `finger` across `area` from `from` to `to` (0..1 of its rectangle)
// over `frames` frames of movement. Returns the frames it spans (frames + 2).
int DragAcross(const RectTransform& area, Vec2 from, Vec2 to, int frames, int finger = 0,
               int frameOffset = 0);

}  // namespace engine
