// The 3D dashboard: a steering wheel at the bottom left, a speed lever at the bottom
// right and a speedometer between them, fitted to the screen by a UI3DResizer.
//
// Build it under an object that is a child of the main camera, `distance` metres in
// front of it, unrotated (local +Z pointing away from the camera): the parts face the
// camera. The wheel, the lever and the speedometer's arrow are objects of their own,
// pivoting about their local Z at their origin, which is what the game turns (the HUD
// turns the wheel, the level and the lever logic the lever, the car the arrow). The
// layout fills the width of a 9 : 16 portrait view at 60 degrees; the resizer then
// scales and lowers it to touch the screen's left and bottom edges on any screen.
//
//   DashboardLook dash = AddDashboardLook(dashboardObject);
//   level.wheelTransform = dash.wheel; level.leverTransform = dash.lever;
//   level.speedArrowTransform = dash.speedArrow;
#pragma once

#include "engine/core/object.h"

namespace Zorvan {
class UI3DResizer;
}

namespace Zorvan::Content::Art {

struct DashboardLookSpec {
    float distance = 4.f;  // in front of the camera, for the layout's proportions
    bool fitToScreen = true;
};

struct DashboardLook {
    engine::Object* wheel = nullptr;
    engine::Object* lever = nullptr;
    engine::Object* speedArrow = nullptr;
    engine::Object* leftPoint = nullptr;
    engine::Object* downPoint = nullptr;
    UI3DResizer* resizer = nullptr;  // null unless fitToScreen
};

DashboardLook AddDashboardLook(engine::Object& dashboard, const DashboardLookSpec& spec = {});

}  // namespace Zorvan::Content::Art
