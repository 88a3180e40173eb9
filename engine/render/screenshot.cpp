/*
 * Reads a render target back into a CPU-side image and has stb encode it as a PNG file.
 */
#include "engine/render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/render/device.h"
#include "engine/render/image.h"

namespace engine {

bool writePng(const Image& image, const std::filesystem::path& path) {
    if (image.empty() || (image.channels != 1 && image.channels != 4)) {
        return false;
    }
    // Rows are passed as tightly packed bytes, so the stride is width times channels: 1024 for a
    // 256-pixel RGBA row.
    return stbi_write_png(path.string().c_str(), image.width, image.height, image.channels,
                          image.pixels.data(), image.width * image.channels) != 0;
}

bool captureScreenshot(Device& device, RenderTargetHandle target, glm::ivec2 size,
                       const std::filesystem::path& path) {
    Image image;
    if (!device.readPixels(target, {0, 0, size.x, size.y}, image)) {
        return false;
    }
    return writePng(image, path);
}

}  // namespace engine
