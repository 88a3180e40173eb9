#include "engine/core/float_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

std::string ToChars(float value, std::chars_format format) {
    char buffer[128];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    EXPECT_EQ(ec, std::errc());
    return std::string(buffer, end);
}

TEST(FloatText, ShortestTextReadsBackAndMatchesWhatPeopleWrite) {
    struct Case {
        float value;
        const char* text;
        const char* fixed;
    };
    const Case cases[] = {
        {0.1f, "0.1", "0.1"},
        {0.3f, "0.3", "0.3"},
        {1.f / 3.f, "0.33333334", "0.33333334"},
        {100.f, "100", "100"},
        {1e20f, "1e+20", "100000002004087734272"},  // whole numbers are exact
        {-2.5f, "-2.5", "-2.5"},
        {1.5e-5f, "1.5e-05", "0.000015"},
        {std::numeric_limits<float>::max(), "3.4028235e+38", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortestFloatText(c.value), c.text);
        EXPECT_EQ(std::strtof(ShortestFloatText(c.value).c_str(), nullptr), c.value);
        if (c.fixed != nullptr) {
            EXPECT_EQ(ShortestFloatFixedText(c.value), c.fixed);
        }
    }
    EXPECT_EQ(ShortestFloatAsDouble(0.1f), 0.1);
}

// The printf-based path is what the web build runs: it must give the same shortest
// digits as to_chars, so saves and screens read the same on every platform.
TEST(FloatText, PrintfPathAgreesWithToChars) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 20000) {
        const std::uint32_t word = bits(random);
        float value;
        std::memcpy(&value, &word, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        const std::string shortest = detail::ShortestFloatTextByPrintf(value);
        ASSERT_EQ(std::strtof(shortest.c_str(), nullptr), value) << shortest;
        // Same significant digits as to_chars (the notation may differ: %g and to_chars
        // switch to exponents at different sizes).
        ASSERT_EQ(std::strtod(shortest.c_str(), nullptr),
                  std::strtod(ToChars(value, std::chars_format::general).c_str(), nullptr));
        if (std::abs(value) < 1e10f && std::abs(value) > 1e-10f) {
            ASSERT_EQ(detail::ShortestFloatFixedTextByPrintf(value), ToChars(value, std::chars_format::fixed))
                << value;
        }
    }
}

}  // namespace
}  // namespace engine
