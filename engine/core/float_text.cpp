#include "engine/core/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string ShortestFloatText(float value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) {
        return std::string(buffer, end);
    }
#endif
    // Standard libraries without floating-point to_chars: the first precision whose
    // text reads back exactly. Nine significant digits always do for a float.
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

double ShortestFloatAsDouble(float value) {
    return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

}  // namespace engine
