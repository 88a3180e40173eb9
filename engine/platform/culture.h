// Cultures (number formats by region) and the device's language.
//
// SpecificCultures() is the platform's list, in its fixed order. SystemLanguageName()
// names the device language in English ("French", "German", "Unknown").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CultureInfo {
    std::string name;         // "fr-FR"
    std::string englishName;  // "French (France)"
    std::string decimalSeparator;
    std::string groupSeparator;
};

const std::vector<CultureInfo>& SpecificCultures();

// The English name of an ISO 639-1 language code ("fr" → "French"); "Unknown" otherwise.
std::string LanguageNameForCode(std::string_view isoCode);

// The device's first preferred language, through SDL's locale query.
std::string SystemLanguageName();

}  // namespace engine
