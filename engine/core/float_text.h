// Floats written as text the way a person would write them: the shortest decimal that
// reads back as the same float, so 0.1f is stored as 0.1 and not 0.10000000149011612.
#pragma once

#include <string>

namespace engine {

// The shortest decimal text of `value` that reads back as the same float ("0.1",
// "3.4028235e+38"). Finite values only.
std::string ShortestFloatText(float value);

// The same digits in plain positional notation, never with an exponent ("33.333336",
// "100000000000000000000").
std::string ShortestFloatFixedText(float value);

// That decimal as a double, for writers that store doubles (JSON).
double ShortestFloatAsDouble(float value);

namespace detail {
// The implementations for standard libraries without floating-point to_chars (the
// web toolchain's), built on printf; public so the desktop tests can compare them
// with to_chars.
std::string ShortestFloatTextByPrintf(float value);
std::string ShortestFloatFixedTextByPrintf(float value);
}  // namespace detail

}  // namespace engine
