// One RGBA atlas of named sprites, packed on the CPU for the renderer to upload.
//
//   SpriteAtlas atlas(1024, 1024);
//   RgbaBitmap panel(96, 96);   // ... paint it ...
//   atlas.Add("panel", panel, {40, 40, 40, 40});   // nine-slice borders in pixels
//   const Sprite& s = atlas.Get("panel");
//
// Sprites are placed on shelves (tallest first packs best: add in decreasing height).
// Each keeps `padding` texels from its neighbours; the outermost ring of each sprite is
// copied one texel outwards into that gap, so bilinear filtering at a stretched edge
// samples the sprite's own colour rather than a neighbour or transparent black.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/draw_list.h"
#include "engine/canvas/sprite.h"

namespace engine {

// RGBA pixels, rows top to bottom, not premultiplied.
struct RgbaBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaBitmap() = default;
    RgbaBitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Texels of the atlas: x, y of the top-left corner, then the size.
struct SpriteRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class SpriteAtlas {
  public:
    explicit SpriteAtlas(int width = 1024, int height = 1024, int padding = 2);

    // Copies `bitmap` into the atlas. Throws std::invalid_argument for a taken or empty
    // name or an empty bitmap, std::length_error when the atlas has no room for it.
    const Sprite& Add(std::string name, const RgbaBitmap& bitmap, Vec4 border = Vec4(0.f));

    const Sprite* Find(std::string_view name) const;
    // Throws std::out_of_range naming the sprite.
    const Sprite& Get(std::string_view name) const;
    // Where the sprite lies in the atlas. Throws std::out_of_range.
    SpriteRect placement(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return sprites_.size(); }

    int width() const { return width_; }
    int height() const { return height_; }
    int padding() const { return padding_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t revision() const { return revision_; }
    CanvasTextureSource source() const;

  private:
    struct Entry {
        Sprite sprite;
        SpriteRect rect;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };

    SpriteRect Allocate(int w, int h);
    void Blit(const RgbaBitmap& bitmap, const SpriteRect& at);

    int width_;
    int height_;
    int padding_;
    std::vector<std::uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_;
    std::uint64_t revision_ = 0;
    std::map<std::string, Entry, std::less<>> sprites_;
};

}  // namespace engine
