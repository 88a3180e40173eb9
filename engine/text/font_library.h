// The fonts the game knows by name, loaded from its asset folder.
//
//   engine::FontLibrary fonts = engine::FontLibrary::LoadGameFonts("assets/fonts");
//   const engine::Font& title = fonts.get(engine::FontLibrary::kBold);
//   engine::FontStack withIcons = fonts.withIcons(engine::FontLibrary::kRegular);
//
// Fonts live as long as the library; styles and atlases refer to them, so keep the
// library alive for the whole run.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_stack.h"

namespace engine {

class FontLibrary {
  public:
    static constexpr std::string_view kRegular = "Comfortaa";
    static constexpr std::string_view kBold = "Comfortaa-Bold";
    static constexpr std::string_view kIcons = "Icons";

    FontLibrary() = default;

    // kRegular, kBold and kIcons from their files in `fontDir`. Throws FontError naming
    // the file that is missing or broken.
    static FontLibrary LoadGameFonts(const std::filesystem::path& fontDir);

    // Loads `file` under `name`. Throws FontError for a bad file and
    // std::invalid_argument when the name is taken.
    const Font& add(std::string name, const std::filesystem::path& file);

    // Throws std::out_of_range naming the font and the names known.
    const Font& get(std::string_view name) const;
    const Font* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // The named font with the icon font as its fallback (no fallback when the library
    // has no kIcons), so texts can mix icon codepoints with words.
    FontStack withIcons(std::string_view name) const;

  private:
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
};

}  // namespace engine
