// A road sign: passive; it keeps its back plate, outline and icon renderers and shows
// what the content gave them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/view/model_renderer.h"

namespace Zorvan {

class RoadSign : public engine::Component {
  public:
    engine::Ref<ModelRenderer> m_backSpriteRdr;
    engine::Ref<ModelRenderer> m_strokeSpriteRdr;
    engine::Ref<ModelRenderer> m_iconSpriteRdr;

    void UpdateAspect() {}
    void OnEnable() override { UpdateAspect(); }
};

}  // namespace Zorvan
