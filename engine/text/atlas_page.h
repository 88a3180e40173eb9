// One page of a glyph atlas: a single-channel coverage bitmap with a shelf packer.
//
// Rectangles are handed out left to right on horizontal shelves; a glyph goes on the
// shelf whose height wastes least, or opens a new shelf below. Every rectangle keeps
// `padding` empty texels to its neighbours and the page edges, so bilinear sampling of
// a scaled glyph never bleeds into another one.
//
// The renderer owns the GPU copy. It compares revision() with the revision it last
// uploaded, sends dirtyRegion() (or the whole page) and calls ClearDirty(). Row 0 of
// pixels() is the top of the page, which is v = 0 in the glyph UVs; a plain
// glTexImage2D upload of pixels() keeps that mapping.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle of texels: x, y of its top-left corner, then its size.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
};

class AtlasPage {
  public:
    AtlasPage(int width, int height, int padding);

    int width() const { return width_; }
    int height() const { return height_; }
    // width() * height() bytes, top row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Reserves a `width` x `height` area and returns its top-left corner, or nothing
    // when the page has no room left for it.
    std::optional<glm::ivec2> Allocate(int width, int height);

    // Copies a coverage bitmap (top row first) into an allocated area.
    void write(glm::ivec2 topLeft, int width, int height, const std::uint8_t* coverage);

    // Increases on every change of pixels().
    std::uint64_t revision() const { return revision_; }
    // The union of the areas written since the last ClearDirty(); empty when clean.
    const PixelRect& dirtyRegion() const { return dirty_; }
    void ClearDirty() { dirty_ = {}; }

  private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };

    int width_;
    int height_;
    int padding_;
    std::vector<std::uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_;
    std::uint64_t revision_ = 0;
    PixelRect dirty_;
};

}  // namespace engine
