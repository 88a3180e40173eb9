// A full-screen pass a camera runs over its image, as a component on the camera's object.
//
// Each frame, for each camera on the same object, the RenderSystem asks every enabled
// ImageEffect (in component order) for the material to run; the renderer then draws the
// scene into an intermediate target and runs the materials in order, each reading the
// previous image as "_MainTex" and the scene depth as "_CameraDepthTexture" (shaders of
// ShaderUsage::ImageEffect; see shader_library.h for the uniforms the renderer fills).
//
//   class Tint : public ImageEffect {
//       std::shared_ptr<const Material> RenderImage(const CameraComponent&, IVec2) override { return tint_; }
//   };
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace engine {

class ImageEffect : public Component {
  public:
    // The material to run over `camera`'s image this frame, or null to skip the pass.
    // `targetSize` is the camera's viewport in pixels.
    virtual std::shared_ptr<const Material> RenderImage(const CameraComponent& camera, IVec2 targetSize) = 0;
};

}  // namespace engine
