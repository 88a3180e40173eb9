// An end volume of a level: a trigger collider on the same object ends the run when the
// car enters it while the game is InGame. The template sets m_triggerWin (wins, else
// fails) and m_blast (a failing volume that also blasts the car).
//
// The first entry leaves the InGame state, so every volume acts at most once per run.
#pragma once

#include "engine/core/component.h"

namespace Zorvan {

class LevelEndTrigger : public engine::Component {
  public:
    bool m_triggerWin = false;
    bool m_blast = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Zorvan
