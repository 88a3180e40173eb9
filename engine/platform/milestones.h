// Milestones: the moments of a run that whoever hosts the game may want to know of,
// such as the home screen first shown or play begun. The game marks them by name and
// knows nothing of who listens; the app loop passes them on to the web page it runs in
// (which measures or waits for them), and a test can listen the same way.
//
//   world.Get<engine::Milestones>().Reach("levelStarted");
//   engine::Subscription s = world.Get<engine::Milestones>().onReached.Subscribe(
//       [](const std::string& name) { ... });
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace engine {

class Milestones final : public WorldService {
  public:
    explicit Milestones(World& /*world*/) {}

    Event<const std::string&> onReached;

    // Tells every listener, each time it is reached; listeners that care only for the
    // first time keep that themselves.
    void Reach(const std::string& name) { onReached.Invoke(name); }
};

}  // namespace engine
