/*
 * Copies the shared material at the first edit; later edits to the shared one no longer reach this
 * renderer until SetShared is called.
 */
#include "engine/render/material_instance.h"

namespace engine {

void MaterialInstance::SetShared(std::shared_ptr<Material> shared) {
    shared_ = std::move(shared);
    own_.reset();
}

Material* MaterialInstance::instance() {
    if (!own_ && shared_) {
        own_ = std::make_shared<Material>(*shared_);
    }
    return own_.get();
}

std::shared_ptr<const Material> MaterialInstance::current() const {
    return own_ ? own_ : shared_;
}

}  // namespace engine
