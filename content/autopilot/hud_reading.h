// The HUD's values as a player reads them off the screen: the coin counter's digits, the
// level gauge's fill and the versus plates' scores, taken from the widgets as shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Zorvan::Scene::MainScene::UI {
class GamePanel;
}

namespace Zorvan::Content {

struct HudShown {
    std::int64_t coins = 0;
    float progress = 0.f;  // 0..1, the level gauge's fill
    std::int64_t playerScore = 0;
    std::int64_t rivalScore = 0;
};

// Empty without the widgets; a widget that is missing reads as 0.
std::optional<HudShown> ReadHud(const Scene::MainScene::UI::GamePanel& hud);

// The number a counter's text shows ("1,250" or "12" read as such; a suffix such as
// "1.2K" as the value it stands for); 0 for a text without digits.
std::int64_t ShownNumber(const std::string& text);

}  // namespace Zorvan::Content
