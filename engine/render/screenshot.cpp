#include "engine/render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/render/device.h"
#include "engine/render/image.h"

namespace engine {

namespace {

// Writes all of `bytes` to `path`, checking every write and the close: a full disk or a
// device that refuses data is a failure, never a picture counted as written. A
// regular file left incomplete is removed.
bool WriteWholeFile(const std::filesystem::path& path, const unsigned char* bytes, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ok = ::close(fd) == 0 && ok;
    if (!ok && regular) {
        ::unlink(path.c_str());
    }
    return ok;
}

}  // namespace

bool WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.empty() || (image.channels != 1 && image.channels != 4)) {
        return false;
    }
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(image.pixels.data(), image.width * image.channels, image.width,
                                               image.height, image.channels, &size);
    if (png == nullptr) {
        return false;
    }
    const bool ok = WriteWholeFile(path, png, static_cast<std::size_t>(size));
    STBIW_FREE(png);
    return ok;
}

bool CaptureScreenshot(Device& device, RenderTargetHandle target, glm::ivec2 size,
                       const std::filesystem::path& path) {
    Image image;
    if (!device.ReadPixels(target, {0, 0, size.x, size.y}, image)) {
        return false;
    }
    return WritePng(image, path);
}

}  // namespace engine
