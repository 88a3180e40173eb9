// Fits a 3D interface object (the dashboard) to the screen's bottom-left corner.
//
// One second (real time) after start, a routine scales the object uniformly, 0.01 a
// frame, until the main camera sees `m_leftPoint` at or just past the left edge of the
// screen, then moves it in local y, 0.05 a frame, until `m_downPoint` sits at or just
// below the bottom edge. The two points are transforms inside the object marking its
// left-most and lowest parts.
//
// Each loop is capped at kMaxSteps frames: if the points do not move with the object
// (a point at the scaling pivot, a camera looking elsewhere) the fit stops instead of
// running for ever. Without a main camera nothing happens.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Zorvan {

class UI3DResizer : public engine::Component {
  public:
    static constexpr int kMaxSteps = 600;

    engine::Ref<engine::Object> m_leftPoint;
    engine::Ref<engine::Object> m_downPoint;

    bool fitting() const { return fitting_; }

    void OnStart() override;

  private:
    engine::Routine FitCR();
    bool fitting_ = false;
};

}  // namespace Zorvan
