#include "screens/results/number_text.h"

#include <cmath>

#include "engine/core/float_text.h"

namespace Zorvan::Scene::MainScene::UI {

std::string NumberText(double value) {
    // Amounts and percentages are single-precision on the screens: write the float's
    // shortest round-trip form so a third shows as 33.333336, not 33.33333206176758.
    const float f = static_cast<float>(value);
    if (f == 0.f) {
        return "0";  // also for -0
    }
    return engine::ShortestFloatFixedText(f);
}

double RoundHalfEven(double value) {
    return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

}  // namespace Zorvan::Scene::MainScene::UI
