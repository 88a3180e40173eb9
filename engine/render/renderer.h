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
// A camera's outline effect (a shader marked `inPassOutline`) is drawn as the outline
// quality says: by default within the scene pass, after the sky, as shells around the
// opaque items that carry one (DrawItem::outline), blended over what is behind them;
// FullScreen runs it as the image effect it is; Off leaves it out. A camera goes through
// an intermediate target only for the full-screen passes it runs.
//
// Draws choose a variant of their shader: no texture fetch when every texture is the
// white default, light per vertex without point lights (an untextured surface then gets
// its whole colour per vertex), fog per vertex unless the mesh has faces long against the
// fog's range. Each variant is a program compiled on first use,
// or ahead of time with `warmUp` (all at once, or a few per call in loading frames); a
// shader that fails to compile is reported in `shaderErrors()` and its draws are
// skipped. The device must outlive the renderer.
//
//   Renderer renderer(device, library);
//   FrameStats stats = renderer.Render(frame, window.drawableSize());
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/render/render_quality.h"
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
    FrameStats Render(const RenderFrame& frame, glm::ivec2 backBufferSize);
    const FrameStats& lastFrameStats() const;

    // Compiles every variant of every shader of the library now. False if any failed.
    bool WarmUp();
    // Compiles at most `maxPrograms` of the variants not compiled yet and returns how
    // many are left: call it once a frame until it returns 0.
    std::size_t WarmUp(std::size_t maxPrograms);

    void SetOutlineQuality(OutlineQuality quality);
    OutlineQuality outlineQuality() const;
    // Share of the back buffer's resolution the 3D scene of screen cameras is drawn at
    // (clamped to 0.25..1): below 1 the scene goes to a smaller target that is then
    // stretched over the camera's rectangle. The overlay is always drawn at full size.
    void SetRenderScale(float scale);
    float renderScale() const;
    const std::string& shaderErrors() const;

    TextureHandle defaultTexture(DefaultTexture which) const;
    Device& device() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
