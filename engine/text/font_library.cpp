/*
 * Keeps a map from names to heap-allocated fonts, which loading fills and lookups read; get and
 * withIcons both build on find but treat a missing name differently.
 */
#include "engine/text/font_library.h"

#include <stdexcept>

namespace engine {

FontLibrary FontLibrary::LoadGameFonts(const std::filesystem::path& fontDir) {
    FontLibrary library;
    library.add(std::string(kRegular), fontDir / "Comfortaa-Regular.ttf");
    library.add(std::string(kBold), fontDir / "Comfortaa-Bold.ttf");
    library.add(std::string(kIcons), fontDir / "fontawesome-webfont.ttf");
    return library;
}

const Font& FontLibrary::add(std::string name, const std::filesystem::path& file) {
    // Checked before the file is opened, so a taken name costs no load and leaves the existing
    // font in place.
    if (fonts_.contains(name)) {
        throw std::invalid_argument("font '" + name + "' is already registered");
    }
    auto font = std::make_unique<Font>(file);
    // Refers to the Font itself, not to the pointer, so it stays valid when ownership moves into
    // the map.
    const Font& added = *font;
    fonts_.emplace(std::move(name), std::move(font));
    return added;
}

const Font* FontLibrary::find(std::string_view name) const {
    auto it = fonts_.find(name);
    return it != fonts_.end() ? it->second.get() : nullptr;
}

const Font& FontLibrary::get(std::string_view name) const {
    if (const Font* font = find(name)) {
        return *font;
    }
    std::string known;
    for (const auto& [fontName, font] : fonts_) {
        known += known.empty() ? fontName : ", " + fontName;
    }
    throw std::out_of_range("no font named '" + std::string(name) +
                            "' (known: " + (known.empty() ? std::string("none") : known) + ")");
}

std::vector<std::string> FontLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(fonts_.size());
    for (const auto& entry : fonts_) {
        out.push_back(entry.first);
    }
    return out;
}

FontStack FontLibrary::withIcons(std::string_view name) const {
    const Font& primary = get(name);
    const Font* icons = find(kIcons);
    // Asking for the icon font itself gives no fallback, since a second lookup in the same font
    // could find nothing new.
    return FontStack{&primary, icons != &primary ? icons : nullptr};
}

}  // namespace engine
