// Points the home screen's camera shot at the car of each level as it is loaded.
//
// The shot stands ahead of the car and to its right, a little above it, and looks past
// the car's roof: the car sits in the lower half of the picture with the road behind it,
// and the top half, where the home screen shows its title and the world strip, is sky.
// The offsets follow the car's yaw, so every level's car is framed the same way.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/vcam/fwd.h"

namespace Zorvan {

class MenuCameraRig : public engine::Component {
  public:
    engine::Ref<engine::VirtualCamera> m_camera;
    engine::Vec3 m_followOffset{5.f, 2.6f, 12.5f};  // right, up, ahead of the car
    engine::Vec3 m_lookAtOffset{0.f, 2.5f, 0.f};    // above the car

    void OnCreate() override;
    void OnStart() override { Aim(); }
    void OnDestroy() override { m_levelLoaded.Reset(); }

    // Frames the current level's car at once.
    void Aim();

  private:
    engine::Subscription m_levelLoaded;
};

}  // namespace Zorvan
