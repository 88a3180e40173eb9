// Brings the car to a stop on the road once its level is won.
//
// After the finish the car's controller no longer drives it (the state is no longer
// InGame), so the car would coast on past the end of the road while the win shot and the
// win panel show. From the win on, every physics step takes off the speed along the
// ground at the rate that stops the car within m_stopDistance of where it was won, and
// calms its spin. A revive or a new start lets go.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/fwd.h"

namespace Zorvan {

class WinBrake : public engine::Component {
  public:
    engine::Ref<engine::Rigidbody> m_rb;
    float m_stopDistance = 4.f;  // metres: the win shot stands a few metres past the finish

    bool braking() const { return braking_; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

  private:
    bool braking_ = false;
    float deceleration_ = 0.f;
    engine::Subscription levelEnd_;
    engine::Subscription revive_;
    engine::Subscription start_;
};

}  // namespace Zorvan
