/*
 * Holds two fixed tables, one of regional number formats and one of language names, and finds the
 * device's language in the second. SystemLanguageName passes the language code of SDL's first
 * preferred locale to LanguageNameForCode, which lowercases it and scans for an exact match. A
 * code that is not in the table, or a device that reports no locale, gives "Unknown" rather than
 * an error.
 */
#include "engine/platform/culture.h"

#include <SDL.h>

#include <cctype>
#include <utility>

namespace engine {

// The table is built on the first call, and the returned reference stays valid until static
// destruction. A row ends with the decimal separator, then the group separator: under "de-DE",
// 1234.5 reads 1.234,5. Separators are strings because a no-break space takes more than one byte
// in UTF-8.
const std::vector<CultureInfo>& SpecificCultures() {
    // "\u00a0" (no-break space) and "\u202f" (narrow no-break space) are the group
    // separators those regions print.
    static const std::vector<CultureInfo> cultures = {
        {"ar-SA", "Arabic (Saudi Arabia)", ".", ","},
        {"cs-CZ", "Czech (Czechia)", ",", "\u00a0"},
        {"da-DK", "Danish (Denmark)", ",", "."},
        {"de-DE", "German (Germany)", ",", "."},
        {"el-GR", "Greek (Greece)", ",", "."},
        {"en-AU", "English (Australia)", ".", ","},
        {"en-GB", "English (United Kingdom)", ".", ","},
        {"en-US", "English (United States)", ".", ","},
        {"es-ES", "Spanish (Spain)", ",", "."},
        {"fi-FI", "Finnish (Finland)", ",", "\u00a0"},
        {"fr-FR", "French (France)", ",", "\u202f"},
        {"he-IL", "Hebrew (Israel)", ".", ","},
        {"hi-IN", "Hindi (India)", ".", ","},
        {"hu-HU", "Hungarian (Hungary)", ",", "\u00a0"},
        {"id-ID", "Indonesian (Indonesia)", ",", "."},
        {"it-IT", "Italian (Italy)", ",", "."},
        {"ja-JP", "Japanese (Japan)", ".", ","},
        {"ko-KR", "Korean (Korea)", ".", ","},
        {"nb-NO", "Norwegian Bokm\u00e5l (Norway)", ",", "\u00a0"},
        {"nl-NL", "Dutch (Netherlands)", ",", "."},
        {"pl-PL", "Polish (Poland)", ",", "\u00a0"},
        {"pt-BR", "Portuguese (Brazil)", ",", "."},
        {"pt-PT", "Portuguese (Portugal)", ",", "\u00a0"},
        {"ro-RO", "Romanian (Romania)", ",", "."},
        {"ru-RU", "Russian (Russia)", ",", "\u00a0"},
        {"sv-SE", "Swedish (Sweden)", ",", "\u00a0"},
        {"th-TH", "Thai (Thailand)", ".", ","},
        {"tr-TR", "Turkish (T\u00fcrkiye)", ",", "."},
        {"uk-UA", "Ukrainian (Ukraine)", ",", "\u00a0"},
        {"vi-VN", "Vietnamese (Vietnam)", ",", "."},
        {"zh-CN", "Chinese (Simplified, China)", ".", ","},
        {"zh-TW", "Chinese (Traditional, Taiwan)", ".", ","},
    };
    return cultures;
}

std::string LanguageNameForCode(std::string_view isoCode) {
    // Both "nb" and "no" map to Norwegian, so either code a device reports is recognised.
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"zh", "Chinese"},   {"cs", "Czech"},
        {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},   {"et", "Estonian"},
        {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},    {"de", "German"},
        {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"}, {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},  {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"},
        {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
        {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},   {"sv", "Swedish"},
        {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
        {"hi", "Hindi"},
    };
    std::string code;
    for (char c : isoCode) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char may
        // hold for non-ASCII bytes.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const auto& [iso, name] : names) {
        // The whole code must match: "FR" becomes "fr" and gives French, but "fr-FR" becomes
        // "fr-fr" and gives "Unknown".
        if (code == iso) {
            return name;
        }
    }
    return "Unknown";
}

std::string SystemLanguageName() {
    std::string result = "Unknown";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null, so this also covers an empty
        // list.
        if (locales[0].language != nullptr) {
            result = LanguageNameForCode(locales[0].language);
        }
        // One free releases the array and its strings together, so the language must not be read
        // after this.
        SDL_free(locales);
    }
    return result;
}

}  // namespace engine
