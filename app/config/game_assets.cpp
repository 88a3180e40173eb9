/*
 * Picks the visual theme to show and copies each category's type onto the items it lists. theme()
 * gathers the configured settings and the saved level count through the application manager and
 * passes them to ThemeFor, which depends only on its arguments and the catalog's own theme list.
 */
#include "app/config/game_assets.h"

#include <stdexcept>
#include <string>

#include "app/application_manager.h"

namespace Zorvan {

// A selectedTheme of -1 rotates by progress; other values are used as a direct index. With 3
// themes and a new one every 2 levels, 7 levels done give 7 / 2 = 3, then 3 % 3 = 0, the first
// theme again.
const ThemeProfile& GameAssets::ThemeFor(std::int32_t selectedTheme, std::int32_t totalLevelDoneCount,
                                         std::int32_t levelCountBeforeNewTheme) const {
    std::int64_t index = selectedTheme;
    if (selectedTheme == -1) {
        // 64-bit, so the smallest 32-bit count divided by -1 cannot overflow.
        const std::int64_t quotient =
            levelCountBeforeNewTheme == 0
                ? 0
                : static_cast<std::int64_t>(totalLevelDoneCount) / levelCountBeforeNewTheme;
        const auto count = static_cast<std::int32_t>(themes.size());
        if (count == 0) {
            throw std::out_of_range("the catalog has no themes");
        }
        // A negative quotient keeps its sign here, so the range check below still has to catch it.
        index = quotient % count;  // truncating, as the index arithmetic is 32-bit signed
    }
    if (index < 0 || index >= static_cast<std::int64_t>(themes.size())) {
        throw std::out_of_range("theme index " + std::to_string(index) + " is outside the " +
                                std::to_string(themes.size()) + " themes");
    }
    return *themes[static_cast<std::size_t>(index)];
}

const ThemeProfile& GameAssets::theme() const {
    const GameConfig& config = ApplicationManager::config();
    return ThemeFor(config.theme.selectedTheme, ApplicationManager::datas().totalLevelDoneCount(),
                    config.theme.levelCountBeforeNewTheme);
}

// An item shared by two categories ends up with the type of the later one.
void GameAssets::FixUpItemCategories() {
    for (const auto& info : unlockableContentInfoArray) {
        for (const auto& item : info->unlockableContentArray) {
            item->unlockableContentType = info->unlockableContentType;
        }
    }
}

}  // namespace Zorvan
