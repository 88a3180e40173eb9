// A jump zone: the first time the car's body enters its trigger volume it blasts the car
// with the zone's own values (PlayerController::Blast), then never again in this level.
// The template sets every field but isUsed; m_blastPosition is in the car's frame
// (x right, unused; y up; z forward).
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace Zorvan {

class JumpZone : public engine::Component {
  public:
    bool isUsed = false;
    float m_blastValue = 0.f;
    engine::Vec3 m_blastPosition{0.f};
    float m_blastRange = 0.f;
    float m_angularDrag = 0.f;
    float m_blastTorqueValue = 0.f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Zorvan
