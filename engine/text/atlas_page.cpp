#include "engine/text/atlas_page.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// Shelves are opened slightly taller than the glyph that opens them, so the other
// letters of the same size (which differ by a few rows) can share them.
constexpr int kShelfHeightStep = 4;

// A shelf much taller than the glyph wastes its height for the rest of the row; such a
// shelf is only taken when no new shelf fits.
bool wastesTooMuch(int shelfHeight, int glyphHeight) {
    return shelfHeight > glyphHeight + glyphHeight / 2 + 4;
}

}  // namespace

AtlasPage::AtlasPage(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding), nextShelfY_(padding) {
    if (width <= 0 || height <= 0 || padding < 0) {
        throw std::invalid_argument("atlas page needs a positive size and a non-negative padding");
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::optional<glm::ivec2> AtlasPage::Allocate(int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    // The space a rectangle takes on its shelf includes the gap to its right and below.
    const int takenWidth = width + padding_;
    const int takenHeight = height + padding_;
    // A rectangle may end `padding` texels before the page edge, never closer.
    const int usableRight = width_;
    const int usableBottom = height_;

    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= takenHeight && shelf.nextX + takenWidth <= usableRight &&
            (best == nullptr || shelf.height < best->height)) {
            best = &shelf;
        }
    }

    const int newShelfHeight =
        std::min(((takenHeight + kShelfHeightStep - 1) / kShelfHeightStep) * kShelfHeightStep,
                 usableBottom - nextShelfY_);
    const bool newShelfFits = newShelfHeight >= takenHeight && padding_ + takenWidth <= usableRight;

    const bool preferNewShelf = best == nullptr || wastesTooMuch(best->height, takenHeight);
    if (preferNewShelf && newShelfFits) {
        shelves_.push_back(Shelf{nextShelfY_, newShelfHeight, padding_});
        nextShelfY_ += newShelfHeight;
        best = &shelves_.back();
    }
    if (best == nullptr) {
        return std::nullopt;
    }

    const glm::ivec2 topLeft{best->nextX, best->y};
    best->nextX += takenWidth;
    return topLeft;
}

void AtlasPage::write(glm::ivec2 topLeft, int width, int height, const std::uint8_t* coverage) {
    if (topLeft.x < 0 || topLeft.y < 0 || width < 0 || height < 0 || topLeft.x + width > width_ ||
        topLeft.y + height > height_) {
        throw std::out_of_range("glyph bitmap written outside its atlas page");
    }
    if (width == 0 || height == 0) {
        return;
    }
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels_.data() +
                        static_cast<std::size_t>(topLeft.y + row) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(topLeft.x),
                    coverage + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width));
    }
    ++revision_;
    if (dirty_.empty()) {
        dirty_ = PixelRect{topLeft.x, topLeft.y, width, height};
    } else {
        const int left = std::min(dirty_.x, topLeft.x);
        const int top = std::min(dirty_.y, topLeft.y);
        const int right = std::max(dirty_.x + dirty_.width, topLeft.x + width);
        const int bottom = std::max(dirty_.y + dirty_.height, topLeft.y + height);
        dirty_ = PixelRect{left, top, right - left, bottom - top};
    }
}

}  // namespace engine
