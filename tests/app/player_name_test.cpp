/*
 * Compares PlayerName's UTF-8 results byte for byte. A table drives the saving path, which trims,
 * upper-cases and caps, and measures each expected text with CharacterCount, so the cap and the
 * counter must agree on what one character is. The typing path is checked apart because it keeps
 * the edge spaces that saving drops.
 */
#include "app/save/player_name.h"

#include <gtest/gtest.h>

#include <string>

namespace Zorvan {
namespace {

struct NameCase {
    const char* what;
    std::string typed;
    std::string saved;  // empty: the old name stays
};

// Appends whole strings, so a character of several bytes stays intact; an n of 0 gives an empty
// string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

TEST(PlayerName, SavingRules) {
    // Each sample is several code points but one character. family is 4 + 3 + 4 = 11 bytes, so a
    // cap of 16 counted in bytes would cut inside the second one.
    const std::string e = "e\xCC\x81";                                          // e + combining acute
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";               // thumbs up + skin tone
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman ZWJ girl
    const std::string flag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";                // two regional indicators
    // Some literals are split because a hex escape takes in every hex digit that follows: \x01b
    // would be one escape.
    const NameCase cases[] = {
        {"empty", "", ""},
        {"spaces only", "   \t  ", ""},
        {"no-break and ideographic spaces only", "\xC2\xA0\xE3\x80\x80", ""},
        {"trimmed, inner space kept", "  ace driver ", "ACE DRIVER"},
        {"200 characters capped at 16", std::string(200, 'x'), std::string(16, 'X')},
        {"trimmed before the cap", "    " + std::string(16, 'a'), std::string(16, 'A')},
        {"a cap ending on a space", std::string(15, 'a') + " b", std::string(15, 'A')},
        {"control characters removed",
         "Bo\x01"
         "b\n\x7F\xC2\x85y",
         "BOBY"},
        {"bidirectional override removed",
         "ab\xE2\x80\xAE"
         "cd",
         "ABCD"},
        {"accents upper-cased", "zoë ñandú", "ZOË ÑANDÚ"},
        {"Greek and Cyrillic", "αλφα ыж", "ΑΛΦΑ ЫЖ"},
        {"combining marks kept with their letter", e + "cole",
         "E\xCC\x81"
         "COLE"},
        {"combining marks count with their letter", Repeat(e, 20), Repeat("E\xCC\x81", 16)},
        {"emoji kept whole", Repeat(thumb, 17), Repeat(thumb, 16)},
        {"joined emoji count once", Repeat(family, 17), Repeat(family, 16)},
        {"flags count once", Repeat(flag, 17), Repeat(flag, 16)},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PlayerName::ForSaving(c.typed), c.saved) << c.what;
        EXPECT_LE(PlayerName::CharacterCount(c.saved), PlayerName::kMaxCharacters) << c.what;
    }
}

TEST(PlayerName, TypingKeepsSpacesSoWordsCanBeSeparated) {
    EXPECT_EQ(PlayerName::ForTyping("ace "), "ACE ");
    // The tab is removed, not turned into a space, while the leading space stays.
    EXPECT_EQ(PlayerName::ForTyping(" a\tb"), " AB");
    EXPECT_EQ(PlayerName::CharacterCount(PlayerName::ForTyping(std::string(40, 'q'))),
              PlayerName::kMaxCharacters);
}

}  // namespace
}  // namespace Zorvan
