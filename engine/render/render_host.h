// The renderer set up for an executable: device, renderer and the world's RenderSystem.
//
// Given a Window (visible, or headless on an offscreen context) the host creates a
// GlDevice on its GL context; without one it creates a NullDevice, for runs without GL
// (--no-render), where components behave the same and nothing is drawn. Each frame the
// host gives the RenderSystem the window's drawable size (at the start of the frame, so
// screen-fitting components see the current size) and the system draws in the Render
// phase; the app loop then presents. A screenshot requested for frame N is read from the
// back buffer right after that frame is drawn, before the swap.
//
// The world and the window must outlive the host.
//
//   auto window = Window::Open({.headless = true});
//   RenderHost host(world, *window);
//   host.CaptureScreenshot("shot.png", 30);
//   AppLoop(world, window.get(), nullptr).Run({.fixedFrameTime = true, .maxFrames = 30});
//   bool ok = host.screenshotResult().value_or(false);
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/event.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace engine {

class World;
class Window;

class RenderHost {
  public:
    // Draws into the window's GL context, which must be current.
    RenderHost(World& world, Window& window);
    // No GL: a NullDevice and a fixed screen size.
    explicit RenderHost(World& world, IVec2 screenSize = {540, 960});
    ~RenderHost();
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    Device& device() const { return *device_; }
    RenderSystem& system() const { return system_; }
    Renderer& renderer() const;
    // False on the null device, which has no pixels to capture.
    bool hasPixels() const { return window_ != nullptr; }

    // Writes a PNG of frame `frame` (the world's frame count) once it has been drawn.
    // A later request replaces an earlier one that has not been taken yet.
    void CaptureScreenshot(std::filesystem::path path, std::int64_t frame);
    // Empty until the requested frame was drawn; then whether the file was written.
    std::optional<bool> screenshotResult() const { return screenshotResult_; }
    // Writes what the last frame drew into the back buffer now (before the swap only).
    bool CaptureNow(const std::filesystem::path& path);

  private:
    void Connect();
    // The page's graphics context came back empty: every GPU resource is made again.
    void RebuildAfterContextLoss();

    World& world_;
    Window* window_ = nullptr;
    std::unique_ptr<Device> device_;
    RenderSystem& system_;
    IVec2 fixedSize_{540, 960};
    std::optional<std::filesystem::path> screenshotPath_;
    std::int64_t screenshotFrame_ = 0;
    std::optional<bool> screenshotResult_;
    Subscription frameStart_;
    Subscription rendered_;
};

}  // namespace engine
