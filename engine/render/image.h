// Pixels on the CPU: what textures are made from and what read-backs return.
//
// Rows run top to bottom (the order image files use); `channels` is 4 (RGBA) or 1.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int c = 4)
        : width(w), height(h), channels(c), pixels(static_cast<std::size_t>(w) * h * c, 0) {}

    bool empty() const { return pixels.empty(); }
    std::uint8_t* at(int x, int y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

}  // namespace engine
