/*
 * Finds the shortest decimal that reads back as the same float, with std::to_chars where the
 * library has it, and otherwise by printing one more digit at a time until strtof returns the
 * input. The fixed form without to_chars takes digits and exponent from scientific text and places
 * the decimal point itself.
 */
#include "engine/core/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// libc++ before 17 declares the floating-point to_chars but does not provide it.
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
#define ZORVAN_HAVE_FLOAT_TO_CHARS 1
#endif

namespace engine {

namespace detail {

namespace {
// The shortest "%.*e" text of `value` that reads back exactly; nine significant
// digits always do for a float.
std::string ShortestScientific(float value) {
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        // "%e" prints one digit before the point, so the precision is one less than the digit
        // count.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}
}  // namespace

std::string ShortestFloatTextByPrintf(float value) {
    char text[64];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

std::string ShortestFloatFixedTextByPrintf(float value) {
    // Negative zero also compares equal to zero, so only signbit can tell the two apart.
    if (value == 0.f) {
        return std::signbit(value) ? "-0" : "0";
    }
    std::string scientific = ShortestScientific(value);  // "-3.3333336e+01"
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    // The value is 0.<digits> times ten to the power `point`.
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    // With "1.25e-03" the digits are 125 and point is -2, so two zeros follow "0." and the result
    // is 0.00125. With "3.3333336e+01" point is 2, which splits the digits into 33.333336.
    if (point <= 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= count) {
        // A whole number: written exactly, as to_chars does in fixed notation.
        char text[64];
        // Padding the short digits with zeros would change the number: 1073741824 shortens to
        // 1.0737418e+09, which would become 1073741800. The sign is dropped here because the
        // return adds it.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::abs(value)));
        fixed = text;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                digits.substr(static_cast<std::size_t>(point));
    }
    return negative ? "-" + fixed : fixed;
}

}  // namespace detail

std::string ShortestFloatText(float value) {
#ifdef ZORVAN_HAVE_FLOAT_TO_CHARS
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) {
        return std::string(buffer, end);
    }
#endif
    return detail::ShortestFloatTextByPrintf(value);
}

std::string ShortestFloatFixedText(float value) {
#ifdef ZORVAN_HAVE_FLOAT_TO_CHARS
    // Fixed notation needs more room than the shortest form: the largest float has 39 digits
    // before the point.
    char buffer[128];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec == std::errc()) {
        return std::string(buffer, end);
    }
#endif
    return detail::ShortestFloatFixedTextByPrintf(value);
}

double ShortestFloatAsDouble(float value) {
    // Going through the text gives the double nearest to the short decimal, where a plain cast
    // would keep the float's rounding error.
    return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

}  // namespace engine
