/*
 * Turns numbers into display text in two independent ways. The engineering notation cuts the
 * decimal digits of an integer and adds a suffix, without any floating-point step. FormatNumber
 * parses its format through DecimalsOf, rounds the magnitude, prints it, then regroups the digits
 * and puts the sign back last. The overloads without a culture pass on the application's current
 * one.
 */
#include "ui/math_helper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/application_manager.h"

namespace Zorvan::Helpers {

namespace {

// Indexed by the count of complete thousands groups below the leading one. The largest 64-bit
// value has 20 digits, which gives index 6, \"Qi\".
constexpr std::array<const char*, 14> kSuffixes = {"",   "K",  "M",  "B",  "T",  "Qa", "Qi",
                                                   "Sx", "Sp", "Oc", "No", "Dc", "Un", "Du"};

std::string DecimalSeparator(const engine::CultureInfo& culture) {
    return culture.decimalSeparator.empty() ? "." : culture.decimalSeparator;
}

std::string GroupSeparator(const engine::CultureInfo& culture) {
    return culture.groupSeparator.empty() ? "," : culture.groupSeparator;
}

// Groups the digits of a whole number by thousands.
std::string Grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        // Counts the digits still to come: in \"12345\" three are left after the 2, giving
        // \"12,345\". The test for zero prevents a separator after the last digit.
        const std::size_t left = n - 1 - i;
        if (left > 0 && left % 3 == 0) {
            out += separator;
        }
    }
    return out;
}

// Reads the decimals wanted from "0.000", "F2", "N0"...; -1 when the format is not one.
int DecimalsOf(std::string_view format, bool& grouped) {
    grouped = false;
    if (format.empty()) {
        return -1;
    }
    const char kind = format.front();
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n') {
        grouped = kind == 'N' || kind == 'n';
        // A bare letter means two decimals, so \"N\" equals \"N2\".
        if (format.size() == 1) {
            return 2;
        }
        int decimals = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') {
                return -1;
            }
            decimals = decimals * 10 + (c - '0');
        }
        // The cap of 15 stays within the decimal digits a double can hold reliably.
        return std::min(decimals, 15);
    }
    if (format == "0") {
        return 0;
    }
    // \"0.00\" has four characters and gives 2. A bare \"0.\" fails the size test and falls
    // through to -1.
    if (format.size() > 2 && format.substr(0, 2) == "0." &&
        std::all_of(format.begin() + 2, format.end(), [](char c) { return c == '0'; })) {
        return static_cast<int>(format.size() - 2);
    }
    return -1;
}

}  // namespace

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                     int decimalCount) {
    return ConvertToEngineeringNotation(value, significantNumbers, decimalCount,
                                        ApplicationManager::currentCulture());
}

std::string MathHelper::ConvertToEngineeringNotation(std::uint64_t value, int significantNumbers,
                                                     int decimalCount, const engine::CultureInfo& culture) {
    const std::string digits = std::to_string(value);
    const int length = static_cast<int>(digits.size());
    if (length <= significantNumbers) {
        return digits;
    }
    // The leading group takes what is left over after whole thousands: 7 digits give 1, 5 give 2,
    // and an exact multiple such as 6 gives 3 rather than 0.
    const int lead = length % 3 == 0 ? 3 : length % 3;
    std::string whole = digits.substr(0, static_cast<std::size_t>(lead));
    std::string fraction;
    // Digits still allowed after the leading group. For 12345 with limits 3 and 3, the lead is 2
    // and extra is 1, so the result is \"12.3K\".
    const int extra = significantNumbers - lead;
    if (extra >= 1) {
        fraction = digits.substr(static_cast<std::size_t>(lead),
                                 static_cast<std::size_t>(std::max(0, std::min(extra, decimalCount))));
    }
    // The shortest form: trailing zeros of the fraction, and then its point, go.
    while (!fraction.empty() && fraction.back() == '0') {
        // With limits 3 and 3, 1000 starts with the fraction \"00\", loses both zeros and becomes
        // \"1K\".
        fraction.pop_back();
    }
    std::string text = fraction.empty() ? whole : whole + DecimalSeparator(culture) + fraction;
    // Subtracting one keeps full groups together: 4 to 6 digits give 1 (K), 7 give 2 (M).
    const std::size_t suffix = static_cast<std::size_t>((length - 1) / 3);
    return text + (suffix < kSuffixes.size() ? kSuffixes[suffix] : "");
}

std::string MathHelper::FormatNumber(double value, std::string_view format) {
    return FormatNumber(value, format, ApplicationManager::currentCulture());
}

std::string MathHelper::FormatNumber(double value, std::string_view format,
                                     const engine::CultureInfo& culture) {
    bool grouped = false;
    int decimals = DecimalsOf(format, grouped);
    if (decimals < 0) {
        decimals = 0;
        // A rejected format such as \"Nx\" has already set grouped, so it is cleared for the plain
        // whole-number fallback.
        grouped = false;
    }
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    // Halves round away from zero, as the number formats of the platform do.
    const double scale = std::pow(10.0, decimals);
    // Rounding before printing matters because printf usually takes exact ties to the even digit:
    // 2.5 would print as \"2\", but here gives \"3\".
    const double rounded = std::round(std::abs(value) * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    std::string text = buffer;
    std::string whole = text;
    std::string fraction;
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        whole = text.substr(0, dot);
        fraction = text.substr(dot + 1);
    }
    std::string out = grouped ? Grouped(whole, GroupSeparator(culture)) : whole;
    if (!fraction.empty()) {
        out += DecimalSeparator(culture) + fraction;
    }
    // The sign depends on the rounded value too, so -0.4 without decimals prints \"0\" and not
    // \"-0\".
    const bool negative = value < 0 && rounded != 0.0;
    return negative ? "-" + out : out;
}

}  // namespace Zorvan::Helpers
