/*
 * Holds references to the enabled virtual cameras and picks the one to show. VirtualCamera
 * registers itself when enabled and unregisters when disabled. A reference may turn null in
 * between, so the readers skip such entries and the two writers erase them.
 */
#include "engine/vcam/virtual_camera_registry.h"

#include <algorithm>

#include "engine/vcam/virtual_camera.h"

namespace engine {

namespace {
bool Usable(const VirtualCamera* c) {
    return c != nullptr && !c->destroying() && c->isActiveAndEnabled();
}
}  // namespace

void VirtualCameraRegistry::Register(VirtualCamera& camera) {
    std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return r.get() == nullptr; });
    // Registering twice keeps the first entry and its place in the order.
    if (std::none_of(cameras_.begin(), cameras_.end(), [&](const auto& r) { return r.get() == &camera; })) {
        cameras_.emplace_back(&camera);
    }
}

void VirtualCameraRegistry::Unregister(const VirtualCamera& camera) {
    std::erase_if(cameras_,
                  [&](const Ref<VirtualCamera>& r) { return r.get() == nullptr || r.get() == &camera; });
}

std::vector<VirtualCamera*> VirtualCameraRegistry::cameras() const {
    std::vector<VirtualCamera*> out;
    out.reserve(cameras_.size());
    for (const auto& r : cameras_) {
        if (VirtualCamera* c = r.get(); Usable(c)) {
            out.push_back(c);
        }
    }
    return out;
}

VirtualCamera* VirtualCameraRegistry::Best() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : cameras_) {
        VirtualCamera* c = r.get();
        if (!Usable(c)) {
            continue;
        }
        // Priority decides first, then the larger stamp: of priorities 10, 10 and 5 with stamps 3,
        // 7 and 9, the second camera wins.
        if (best == nullptr || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->activationStamp() > best->activationStamp())) {
            best = c;
        }
    }
    return best;
}

}  // namespace engine
