/*
 * Copies what the HUD widgets display into a HudShown, turning counter texts back into numbers
 * with ShownNumber. Each widget is checked for null before it is read, and one found is enough for
 * a result.
 */
#include "content/autopilot/hud_reading.h"

#include <cctype>
#include <cmath>

#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "screens/hud/game_panel.h"
#include "screens/hud/hud_parts.h"
#include "screens/hud/versus.h"
#include "ui/currency/currency_counter.h"

namespace Zorvan::Content {

std::int64_t ShownNumber(const std::string& text) {
    double value = 0.0;
    double fraction = 0.0;  // > 0 after a decimal point: the place of the next digit
    bool digits = false;
    // Characters that match no branch are skipped, so "1,250" gives 1250. For "1.2K" the value
    // goes 1, then 1 + 2 * 0.1 = 1.2, and K makes it 1200 and ends the scan.
    for (const char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits = true;
            if (fraction > 0.0) {
                value += (c - '0') * fraction;
                fraction /= 10.0;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else if (c == '.' && digits && fraction == 0.0) {
            fraction = 0.1;
        } else if (digits && (c == 'K' || c == 'k')) {
            value *= 1e3;
            break;
        } else if (digits && c == 'M') {
            value *= 1e6;
            break;
        } else if (digits && c == 'B') {
            value *= 1e9;
            break;
        }
    }
    // Rounds to the nearest whole number, halves away from zero: "2.5" without a suffix gives 3.
    return static_cast<std::int64_t>(std::llround(value));
}

std::optional<HudShown> ReadHud(const Scene::MainScene::UI::GamePanel& hud) {
    HudShown shown;
    bool any = false;
    if (const CurrencyCounter* coins = hud.m_currencyCounter.get();
        coins != nullptr && !coins->m_counterTextArray.empty() && coins->m_counterTextArray.front()) {
        shown.coins = ShownNumber(coins->m_counterTextArray.front()->text());
        any = true;
    }
    if (const LevelGaugeProgression* gauge = hud.m_levelGaugeProgression.get();
        gauge != nullptr && gauge->m_gaugeImg) {
        shown.progress = gauge->m_gaugeImg->fillAmount();
        any = true;
    }
    if (const VsPlayerInfo* plates = hud.m_vsPlayerInfo.get()) {
        if (plates->m_scoreTextArray[0]) {
            shown.playerScore = ShownNumber(plates->m_scoreTextArray[0]->text());
        }
        if (plates->m_scoreTextArray[1]) {
            shown.rivalScore = ShownNumber(plates->m_scoreTextArray[1]->text());
        }
        // Plates count as read even when both score texts are missing, so the result can be filled
        // with scores of 0.
        any = true;
    }
    return any ? std::optional(shown) : std::nullopt;
}

}  // namespace Zorvan::Content
