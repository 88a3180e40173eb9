// LoadCarrier: keeps the car's load (the crates on its roof) riding on the car.
//
//   carrier.Seat(car.transform(), m_loadRBArray);   // when the level starts
//   carrier.Carry(car.transform(), velocity, angularVelocity, fixedDeltaTime);  // every step
//   carrier.ReleaseAll();                            // a blast throws the load off
//
// The load bodies stay real dynamic bodies that collide with the world, but while they
// are seated each physics step steers them onto the place on the car they started at
// (their seat), so they follow the car through acceleration, braking and steering that
// friction alone could never hold (the car is driven by setting its velocity and turned
// by rotating it). A body knocked further than kBreakDistance from its seat (a crash, an
// obstacle), or every body when the car tips past kTipOverDegrees, is released for good
// and falls as physics takes it; Restore puts everything back on its seat.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/fwd.h"

namespace engine {
class Transform;
}

namespace Zorvan {

class LoadCarrier {
  public:
    // A seated body this far (metres) from its seat has been knocked off.
    static constexpr float kBreakDistance = 0.6f;
    // A car whose up axis leans this far (degrees) from the vertical is rolling over.
    static constexpr float kTipOverDegrees = 75.f;

    // Records where each body sits relative to the car, and seats it.
    void Seat(const engine::Transform& car, const std::vector<engine::Ref<engine::Rigidbody>>& load);
    // One physics step: steers the seated bodies so that they are on their seats after
    // the step, given the car's velocities; releases those knocked off.
    void Carry(const engine::Transform& car, const engine::Vec3& carVelocity,
               const engine::Vec3& carAngularVelocity, float step);
    void ReleaseAll();
    // Puts every body back on its seat, at rest, and seats it again.
    void Restore(const engine::Transform& car);

    std::size_t seatedCount() const;
    std::size_t size() const { return seats_.size(); }

  private:
    struct LoadSeat {
        engine::Ref<engine::Rigidbody> body;
        engine::Vec3 localPosition{0.f};
        engine::Quat localRotation{1.f, 0.f, 0.f, 0.f};
        bool seated = false;
    };
    std::vector<LoadSeat> seats_;
};

}  // namespace Zorvan
