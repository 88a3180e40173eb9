#include "app/save/player_name.h"

#include "engine/text/utf8.h"

namespace Zorvan::PlayerName {

namespace {

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsSpace(char32_t c) {
    return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Marks that belong to the character before them.
bool Extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Upper case for the scripts the UI font draws: Latin (with Latin-1 and Extended-A),
// Greek and Cyrillic. Anything else is left as it is.
char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs of upper then lower case, shifted by one in two runs; ı, ĸ and ſ have none.
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) {
            return c;
        }
        const bool lower = oddRun ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9) {
        return c == 0x3C2 ? 0x3A3 : c - 0x20;
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

// Whether `c` starts a new character after `previous` (0 at the start), with
// `pendingFlag` telling whether the previous regional indicator still waits for its pair.
bool StartsCharacter(char32_t c, char32_t previous, bool& pendingFlag) {
    if (previous == 0) {
        pendingFlag = IsRegionalIndicator(c);
        return true;
    }
    if (Extends(c) || previous == 0x200D) {
        return false;
    }
    if (IsRegionalIndicator(c) && pendingFlag) {
        pendingFlag = false;
        return false;
    }
    pendingFlag = IsRegionalIndicator(c);
    return true;
}

std::u32string_view TrimSpaces(std::u32string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Encode(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        engine::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

int CharacterCount(std::string_view text) {
    int count = 0;
    char32_t previous = 0;
    bool pendingFlag = false;
    for (char32_t c : engine::DecodeUtf8(text)) {
        if (StartsCharacter(c, previous, pendingFlag)) {
            ++count;
        }
        previous = c;
    }
    return count;
}

std::string ForTyping(std::string_view typed) {
    std::string out;
    int count = 0;
    char32_t previous = 0;
    bool pendingFlag = false;
    for (char32_t c : engine::DecodeUtf8(typed)) {
        if (IsControl(c)) {
            continue;
        }
        if (StartsCharacter(c, previous, pendingFlag) && ++count > kMaxCharacters) {
            break;
        }
        engine::AppendUtf8(out, ToUpper(c));
        previous = c;
    }
    return out;
}

std::string ForSaving(std::string_view typed) {
    // Trimmed before the cap, so spaces around a name do not use up its length, and
    // again after it, since the cap may end the name on a space.
    std::u32string name;
    for (char32_t c : engine::DecodeUtf8(typed)) {
        if (!IsControl(c)) {
            name += c;
        }
    }
    return Encode(TrimSpaces(engine::DecodeUtf8(ForTyping(Encode(TrimSpaces(name))))));
}

}  // namespace Zorvan::PlayerName
