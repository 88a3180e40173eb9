// The shop's 3D preview rig, as data: the rotation node of the car preview, one parent
// and one rotation node per content type for previews that are not on the car, the
// preview camera and one camera pose per content type.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Zorvan {

class ShopPreviewContainer : public engine::Component {
  public:
    engine::Ref<engine::Object> charaPreviewRotTfm;
    std::vector<engine::Ref<engine::Object>> notOnCharacterItemPreviewParentArray;
    std::vector<engine::Ref<engine::Object>> notOnCharacterItemPreviewRotTfmArray;
    engine::Ref<engine::Object> previewCameraTfm;
    std::vector<engine::Ref<engine::Object>> camTargetTfmArray;
    float camTweenDuration = 0.5f;
};

}  // namespace Zorvan
