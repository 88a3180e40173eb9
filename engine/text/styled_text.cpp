/*
 * Walks the text once from left to right, turning colour tags into pushes and pops on a stack of
 * colours and giving each remaining character the colour on top. The base colour stays at the
 * bottom of the stack. A tag counts only as a whole: if part of it is malformed, its '<' is
 * decoded as text and the scan goes on after it.
 */
#include "engine/text/styled_text.h"

#include <optional>

#include <glm/vec3.hpp>

#include "engine/text/utf8.h"

namespace engine {

namespace {

constexpr std::string_view kOpenPrefix = "<color=#";
constexpr std::string_view kClose = "</color>";
constexpr std::size_t kOpenLength = kOpenPrefix.size() + 6 + 1;  // "<color=#" RRGGBB ">"

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// pos must not exceed text.size(), since the subtraction is unsigned, and prefix must be
// lowercase, as only the text is folded.
bool startsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix) {
    if (text.size() - pos < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[pos + i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The colour of an opening tag at `pos`, if a well-formed one starts there.
std::optional<glm::vec3> openingTagAt(std::string_view text, std::size_t pos) {
    if (!startsWithNoCase(text, pos, kOpenPrefix) || text.size() - pos < kOpenLength ||
        text[pos + kOpenLength - 1] != '>') {
        return std::nullopt;
    }
    glm::vec3 rgb;
    for (int channel = 0; channel < 3; ++channel) {
        const std::size_t at = pos + kOpenPrefix.size() + static_cast<std::size_t>(channel) * 2;
        const int high = hexValue(text[at]);
        const int low = hexValue(text[at + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "D7" gives 13 * 16 + 7 = 215, or about 0.843.
        rgb[channel] = static_cast<float>(high * 16 + low) / 255.f;
    }
    return rgb;
}

}  // namespace

void DecodeStyledText(std::string_view utf8, bool richText, glm::vec4 baseColor,
                      std::vector<StyledChar>& out) {
    out.clear();
    out.reserve(utf8.size());
    std::vector<glm::vec4> colors{baseColor};
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (richText && utf8[pos] == '<') {
            if (auto rgb = openingTagAt(utf8, pos)) {
                colors.emplace_back(*rgb, baseColor.w);
                pos += kOpenLength;
                continue;
            }
            // The size check keeps the base colour on the stack, so colors.back() below has
            // something to return.
            if (colors.size() > 1 && startsWithNoCase(utf8, pos, kClose)) {
                colors.pop_back();
                pos += kClose.size();
                continue;
            }
        }
        // Relies on DecodeUtf8 to move pos forward; nothing else advances it on this path.
        const char32_t c = DecodeUtf8(utf8, pos);
        out.push_back(StyledChar{c, colors.back()});
    }
}

}  // namespace engine
