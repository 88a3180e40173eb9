// The switchable post-processing pass: a layer on the camera, a volume in the scene.
//
// A camera applies post-processing while an enabled PostProcessLayer sits on its object.
// The material it applies is the `profile` of the first enabled PostProcessVolume, else
// the render settings' post-process material, else the built-in "Hidden/PostProcess"
// (colour grade and vignette). Enabling or disabling the two components is the switch.
//
//   camera.object().AddComponent<PostProcessLayer>();
//   world.CreateObject("Post").AddComponent<PostProcessVolume>();
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/fwd.h"

namespace engine {

class PostProcessLayer : public Component {};

class PostProcessVolume : public Component {
  public:
    std::shared_ptr<Material> profile;  // null: the default post-process material

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
