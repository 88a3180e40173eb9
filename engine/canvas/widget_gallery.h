// The widget gallery: one screen with every kind of widget in the game's style, and a
// sample popup over it, for screenshot tests and for reviewing the look.
//
//   world.RegisterScene("gallery", [](World& w, Scene&) { BuildWidgetGallery(w); });
//
// It shows the four button styles with icons, a disabled button, sliced panels and
// pills, circles and rings, horizontal, vertical and radial fills, a grid of icons,
// the typography scale with rich colour and best fit, an input field, a masked strip,
// a raw image, a faded group and a popup (dimmed backdrop, shadowed panel, title,
// text, two buttons and a close button). Fonts are loaded from `fontDir` when the
// world's CanvasSystem has none yet.
#pragma once

#include <filesystem>

#include "engine/canvas/fwd.h"
#include "engine/core/fwd.h"

namespace engine {

struct GalleryOptions {
    bool showPopup = true;
    std::filesystem::path fontDir = "assets/fonts";
};

struct WidgetGallery {
    Canvas* main = nullptr;   // "Gallery", sort order 0
    Canvas* popup = nullptr;  // "GalleryPopup", sort order 10; inactive unless showPopup
};

WidgetGallery BuildWidgetGallery(World& world, const GalleryOptions& options = {});

}  // namespace engine
