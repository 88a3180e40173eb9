// The enabled virtual cameras of a world, for the camera brain (world.Get<...>()).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

class VirtualCamera;

class VirtualCameraRegistry final : public WorldService {
  public:
    explicit VirtualCameraRegistry(World& /*world*/) {}

    void Register(VirtualCamera& camera);
    void Unregister(const VirtualCamera& camera);
    // Increases with every call: orders activations for ties of priority.
    std::uint64_t NextStamp() { return ++lastStamp_; }

    // Registered cameras that are still usable, in registration order.
    std::vector<VirtualCamera*> cameras() const;
    // The enabled, active camera of highest priority, the most recently activated on
    // ties; null when there is none.
    VirtualCamera* Best() const;

  private:
    std::vector<Ref<VirtualCamera>> cameras_;
    std::uint64_t lastStamp_ = 0;
};

}  // namespace engine
