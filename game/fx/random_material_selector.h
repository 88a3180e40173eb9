// RandomMaterialSelector: gives the particle effect on its object a material picked at
// random each time it is enabled. The first material of the list is never picked (it
// is the effect's look in the editor), so the list needs at least two.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace Zorvan {

class RandomMaterialSelector : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::Material>> materials;

    void OnEnable() override;
};

}  // namespace Zorvan
