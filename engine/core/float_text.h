// Floats written as text the way a person would write them: the shortest decimal that
// reads back as the same float, so 0.1f is stored as 0.1 and not 0.10000000149011612.
#pragma once

#include <string>

namespace engine {

// The shortest decimal text of `value` that reads back as the same float ("0.1",
// "3.4028235e+38"). Finite values only.
std::string ShortestFloatText(float value);

// That decimal as a double, for writers that store doubles (JSON).
double ShortestFloatAsDouble(float value);

}  // namespace engine
