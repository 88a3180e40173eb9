// The forward renderer: draws a RenderFrame through a Device.
//
// For each camera (in increasing `depth`): clear its viewport, draw the opaque queue
// front to back, the skybox, then transparent items and sprites back to front. A camera
// with image effects, post-processing or a depth texture renders into an intermediate
// colour + depth target first; the effects then run in order (each reads _MainTex and
// _CameraDepthTexture) and the last one writes into the camera's own target and viewport.
// A camera that clears nothing (DepthOnly, Nothing) but has effects starts from
// transparent black in its intermediate target, so those effects cannot see what earlier
// cameras drew. After all cameras the overlay quads are drawn over the back buffer.
//
// Shaders compile on first use (or all at once with `warmUp`); a shader that fails to
// compile is reported in `shaderErrors()` and its draws are skipped. The device must
// outlive the renderer.
//
//   Renderer renderer(device, library);
//   FrameStats stats = renderer.render(frame, window.drawableSize());
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/render/shader.h"

namespace engine {

struct FrameStats {
    int cameras = 0;              // cameras rendered
    int visibleItems = 0;         // draw items and sprites that passed layer and frustum tests
    int culledItems = 0;          // rejected by a camera's frustum
    int invalidItems = 0;         // stale mesh, missing material or unusable shader
    std::uint64_t drawCalls = 0;  // everything the device drew, skybox, effects and overlay included
    std::uint64_t triangles = 0;
    std::uint64_t passes = 0;
};

class Renderer {
  public:
    Renderer(Device& device, const ShaderLibrary& shaders);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `backBufferSize` is the drawable size in pixels (cameras without a target use it).
    FrameStats render(const RenderFrame& frame, glm::ivec2 backBufferSize);
    const FrameStats& lastFrameStats() const;

    // Compiles every shader of the library now. Returns false if any failed.
    bool warmUp();
    const std::string& shaderErrors() const;

    TextureHandle defaultTexture(DefaultTexture which) const;
    Device& device() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
