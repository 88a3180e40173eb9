// A decor variant picker: at creation it replaces the content's placeholder object
// (m_currentMesh) by an instance of one of m_meshPrefabArray, picked uniformly, under the
// placeholder's parent and with the template's own local placement. Templates are never
// scene objects here, so the placeholder is always replaced, even with one template.
// Without a placeholder the instance goes under the swapper's own object.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"

namespace Zorvan {

class RandomMeshSwapper : public engine::Component {
  public:
    engine::Ref<engine::Object> m_currentMesh;
    std::vector<engine::TemplateRef> m_meshPrefabArray;

    void OnCreate() override;
};

}  // namespace Zorvan
