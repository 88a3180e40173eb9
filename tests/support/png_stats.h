// Coarse statistics of a PNG screenshot, for tests that never compare exact pixels.
// Include it in one source file per test executable (it holds the PNG decoder).
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/math/types.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace testing_support {

using engine::Vec3;

struct Png {
    int width = 0;
    int height = 0;
    std::vector<Vec3> pixels;  // 0..1, rows top to bottom

    Vec3 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline Png Load(const std::filesystem::path& path) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 3);
    if (data == nullptr) {
        return png;
    }
    for (int i = 0; i < png.width * png.height; ++i) {
        png.pixels.emplace_back(data[i * 3] / 255.f, data[i * 3 + 1] / 255.f, data[i * 3 + 2] / 255.f);
    }
    stbi_image_free(data);
    return png;
}

inline float Luminance(Vec3 c) {
    return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
}

// Mean colour of the rows [y0, y1) (fractions of the height) over the columns [x0, x1).
inline Vec3 Mean(const Png& png, float y0, float y1, float x0 = 0.f, float x1 = 1.f) {
    Vec3 sum(0.f);
    int n = 0;
    for (int y = static_cast<int>(y0 * png.height); y < static_cast<int>(y1 * png.height); ++y) {
        for (int x = static_cast<int>(x0 * png.width); x < static_cast<int>(x1 * png.width); ++x) {
            sum += png.at(x, y);
            ++n;
        }
    }
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

inline float LuminanceSpread(const Png& png) {
    double sum = 0.0;
    double squares = 0.0;
    for (const Vec3& c : png.pixels) {
        const double l = Luminance(c);
        sum += l;
        squares += l * l;
    }
    const double n = static_cast<double>(png.pixels.size());
    return static_cast<float>(std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))));
}

// Share of the region's pixels that look like asphalt: greyish, neither black nor bright
// (moonlight tints it blue a little).
inline float AsphaltShare(const Png& png, float y0, float y1, float x0, float x1) {
    int n = 0;
    int grey = 0;
    for (int y = static_cast<int>(y0 * png.height); y < static_cast<int>(y1 * png.height); ++y) {
        for (int x = static_cast<int>(x0 * png.width); x < static_cast<int>(x1 * png.width); ++x) {
            const Vec3 c = png.at(x, y);
            const float spread = std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z});
            const float l = Luminance(c);
            grey += (spread < 0.16f && l > 0.08f && l < 0.6f) ? 1 : 0;
            ++n;
        }
    }
    return n > 0 ? static_cast<float>(grey) / n : 0.f;
}

}  // namespace testing_support
