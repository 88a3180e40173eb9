// The closing stunt of a level.
//
// A gate across the road at the finisher's distance starts it (Level::StartFinisher: the
// state becomes InFinisher and the finisher camera goes live). From then on the car's own
// controller rests and FinisherRun drives it: every physics step it turns the car towards
// the centreline and, while the car is on the road, runs it at the finisher's speed, plus
// a short boost for every tap on the screen. Off the road (over a ramp's lip) physics
// alone carries it. The run is won when the car passes the finish, lost when it falls
// below the road or stalls. A tap hint floats in front of the finisher camera until the
// player's first tap.
//
//   BuildFinisher(root, level, line, desc.finisher.value(), finishAt, lowestRoadY);
#pragma once

#include <memory>

#include "content/levels/centerline.h"
#include "content/levels/level_desc.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/level/finisher.h"

namespace Zorvan {
class Level;
}

namespace Zorvan::Content {

class FinisherRun : public Finisher {
  public:
    // How long the run may take before it counts as stalled.
    static constexpr float kStallSeconds = 20.f;
    // A tap's boost fades over this long.
    static constexpr float kBoostSeconds = 0.6f;

    FinisherDesc desc;
    std::shared_ptr<const Centerline> line;
    float finishAt = 0.f;
    float failBelowY = -1e9f;
    engine::Ref<engine::Object> tapHint;  // shown during the run until the first tap

    bool running() const { return running_; }
    float progress() const { return progress_; }

    void StartFinisher() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    bool running_ = false;
    bool tapped_ = false;
    float progress_ = 0.f;
    float boost_ = 0.f;
    float elapsed_ = 0.f;
};

// The gate: the car's body entering it while InGame starts the level's finisher.
class FinisherGate : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

// Adds the finisher to a level root: FinisherRun on a "Finisher" child (returned, for
// Level::m_finisher), the gate at desc.at, and the tap hint under the finisher camera.
FinisherRun& BuildFinisher(engine::Object& root, engine::Object& finisherCamera,
                           std::shared_ptr<const Centerline> line, const FinisherDesc& desc, float finishAt,
                           float failBelowY);

}  // namespace Zorvan::Content
