// The content catalog: the audio mixer, the levels in play order, the visual themes
// and the categories of unlockable items. Loaded from assets/catalog.json.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config/enums.h"
#include "engine/core/template.h"
#include "engine/math/color.h"

namespace engine {
class AudioMixer;
}

namespace Zorvan {

// A vertical gradient sky; the renderer turns it into the skybox material.
struct SkyboxSpec {
    engine::Color top = engine::Color::Hex(0x4A90E2);
    engine::Color horizon = engine::Color::Hex(0xBFE3FF);
    engine::Color bottom = engine::Color::Hex(0xE8F4FF);
};

struct ThemeProfile {
    std::string name;
    SkyboxSpec skybox;
    bool enableFog = false;
    engine::Color fogColor{0.f, 0.f, 0.f, 1.f};
};

struct UnlockableContent {
    UnlockableContentType unlockableContentType = UnlockableContentType::TYPE1;
    ClaimType claimType = ClaimType::Shop;
    std::string icon;           // sprite name
    std::string contentToLoad;  // template name
};

struct UnlockableContentInfo {
    UnlockableContentType unlockableContentType = UnlockableContentType::TYPE1;
    UnlockableContentInstantiationType unlockableContentInstantiationType =
        UnlockableContentInstantiationType::ON_CHARACTER;
    std::int32_t firstBuyPrice = 0;
    std::int32_t classicBuyPrice = 0;
    std::string tabIcon;
    std::vector<std::shared_ptr<UnlockableContent>> unlockableContentArray;
};

struct ShopInfos {
    std::string category;
};

struct ShopConfig {
    std::int32_t categoryCount = 0;
    std::vector<ShopInfos> shopInfos;
};

class GameAssets {
  public:
    engine::AudioMixer* audioMixer = nullptr;
    // Level file names in play order; the level builder makes them into templates.
    std::vector<std::string> gameLevelFiles;
    std::vector<engine::TemplateRef> gameLevels;
    std::vector<engine::TemplateRef> captureLevels;
    engine::TemplateRef feedbackBad;  // floating-number popups; nothing shows them yet
    engine::TemplateRef feedbackGood;
    engine::TemplateRef feedbackPerfect;
    std::vector<std::shared_ptr<ThemeProfile>> themes;
    std::vector<std::shared_ptr<UnlockableContentInfo>> unlockableContentInfoArray;

    const std::vector<engine::TemplateRef>& levels() const { return gameLevels; }

    // The current theme, from the configuration's theme settings and the saved count
    // of levels done (through the application manager).
    const ThemeProfile& theme() const;
    // The same choice as a pure function. Throws std::out_of_range for an index
    // outside the themes.
    const ThemeProfile& ThemeFor(std::int32_t selectedTheme, std::int32_t totalLevelDoneCount,
                                 std::int32_t levelCountBeforeNewTheme) const;

    // Sets each item's category to the category that lists it.
    void FixUpItemCategories();
};

}  // namespace Zorvan
