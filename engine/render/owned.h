// Owning wrappers for device resources: the resource is destroyed with the wrapper.
//
// Use these where a resource belongs to one object (a renderer component's dynamic mesh,
// a shop preview's render target). The device must outlive every wrapper.
//
//   OwnedMesh mesh(device, device.CreateMesh(data, MeshUsage::Dynamic));
//   item.mesh = mesh.get();
#pragma once

#include <utility>

#include "engine/render/device.h"

namespace engine {

inline bool DestroyResource(Device& device, MeshHandle h) {
    return device.DestroyMesh(h);
}
inline bool DestroyResource(Device& device, TextureHandle h) {
    return device.DestroyTexture(h);
}
inline bool DestroyResource(Device& device, RenderTargetHandle h) {
    return device.DestroyRenderTarget(h);
}
inline bool DestroyResource(Device& device, ProgramHandle h) {
    return device.DestroyProgram(h);
}

template <class H>
class Owned {
  public:
    Owned() = default;
    Owned(Device& device, H handle) : device_(&device), handle_(handle) {}
    Owned(Owned&& other) noexcept : device_(other.device_), handle_(std::exchange(other.handle_, H{})) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            device_ = other.device_;
            handle_ = std::exchange(other.handle_, H{});
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    H get() const { return handle_; }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    void reset() {
        if (handle_ && device_) {
            DestroyResource(*device_, handle_);
        }
        handle_ = H{};
    }
    // Gives up ownership without destroying.
    H release() { return std::exchange(handle_, H{}); }

  private:
    Device* device_ = nullptr;
    H handle_{};
};

using OwnedMesh = Owned<MeshHandle>;
using OwnedTexture = Owned<TextureHandle>;
using OwnedRenderTarget = Owned<RenderTargetHandle>;

}  // namespace engine
