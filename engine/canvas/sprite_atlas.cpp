/*
 * Packs named bitmaps into one RGBA buffer and hands out sprites whose texture coordinates point
 * into it. Add checks its input, Allocate reserves a place on a shelf, Blit copies the texels, and
 * the finished sprite goes into the map that the lookups read. The revision rises with each added
 * sprite and goes out with the pixels in source(), so a changed buffer can be told from an old
 * one.
 */
#include "engine/canvas/sprite_atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

SpriteAtlas::SpriteAtlas(int width, int height, int padding)
    : width_(width),
      height_(height),
      padding_(std::max(padding, 0)),
      pixels_(static_cast<std::size_t>(width) * height * 4, 0),
      nextShelfY_(padding_) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a sprite atlas needs a positive size");
    }
}

// Picks the lowest shelf that is tall enough and has width left, so short sprites do not use up
// tall shelves; a new shelf opens only when none fits. At width 1024 and padding 2, a first 96x96
// sprite lands at (2, 2), its shelf continues at x 100 and the next shelf starts at y 100.
SpriteRect SpriteAtlas::Allocate(int w, int h) {
    const int limitX = width_ - padding_;
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= h && shelf.nextX + w <= limitX &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (best == nullptr) {
        // Tested before anything changes, so after the throw the shelves are as they were and a
        // smaller sprite may still fit.
        if (nextShelfY_ + h > height_ - padding_ || padding_ + w > limitX) {
            throw std::length_error("the sprite atlas has no room for a " + std::to_string(w) + "x" +
                                    std::to_string(h) + " sprite");
        }
        shelves_.push_back(Shelf{nextShelfY_, h, padding_});
        nextShelfY_ += h + padding_;
        // push_back may move the shelves in memory, so the pointer is taken after it.
        best = &shelves_.back();
    }
    const SpriteRect rect{best->nextX, best->y, w, h};
    best->nextX += w + padding_;
    return rect;
}

void SpriteAtlas::Blit(const RgbaBitmap& bitmap, const SpriteRect& at) {
    // The extruded ring: one texel of the padding repeats the sprite's edge.
    const int ring = std::min(padding_, 1);
    // The first and last rounds write the ring: the clamp repeats the edge rows there, and the
    // side copies below fill its corners. Allocate leaves the padding free around the sprite, so
    // the ring stays inside the buffer.
    for (int y = -ring; y < at.height + ring; ++y) {
        const int sy = std::clamp(y, 0, at.height - 1);
        std::uint8_t* row = pixels_.data() + (static_cast<std::size_t>(at.y + y) * width_ + at.x) * 4;
        std::memcpy(row, bitmap.at(0, sy), static_cast<std::size_t>(at.width) * 4);
        if (ring > 0) {
            std::memcpy(row - 4, bitmap.at(0, sy), 4);
            std::memcpy(row + static_cast<std::size_t>(at.width) * 4, bitmap.at(at.width - 1, sy), 4);
        }
    }
}

const Sprite& SpriteAtlas::Add(std::string name, const RgbaBitmap& bitmap, Vec4 border) {
    if (name.empty()) {
        throw std::invalid_argument("a sprite needs a name");
    }
    if (sprites_.contains(name)) {
        throw std::invalid_argument("the sprite atlas already has a sprite named \"" + name + "\"");
    }
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
        throw std::invalid_argument("sprite \"" + name + "\" has no pixels");
    }
    const SpriteRect rect = Allocate(bitmap.width, bitmap.height);
    Blit(bitmap, rect);
    ++revision_;

    Sprite sprite;
    sprite.name = name;
    sprite.texture = CanvasTexture::Sprites();
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // Rows run top down, so the sprite's bottom edge has the larger v.
    sprite.uvBottomLeft = {rect.x / w, (rect.y + rect.height) / h};
    // A 96x96 sprite at (2, 2) in a 1024x1024 atlas has v 98/1024 at its bottom and 2/1024 at its
    // top.
    sprite.uvTopRight = {(rect.x + rect.width) / w, rect.y / h};
    sprite.size = {static_cast<float>(rect.width), static_cast<float>(rect.height)};
    sprite.border = border;
    // Inserting into a std::map does not move its other nodes, so the returned reference survives
    // later calls to Add.
    auto [it, inserted] = sprites_.emplace(std::move(name), Entry{std::move(sprite), rect});
    return it->second.sprite;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    const auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second.sprite;
}

const Sprite& SpriteAtlas::Get(std::string_view name) const {
    if (const Sprite* s = Find(name)) {
        return *s;
    }
    throw std::out_of_range("no sprite named \"" + std::string(name) + "\" in the atlas");
}

SpriteRect SpriteAtlas::placement(std::string_view name) const {
    const auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        throw std::out_of_range("no sprite named \"" + std::string(name) + "\" in the atlas");
    }
    return it->second.rect;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& [name, entry] : sprites_) {
        out.push_back(name);
    }
    return out;
}

CanvasTextureSource SpriteAtlas::source() const {
    return CanvasTextureSource{width_, height_, 4, pixels_, revision_};
}

}  // namespace engine
