// LaunchGameFade: keeps the screen covered from start-up until a level has loaded, then
// fades away and deactivates itself.
//
// Each level loaded (GameManager::onLevelLoaded) fades m_img's alpha to 0 over
// m_duration, linearly, after m_delay. Fields the template sets: m_img (a full-screen
// image), optionally m_duration and m_delay.
#pragma once

#include "engine/canvas/graphic.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class LaunchGameFade : public engine::Component {
  public:
    engine::Ref<engine::Graphic> m_img;
    float m_duration = 0.5f;
    float m_delay = 0.15f;

    void OnCreate() override;
    void OnDestroy() override;

  private:
    void OnLevelLoaded();

    engine::Subscription m_levelLoaded;
    engine::Tween m_fade;
};

}  // namespace Zorvan
