/*
 * Checks the codec that wraps one UTF-8 text in a binary serialisation stream, and the UTF-8 check
 * it relies on. Expected bytes are built by hand from a fixed 22-byte head, a length prefix of
 * seven-bit groups, the text and an end byte, so encoder and decoder are each tested against
 * literals as well as against each other. Broken streams must yield an exact reason, and a seeded
 * random run looks for inputs the tables do not list.
 */
#include "engine/platform/nrbf_string.h"
#include "engine/platform/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::nrbf {
namespace {

using namespace std::string_literals;

// Header record, object-string record and object id, written out by hand.
const std::string kStreamHead =
    "\x00"
    "\x01\x00\x00\x00"
    "\xFF\xFF\xFF\xFF"
    "\x01\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x06"
    "\x01\x00\x00\x00"s;

// A stream with a hand-chosen prefix, for inputs the encoder would never write.
std::string RawStream(const std::string& prefix, const std::string& text) {
    // Nothing here checks that the prefix matches the text, so the two can disagree on purpose. A
    // prefix holding a zero byte must be passed as a std::string, since a plain literal would end
    // at that byte.
    return kStreamHead + prefix + text + "\x0B";
}

TEST(NrbfString, EncodesTheExactBytesOfAStringStream) {
    const std::string expectedBraces = kStreamHead + "\x02{}\x0B";
    // 22 bytes of head, 1 of prefix, 2 of text and 1 end byte. The check also guards the literals,
    // which would come out shorter if an embedded zero cut them off.
    ASSERT_EQ(expectedBraces.size(), 26u);
    EXPECT_EQ(EncodeString("{}"), expectedBraces);

    // 200 = 0x48 + 1 * 128: low group first with its continuation bit, then 0x01.
    const std::string text200(200, 'x');
    EXPECT_EQ(EncodeString(text200), kStreamHead + "\xC8\x01" + text200 + "\x0B");

    // An empty text still has its prefix, a single zero byte, and the s suffix keeps that zero in
    // the expected string.
    EXPECT_EQ(EncodeString(""), kStreamHead + "\x00\x0B"s);
}

TEST(NrbfString, RoundTripsTextsAcrossEveryPrefixLength) {
    std::string multiByte;
    // Each piece is 1 + 2 + 3 + 4 = 10 bytes, so the loop stops at 2097150 bytes, the last
    // multiple of ten that fits in 2 MiB.
    while (multiByte.size() + 10 <= 2u * 1024 * 1024) {
        multiByte += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, é, €, 😀
    }
    // Adds the two missing bytes as ASCII. The resize only grows the text, so no multi-byte
    // sequence is cut.
    multiByte.resize(2u * 1024 * 1024, 'z');
    ASSERT_TRUE(IsValidUtf8(multiByte));

    struct Case {
        std::string text;
        std::size_t prefixBytes;
    };
    // A prefix byte carries seven bits, so lengths sit on both sides of the steps: 127 and 128,
    // then 16383 and 16384. 2 MiB is 128 * 128 * 128, the first length that needs four bytes.
    const std::vector<Case> cases = {
        {"", 1},
        {"a", 1},
        {std::string(127, 'b'), 1},
        {std::string(128, 'c'), 2},
        {std::string(16383, 'd'), 2},
        {std::string(16384, 'e'), 3},
        {multiByte, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text of " + std::to_string(c.text.size()) + " bytes");
        const std::string stream = EncodeString(c.text);
        EXPECT_EQ(stream.size(), kFramingBytes + c.prefixBytes + c.text.size());
        const NrbfDecodeResult decoded = DecodeString(stream);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        EXPECT_TRUE(decoded.error.empty());
        // Compared as a bool, so a failure does not print two texts of up to 2 MiB.
        EXPECT_TRUE(*decoded.text == c.text);
    }
}

TEST(NrbfString, AcceptsAFiveBytePrefixWithinRange) {
    // Non-minimal but unambiguous: 3 spread over five groups.
    const NrbfDecodeResult decoded = DecodeString(RawStream("\x83\x80\x80\x80\x00"s, "abc"));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.text, "abc");
}

TEST(NrbfString, EncoderRefusesTextItCouldNotReadBack) {
    // C0 AF is an overlong form of the slash, which the decoder rejects too; the next line is one
    // byte over the size limit.
    EXPECT_THROW(EncodeString("ab\xC0\xAF"), std::invalid_argument);
    EXPECT_THROW(EncodeString(std::string(kMaxTextBytes + 1, 'x')), std::invalid_argument);
}

TEST(NrbfString, RejectsBadStreamsWithAReason) {
    const std::string good = EncodeString("{}");
    // Offsets in the 26-byte stream: record type at 0, root id at 1, header id at 5, major version
    // at 9, minor version at 13, string record type at 17, object id at 18, prefix at 22, text at
    // 23, end byte at 25. Numbers are little-endian, so changing the first byte of a field is
    // enough.
    std::string wrongRecord = good;
    wrongRecord[17] = 0x0C;
    std::string zeroHeaderId = good;
    zeroHeaderId.replace(5, 4, "\x00\x00\x00\x00"s);
    std::string version2 = good;
    version2[9] = 0x02;
    // The string's object id stays 1, so it no longer matches either; the expected reason shows
    // that the root id is checked first.
    std::string rootZero = good;
    rootZero[1] = 0x00;
    std::string otherObjectId = good;
    otherObjectId[18] = 0x02;
    std::string noEndRecord = good;
    noEndRecord.back() = 0x0C;

    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    // Prefix arithmetic: E8 07 is 104 + 7 * 128 = 1000, and the 12 bytes remaining include the end
    // byte. Four FF bytes and 07 give 2147483647, the int32 maximum, while 08 as the fifth byte
    // gives 2147483648, one too many. The size limit is tested before the remaining bytes, or the
    // capped case would report a short stream. UTF-8 offsets count from the start of the text, not
    // of the stream.
    const std::vector<Case> cases = {
        {"empty", "", "empty file"},
        {"other format", "PK\x03\x04junk",
         "not a serialisation stream (first record type 0x50, expected 0x00)"},
        {"json without framing", "{\"n\":1}",
         "not a serialisation stream (first record type 0x7B, expected 0x00)"},
        {"cut after 1 byte", good.substr(0, 1),
         "truncated stream (header record needs 17 bytes, only 1 present)"},
        {"cut inside header", good.substr(0, 16),
         "truncated stream (header record needs 17 bytes, only 16 present)"},
        {"cut after header", good.substr(0, 17), "truncated stream (nothing after the header record)"},
        {"cut inside object id", good.substr(0, 20), "truncated stream (string object id cut off)"},
        {"cut before prefix", good.substr(0, 22), "truncated stream (length prefix missing)"},
        {"cut before text", good.substr(0, 23), "length prefix claims 2 bytes but only 0 remain"},
        {"cut inside text", good.substr(0, 24), "length prefix claims 2 bytes but only 1 remain"},
        {"cut before end record", good.substr(0, 25), "missing message end record"},
        {"cut inside prefix", kStreamHead + "\x80", "truncated stream (length prefix cut off)"},
        {"prefix claims more than exists", kStreamHead + "\xE8\x07" + std::string(11, 'x') + "\x0B",
         "length prefix claims 1000 bytes but only 12 remain"},
        {"prefix of six bytes", RawStream("\x80\x80\x80\x80\x80\x01", "x"),
         "length prefix longer than 5 bytes"},
        {"prefix beyond int32", RawStream("\x80\x80\x80\x80\x08", "x"),
         "length prefix exceeds the int32 range"},
        {"prefix over the cap", RawStream("\xFF\xFF\xFF\xFF\x07", "x"),
         "text length 2147483647 bytes exceeds the 16 MiB limit"},
        {"root not a string", wrongRecord, "root object is not a string (record type 0x0C)"},
        {"header id not -1", zeroHeaderId, "header id is 0, expected -1"},
        {"version 2.0", version2, "unsupported stream version 2.0 (expected 1.0)"},
        {"root id zero", rootZero, "root object id 0 is not positive"},
        {"object id differs from root", otherObjectId, "string object id 2 does not match root id 1"},
        {"end record replaced", noEndRecord, "expected message end record (0x0B) after the text, found 0x0C"},
        {"trailing junk", good + "xyz", "3 bytes of trailing data after the message end record"},
        {"overlong slash",
         RawStream("\x04",
                   "a\xC0\xAF"
                   "b"),
         "text is not valid UTF-8 at byte 1"},
        {"surrogate", RawStream("\x05", "ab\xED\xA0\x80"), "text is not valid UTF-8 at byte 2"},
        {"truncated sequence",
         RawStream("\x03",
                   "\xE2\x82"
                   "c"),
         "text is not valid UTF-8 at byte 0"},
        {"above U+10FFFF", RawStream("\x04", "\xF4\x90\x80\x80"), "text is not valid UTF-8 at byte 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfDecodeResult decoded = DecodeString(c.bytes);
        EXPECT_FALSE(decoded.ok());
        // The whole message is compared, so rewording a reason in the decoder means changing the
        // table too.
        EXPECT_EQ(decoded.error, c.reason);
    }
}

TEST(Utf8, AcceptsScalarValuesAndPointsAtTheFirstBadSequence) {
    struct Case {
        std::string text;
        // Offset where the bad sequence starts, not of the byte that breaks it: for E2 82 28 the
        // third byte is wrong, yet the answer is 0. npos means the text is valid.
        std::size_t firstBad;
    };
    constexpr std::size_t ok = std::string_view::npos;
    const std::vector<Case> cases = {
        {"", ok},
        {"plain ascii", ok},
        {"\x7F", ok},
        {"\xC2\x80", ok},          // U+0080, smallest two-byte
        {"\xDF\xBF", ok},          // U+07FF
        {"\xE0\xA0\x80", ok},      // U+0800, smallest three-byte
        {"\xED\x9F\xBF", ok},      // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", ok},      // U+E000, just above them
        {"\xEF\xBF\xBF", ok},      // U+FFFF
        {"\xF0\x90\x80\x80", ok},  // U+10000, smallest four-byte
        {"\xF4\x8F\xBF\xBF", ok},  // U+10FFFF, the last code point
        {"\xC0\x80", 0},           // overlong NUL
        {"\xC1\xBF", 0},           // overlong U+007F
        {"\xE0\x9F\xBF", 0},       // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", 0},   // overlong U+FFFF
        {"\xED\xA0\x80", 0},       // U+D800
        {"\xED\xBF\xBF", 0},       // U+DFFF
        {"\xF4\x90\x80\x80", 0},   // U+110000
        {"\xF5\x80\x80\x80", 0},
        {"\xFF", 0},
        {"ok\x80", 2},  // stray continuation
        {"ab\xC3", 2},  // cut at the end
        {"a\xE2\x82", 1},
        {"\xC3\x28", 0},  // continuation missing
        {"\xE2\x82\x28", 0},
        {"\xF0\x9F\x98", 0},
        {"\xC3\xA9\xC3", 2},
    };
    for (const Case& c : cases) {
        // Prints the text with unprintable bytes escaped, so a failing case can be told apart in
        // the log.
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(FindInvalidUtf8(c.text), c.firstBad);
        EXPECT_EQ(IsValidUtf8(c.text), c.firstBad == ok);
    }
}

// Random and mutated inputs: the decoder must never crash, and whatever it accepts
// must be valid UTF-8 that encodes back to a stream it accepts again.
TEST(NrbfString, SurvivesRandomAndMutatedInput) {
    // The constant seed makes each run repeat the same inputs, so a failure can be reproduced.
    // Adding or reordering rng calls changes all inputs after that point.
    std::mt19937 rng(20240611);
    const auto randomByte = [&] { return static_cast<char>(rng() & 0xFF); };
    const std::string seeds[] = {EncodeString("{}"),
                                 EncodeString("{\"n\":42,\"name\":\"\xC3\xA9t\xC3\xA9\"}"),
                                 EncodeString(std::string(300, 'q'))};
    int accepted = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string input;
        // Even rounds use 0 to 63 random bytes, odd rounds damage a stream that was good.
        if (round % 2 == 0) {
            input.resize(rng() % 64);
            for (char& c : input) {
                c = randomByte();
            }
            // Random bytes hardly ever form a valid header, so every fourth round gets one if it
            // is long enough, which lets the decoder reach the later records.
            if (round % 4 == 0 && input.size() >= 17) {
                input.replace(0, 17, kStreamHead.substr(0, 17));
            }
        } else {
            input = seeds[rng() % std::size(seeds)];
            const int edits = 1 + static_cast<int>(rng() % 4);
            // Erasing or cutting can leave nothing, and the modulo by input.size() below would
            // then divide by zero.
            for (int e = 0; e < edits && !input.empty(); ++e) {
                const std::size_t at = rng() % input.size();
                switch (rng() % 4) {
                    case 0:
                        input[at] = randomByte();
                        break;
                    case 1:
                        input.insert(at, 1, randomByte());
                        break;
                    case 2:
                        input.erase(at, 1);
                        break;
                    default:
                        // Cuts the stream at the chosen byte; at is below the size, so at least
                        // one byte goes.
                        input.resize(at);
                        break;
                }
            }
        }
        const NrbfDecodeResult decoded = DecodeString(input);
        if (decoded.ok()) {
            ++accepted;
            ASSERT_TRUE(IsValidUtf8(*decoded.text));
            // Text is compared, not stream bytes, because a mutated prefix may be longer than the
            // encoder's and still valid.
            const NrbfDecodeResult again = DecodeString(EncodeString(*decoded.text));
            ASSERT_TRUE(again.ok());
            ASSERT_EQ(*again.text, *decoded.text);
        } else {
            ASSERT_FALSE(decoded.error.empty());
            // A reason has to stay on one line, even when the input bytes are random.
            ASSERT_EQ(decoded.error.find('\n'), std::string::npos) << decoded.error;
        }
    }
    // Some mutations (one text byte changed to ASCII) must still decode.
    EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace engine::nrbf
