// The touch manager: a single instance holding the mask of the "Background" layer and
// reading the first touch each frame. Nothing else reads either; it is kept for content
// that picks background objects.
#pragma once

#include "engine/math/types.h"
#include "engine/physics/layer_mask.h"
#include "game/singleton.h"

namespace Zorvan::InputControllers {

class TouchManager : public Singleton<TouchManager> {
  public:
    engine::LayerMask m_backgroundMask;

    engine::Vec2 lastTouchPosition() const { return lastTouchPosition_; }

    void OnStart() override;
    void OnFrame() override;

  private:
    engine::Vec2 lastTouchPosition_{0.f};
};

}  // namespace Zorvan::InputControllers
