/*
 * Wires a device into the world's RenderSystem and then works through two subscriptions. In the
 * Input phase the host refreshes the screen size, after rebuilding GPU resources if the graphics
 * context was restored; when the system reports a drawn frame, it takes a pending screenshot. The
 * windowed and fixed-size constructors differ only in device and size source, and both finish in
 * Connect.
 */
#include "engine/render/render_host.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "engine/render/null_device.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"

namespace engine {

RenderHost::RenderHost(World& world, Window& window)
    : world_(world),
      window_(&window),
      device_(std::make_unique<GlDevice>(window.gl().profile())),
      system_(world.Get<RenderSystem>()) {
    Connect();
}

RenderHost::RenderHost(World& world, IVec2 screenSize)
    : world_(world),
      device_(std::make_unique<NullDevice>()),
      system_(world.Get<RenderSystem>()),
      fixedSize_(screenSize) {
    Connect();
}

RenderHost::~RenderHost() {
    // Both callbacks capture `this`, so they are dropped before teardown begins.
    frameStart_.Reset();
    rendered_.Reset();
    // Everything uploaded goes before the device (and, for GL, while its context lives).
    system_.DetachDevice();
}

Renderer& RenderHost::renderer() const {
    return *system_.renderer();
}

void RenderHost::Connect() {
    system_.AttachDevice(*device_);
    auto updateSize = [this] { system_.SetScreenSize(window_ ? window_->drawableSize() : fixedSize_); };
    updateSize();
    frameStart_ = world_.phase(FramePhase::Input).Subscribe([this, updateSize] {
        if (TakeGraphicsRestored()) {
            RebuildAfterContextLoss();
        }
        updateSize();
    });
    rendered_ = system_.onRendered.Subscribe([this](const RenderFrame&, const FrameStats&) {
        // The test is `>=`, so asking for frame 30 when the count is already 42 captures the next
        // frame drawn. Clearing the path makes each request fire once.
        if (screenshotPath_ && world_.time().frameCount >= screenshotFrame_) {
            screenshotResult_ = CaptureNow(*screenshotPath_);
            screenshotPath_.reset();
        }
    });
}

void RenderHost::RebuildAfterContextLoss() {
    if (device_->RebuildResources(true)) {
        Log::Info("render: the graphics context came back; every resource was made again");
    } else {
        Log::Warning("render: the graphics context came back, but some resources could not be made again");
    }
}

void RenderHost::CaptureScreenshot(std::filesystem::path path, std::int64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotResult_.reset();
}

bool RenderHost::CaptureNow(const std::filesystem::path& path) {
    // The `engine::` prefix is needed: the member of the same name would otherwise hide the free
    // function.
    return engine::CaptureScreenshot(*device_, {}, system_.screenSize(), path);
}

}  // namespace engine
