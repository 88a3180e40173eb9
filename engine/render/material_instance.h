// A renderer's material: shared until the renderer edits it, then its own copy.
//
// Many renderers point at one shared material. Reading goes through `current()`; the
// first call to `instance()` copies the shared material and from then on this renderer
// draws and edits its private copy, leaving the others untouched (a car's rear lights
// change only that car's body). Replacing the shared material drops the private copy.
//
//   MaterialInstance body(sharedBodyMaterial);
//   body.instance()->SetColor("_EmissionColor", red);   // copies once, edits the copy
//   item.material = body.current();
#pragma once

#include <memory>

#include "engine/render/material.h"

namespace engine {

class MaterialInstance {
  public:
    MaterialInstance() = default;
    explicit MaterialInstance(std::shared_ptr<Material> shared) : shared_(std::move(shared)) {}

    const std::shared_ptr<Material>& shared() const { return shared_; }
    void SetShared(std::shared_ptr<Material> shared);

    // This renderer's own copy, made on first use; null when there is no material at all.
    Material* instance();
    bool hasInstance() const { return own_ != nullptr; }

    // What this renderer draws with: its own copy if made, else the shared material.
    std::shared_ptr<const Material> current() const;

  private:
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> own_;
};

}  // namespace engine
