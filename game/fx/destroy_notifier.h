// DestroyNotifier: tells listeners when its object is destroyed.
//
//   auto& notifier = camera.AddComponent<DestroyNotifier>();
//   m_sub = notifier.onDestroyed.Subscribe([this](engine::Object& o) { Forget(o); });
//
// For services that keep per-object records of objects they do not own.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Zorvan::Helpers {

class DestroyNotifier : public engine::Component {
  public:
    engine::Event<engine::Object&> onDestroyed;

    void OnDestroy() override { onDestroyed.Invoke(object()); }
};

}  // namespace Zorvan::Helpers
