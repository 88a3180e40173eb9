#include "game/vehicle/stall_watch.h"

#include <glm/geometric.hpp>

namespace Zorvan {

// Times how long a car that is asked to move goes without enough headway from its anchor, and
// reports a stall once.
bool StallWatch::Step(float dt, const engine::Vec3& position, bool askedToMove,
                      const std::function<engine::Vec3(const engine::Vec3&)>& roadForwardAt) {
    if (!askedToMove) {
        Reset();
        return false;
    }
    // The dot product counts only movement along the road, so sliding sideways or rolling back
    // adds no headway.
    if (!anchored_ || glm::dot(position - anchor_, along_) >= metres) {
        anchored_ = true;
        anchor_ = position;
        along_ = roadForwardAt(position);
        elapsed_ = 0.f;
        return false;
    }
    elapsed_ += dt;
    if (elapsed_ >= seconds) {
        Reset();
        return true;
    }
    return false;
}

}  // namespace Zorvan
