// The game's fonts, loaded once for all tests of the text module. Tests run from the
// build folder, where the asset step has copied them.
#pragma once

#include "engine/text/font_library.h"

namespace engine::testing {

inline const FontLibrary& gameFonts() {
    static const FontLibrary fonts = FontLibrary::LoadGameFonts("assets/fonts");
    return fonts;
}

}  // namespace engine::testing
