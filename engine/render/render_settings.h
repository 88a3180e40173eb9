// Scene-wide render settings: skybox, fog, ambient light and the post-process volume.
//
// The skybox is drawn by cameras that clear with ClearFlags::Skybox. Fog is linear on the
// distance to the eye, from `fogStart` (no fog) to `fogEnd` (all fog colour). The
// post-process material applies to cameras whose `postProcessing` flag is set, so the
// switch is either the camera's flag or this material being present.
#pragma once

#include <memory>

#include "engine/math/types.h"

namespace engine {

class Material;

struct RenderSettings {
    std::shared_ptr<Material> skybox;
    bool fog = false;
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    glm::vec3 ambientColor{0.45f, 0.47f, 0.52f};
    std::shared_ptr<Material> postProcess;
};

}  // namespace engine
