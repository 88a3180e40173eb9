/*
 * Checks UTF-8 decoding and encoding in both directions, with malformed input turned into
 * replacement characters instead of errors.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

TEST(Utf8, DecodesValidAndReplacesEachMalformedSubpart) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // A sequence that starts correctly and then breaks off counts as one error: E2 82 gives one
    // replacement. A byte that cannot continue the sequence is examined again on its own, so E0 80
    // AF gives three, and in F0 9F C3 A9 the last two bytes still decode as U+00E9.
    const Case cases[] = {
        {"ascii", "abc", U"abc"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"private use icon", "\xEF\x80\x85", U"\uF005"},
        {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"overlong two-byte", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xFF\xFE", {R, R}},
        {"truncated at end", "ok\xE2\x82", {U'o', U'k', R}},
        {"truncated before ascii", "\xE2\x82\x41", {R, U'A'}},
        {"truncated before valid", "\xF0\x9F\xC3\xA9", {R, U'\u00E9'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

TEST(Utf8, EncodingRoundTripsAndRefusesNonCharacters) {
    for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\uF084', U'\U0001F600', U'\U0010FFFF'}) {
        std::string bytes;
        AppendUtf8(bytes, c);
        EXPECT_EQ(DecodeUtf8(bytes), std::u32string(1, c));
    }
    std::string bad;
    // A surrogate and a value above U+10FFFF are each written as the replacement character, so the
    // output stays decodable.
    AppendUtf8(bad, 0xD800);
    AppendUtf8(bad, 0x110000);
    EXPECT_EQ(DecodeUtf8(bad), (std::u32string{R, R}));
}

}  // namespace
}  // namespace engine
