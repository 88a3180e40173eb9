// MathHelper: the compact number format of the currency displays, and the plain number
// formats they fall back to.
//
//   MathHelper::ConvertToEngineeringNotation(1999, 3, 3);   // "1.99K"
//   MathHelper::ConvertToEngineeringNotation(999, 3, 3);    // "999"
//   MathHelper::FormatNumber(12345.f, "n0");                // "12,345" in en-US
//
// Numbers are written in the application's culture (its decimal and group separators)
// unless one is passed; an empty culture (no application object yet) writes "." and ",".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/culture.h"

namespace Zorvan::Helpers {

struct MathHelper {
    // Up to `significantNumbers` digits the value is written in full. Longer values keep
    // their leading group of one to three digits plus up to `decimalCount` more digits
    // (so that at most `significantNumbers` digits show; the rest are cut, not rounded),
    // drop trailing zeros and take the suffix of their thousands: K, M, B, T, Qa, Qi, Sx,
    // Sp, Oc, No, Dc, Un, Du.
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers = 6,
                                                    int decimalCount = 3);
    static std::string ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                    int decimalCount, const engine::CultureInfo& culture);

    // Formats with a numeric format: "0" (whole number, rounded), "0.0", "0.00", ... (that
    // many decimals), "F<n>" (the same), "N<n>"/"n<n>" (with group separators). Any other
    // format writes a whole number.
    static std::string FormatNumber(double value, std::string_view format);
    static std::string FormatNumber(double value, std::string_view format,
                                    const engine::CultureInfo& culture);
};

}  // namespace Zorvan::Helpers
