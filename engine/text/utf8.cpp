/*
 * Converts between UTF-8 bytes and code points, holding no state beyond the caller's position. The
 * single-character decoder picks a length and a first-byte range from the lead byte, then folds in
 * six bits per continuation byte. The whole-string overload calls it until the position reaches
 * the end, and the encoder goes the other way, choosing one to four bytes by magnitude.
 */
#include "engine/text/utf8.h"

#include <cstdint>

namespace engine {

namespace {

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Requires pos < text.size(), since the lead byte is read unchecked. Stepping past it at once
// guarantees progress even on malformed input, so caller loops terminate.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    ++pos;
    if (lead < 0x80) {
        return lead;
    }

    int continuationCount = 0;
    char32_t value = 0;
    // The allowed range of the first continuation byte excludes overlong forms
    // (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuationCount = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuationCount = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuationCount = 3;
        value = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    } else {
        // C0, C1, F5..FF and a continuation byte without a lead.
        return kReplacementCharacter;
    }

    for (int i = 0; i < continuationCount; ++i) {
        if (pos >= text.size()) {
            return kReplacementCharacter;
        }
        const auto byte = static_cast<std::uint8_t>(text[pos]);
        // Only the first continuation byte has the narrowed range. ED A0 80 fails at A0 (above
        // 9F), then A0 and 80 each decode as strays, giving three replacements.
        const bool inRange = i == 0 ? (byte >= low && byte <= high) : isContinuation(byte);
        if (!inRange) {
            // Leave the offending byte for the next call: it may start a valid character.
            return kReplacementCharacter;
        }
        // E2 82 AC: 0x2 becomes 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
        ++pos;
    }
    return value;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each element consumes at least one byte, so the byte count bounds the length and push_back
    // never reallocates.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(DecodeUtf8(text, pos));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t codepoint) {
    // Must precede the length choice, so the replacement is itself encoded, as EF BF BD.
    if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        codepoint = kReplacementCharacter;
    }
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        // U+00E9 gives C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

}  // namespace engine
