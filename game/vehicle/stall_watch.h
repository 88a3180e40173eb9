// Tells when a car that is asked to drive makes no headway along its road: wedged on its
// wheels against a rail or a barrier, it would otherwise wait there for ever.
//
//   if (stall.Step(dt, car.position(), asked, [&](Vec3 p) { return RoadForwardAt(p); })) Free();
//
// The watch measures the headway from an anchor along the road's direction there; each
// `metres` of headway moves the anchor on. `seconds` without that much headway while
// asked to move is a stall. A car that is not asked to move, is in the air or has no
// control is not watched (Reset), so a stop the player chose or a jump never counts.
#pragma once

#include <functional>

#include "engine/math/types.h"

namespace Zorvan {

class StallWatch {
  public:
    float seconds = 3.f;
    float metres = 1.f;

    // One step of `dt` seconds; true once when the car has stalled (the watch starts over).
    bool Step(float dt, const engine::Vec3& position, bool askedToMove,
              const std::function<engine::Vec3(const engine::Vec3&)>& roadForwardAt);
    void Reset() { anchored_ = false; }

  private:
    bool anchored_ = false;
    engine::Vec3 anchor_{0.f};
    engine::Vec3 along_{0.f, 0.f, 1.f};
    float elapsed_ = 0.f;
};

}  // namespace Zorvan
