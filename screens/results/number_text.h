// The plain way numbers are written on the end-of-level screens: whole values without a
// decimal point ("750"), others with the fewest digits that read back as the same
// single-precision value ("33.333336"). Never rounded to a fixed number of decimals.
#pragma once

#include <string>

namespace Zorvan::Scene::MainScene::UI {

std::string NumberText(double value);

// Rounds to the nearest integer, halves to the even neighbour (2.5 → 2, 3.5 → 4).
double RoundHalfEven(double value);

}  // namespace Zorvan::Scene::MainScene::UI
