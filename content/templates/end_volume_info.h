// What an end volume of a level is, and when the car last entered it during play.
//
// Sits beside the LevelEndTrigger on every end volume, before it, so that by the time the
// trigger ends the run this record already says which volume did it. The autopilot's
// report reads it to tell a fall or a hazard from the car's game-over timer.
#pragma once

#include "engine/core/component.h"

namespace Zorvan::Content {

enum class EndVolumeKind { Finish, Fall, Hazard };

class EndVolumeInfo : public engine::Component {
  public:
    EndVolumeKind kind = EndVolumeKind::Finish;

    // Physics time of the car's last entry while the game was InGame; negative before any.
    double enteredAt() const { return enteredAt_; }

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    double enteredAt_ = -1.0;
};

const char* EndVolumeKindName(EndVolumeKind kind);

}  // namespace Zorvan::Content
