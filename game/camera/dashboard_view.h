// Shows the dashboard (the steering wheel, the speedometer, the lever) only while the
// camera it rides on is the one the player looks through.
//
// The dashboard is a set of 3D models placed in front of a virtual camera. While another
// shot is live (the start shot behind the home screen, the finish, the win or the loss)
// or the brain is still blending towards that camera, those models would float in the
// world beside the car: every ModelRenderer below this object is switched off then.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/vcam/fwd.h"

namespace Zorvan {

class DashboardView : public engine::Component {
  public:
    engine::Ref<engine::VirtualCamera> m_viewCamera;

    bool shown() const { return shown_; }

    void OnStart() override { Apply(Wanted()); }
    void OnLateFrame() override;

  private:
    bool Wanted() const;
    void Apply(bool shown);

    bool shown_ = true;
};

}  // namespace Zorvan
