// PNG files from images and from what a device rendered. Capture the back buffer after
// rendering and before swapping buffers: after a swap its content is undefined.
//
//   CaptureScreenshot(device, {}, window.drawableSize(), "shot.png");   // back buffer
//   CaptureScreenshot(device, previewTarget, {256, 256}, "preview.png");
#pragma once

#include <filesystem>

#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace engine {

// Writes an RGBA or one-channel image. Returns false when the file cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& path);

// Reads `size` pixels of the target (empty handle: back buffer) and writes them as PNG.
// Returns false on a device without pixels (the null device) or on a write error.
bool CaptureScreenshot(Device& device, RenderTargetHandle target, glm::ivec2 size,
                       const std::filesystem::path& path);

}  // namespace engine
