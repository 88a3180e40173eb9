// Fits a 3D interface object (the dashboard) to the screen's bottom-left corner.
//
// One second (real time) after start, a routine scales the object uniformly, 0.01 a
// frame, until the camera sees `m_leftPoint` just inside the left edge of the screen,
// then moves it in local y, 0.05 a frame, until `m_downPoint` sits just above the bottom
// edge. The points are transforms inside the object marking its left-most, lowest and
// (optionally) highest parts; the object scales about its own origin, so that origin
// must lie inside it, not at the camera.
//
// On a wide screen touching the left edge would blow the object up over the view: with
// `m_topPoint` set, it grows no further once it would stand taller than
// `m_maxTopScreenShare` of the screen's height (from the down point to the top point). The fit runs again
// whenever the screen changes size (a phone turned, a window resized).
//
// With `m_viewCamera` set, the points are measured as that virtual camera sees them,
// whichever camera is live: the dashboard rides on the driving camera, and is fitted to
// it while the level waits behind the home screen. Otherwise the main camera measures.
//
// Each loop is capped at kMaxSteps frames: if the points do not move with the object
// (a point at the scaling pivot, a camera looking elsewhere) the fit stops instead of
// running for ever. Without a camera nothing happens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/types.h"
#include "engine/vcam/fwd.h"

namespace Zorvan {

class UI3DResizer : public engine::Component {
  public:
    static constexpr int kMaxSteps = 600;

    engine::Ref<engine::Object> m_leftPoint;
    engine::Ref<engine::Object> m_downPoint;
    engine::Ref<engine::Object> m_topPoint;
    float m_maxTopScreenShare = 1.f;
    engine::Ref<engine::VirtualCamera> m_viewCamera;

    bool fitting() const { return fitting_; }
    // Where the camera sees `point`, in screen pixels from the bottom-left; false without a camera.
    bool ScreenOf(const engine::Object& point, engine::Vec3& out) const;

    void OnStart() override;
    void OnFrame() override;

  private:
    engine::Routine FitCR(bool waitFirst);
    engine::IVec2 screen() const;

    bool fitting_ = false;
    bool started_ = false;
    engine::IVec2 fittedFor_{0, 0};
    engine::RoutineHandle fit_;
};

}  // namespace Zorvan
