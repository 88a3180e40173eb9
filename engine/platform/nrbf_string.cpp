/*
 * Writes and reads a byte stream that holds one string: a header record, a string record and an
 * end marker. EncodeString checks its argument first and then appends the fields in stream order.
 * DecodeString walks the same layout with a single cursor, `at`, and turns each mismatch it finds
 * into a Fail result that names the cause. The byte helpers do no bounds checks, so the decoder
 * compares sizes before each read.
 */
#include "engine/platform/nrbf_string.h"

#include "engine/platform/utf8.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace engine::nrbf {

namespace {

constexpr std::uint8_t kSerializedStreamHeader = 0x00;
constexpr std::uint8_t kBinaryObjectString = 0x06;
constexpr std::uint8_t kMessageEnd = 0x0B;
constexpr std::int32_t kRootId = 1;
// One record type byte and four int32 fields: 1 + 4 * 4 = 17.
constexpr std::size_t kHeaderRecordBytes = 17;
// Each prefix byte carries 7 bits, so the 31 value bits of a non-negative int32 need at most five
// bytes.
constexpr std::size_t kMaxPrefixBytes = 5;

// Lowest byte first on any host. Going through unsigned keeps the shifts free of the sign, so -1
// comes out as FF FF FF FF.
void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// The caller must have checked that four bytes exist from `at` on. The inner cast to uint8_t stops
// a negative char such as 0x80 from spreading its sign into the higher bits.
std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

std::string Hex(std::uint8_t byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", byte);
    return buffer;
}

// Leaves `text` without a value, which is what makes ok() false.
NrbfDecodeResult Fail(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

}  // namespace

std::string EncodeString(std::string_view utf8) {
    // The size is tested first, so an oversized text is refused without being scanned.
    if (utf8.size() > kMaxTextBytes) {
        throw std::invalid_argument("text of " + std::to_string(utf8.size()) +
                                    " bytes exceeds the 16 MiB limit of the save stream");
    }
    if (const std::size_t bad = FindInvalidUtf8(utf8); bad != std::string_view::npos) {
        throw std::invalid_argument("text is not valid UTF-8 at byte " + std::to_string(bad));
    }
    std::string out;
    // Reserves for the longest prefix, so the appends below need no second allocation. The framing
    // is the 17 header bytes, 1 record type, 4 id bytes and 1 end byte: 23.
    out.reserve(kFramingBytes + kMaxPrefixBytes + utf8.size());
    out.push_back(static_cast<char>(kSerializedStreamHeader));
    AppendInt32(out, kRootId);
    AppendInt32(out, -1);  // header id: the stream carries no headers
    AppendInt32(out, 1);   // major version
    AppendInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(kBinaryObjectString));
    // Must repeat the root id given in the header; DecodeString refuses a string object with
    // another id.
    AppendInt32(out, kRootId);
    std::size_t length = utf8.size();
    // The body runs at least once, so an empty text still gets its one prefix byte, 0x00. A length
    // of 300 gives 300 & 0x7F = 0x2C, marked 0xAC because 2 is left over, and then 0x02.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) {
            group |= 0x80;
        }
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    out.append(utf8);
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

NrbfDecodeResult DecodeString(std::string_view bytes) {
    if (bytes.empty()) {
        return Fail("empty file");
    }
    const auto byteAt = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
    // Tested before the header size, so a short file of another kind is reported as such and not
    // as truncated.
    if (byteAt(0) != kSerializedStreamHeader) {
        return Fail("not a serialisation stream (first record type " + Hex(byteAt(0)) + ", expected 0x00)");
    }
    if (bytes.size() < kHeaderRecordBytes) {
        return Fail("truncated stream (header record needs 17 bytes, only " + std::to_string(bytes.size()) +
                    " present)");
    }
    const std::int32_t rootId = ReadInt32(bytes, 1);
    const std::int32_t headerId = ReadInt32(bytes, 5);
    const std::int32_t major = ReadInt32(bytes, 9);
    const std::int32_t minor = ReadInt32(bytes, 13);
    if (major != 1 || minor != 0) {
        return Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor) +
                    " (expected 1.0)");
    }
    if (headerId != -1) {
        return Fail("header id is " + std::to_string(headerId) + ", expected -1");
    }
    if (rootId <= 0) {
        return Fail("root object id " + std::to_string(rootId) + " is not positive");
    }

    std::size_t at = kHeaderRecordBytes;
    if (at == bytes.size()) {
        return Fail("truncated stream (nothing after the header record)");
    }
    if (byteAt(at) != kBinaryObjectString) {
        return Fail("root object is not a string (record type " + Hex(byteAt(at)) + ")");
    }
    ++at;
    // `at` is 18 here and the stream has at least 18 bytes, so the subtraction cannot wrap.
    if (bytes.size() - at < 4) {
        return Fail("truncated stream (string object id cut off)");
    }
    const std::int32_t objectId = ReadInt32(bytes, at);
    if (objectId != rootId) {
        return Fail("string object id " + std::to_string(objectId) + " does not match root id " +
                    std::to_string(rootId));
    }
    at += 4;

    // 7-bit groups, lowest first. Five bytes carry 35 bits, so the fifth may only
    // use its low 3 bits for the value to stay a non-negative int32.
    std::uint64_t length = 0;
    for (std::size_t i = 0;; ++i) {
        if (at == bytes.size()) {
            return Fail(i == 0 ? "truncated stream (length prefix missing)"
                               : "truncated stream (length prefix cut off)");
        }
        const std::uint8_t group = byteAt(at++);
        if (i == kMaxPrefixBytes - 1) {
            if (group & 0x80) {
                return Fail("length prefix longer than 5 bytes");
            }
            if (group > 0x07) {
                return Fail("length prefix exceeds the int32 range");
            }
        }
        // The reverse of the loop in EncodeString: AC 02 gives 0x2C | (2 << 7) = 44 + 256 = 300.
        length |= static_cast<std::uint64_t>(group & 0x7F) << (7 * i);
        if ((group & 0x80) == 0) {
            break;
        }
    }
    if (length > kMaxTextBytes) {
        return Fail("text length " + std::to_string(length) + " bytes exceeds the 16 MiB limit");
    }
    const std::size_t remaining = bytes.size() - at;
    // Must come before substr, which would quietly shorten the text to what is there.
    if (length > remaining) {
        return Fail("length prefix claims " + std::to_string(length) + " bytes but only " +
                    std::to_string(remaining) + " remain");
    }
    // Still a view into the input; the text is copied only once the end record and the UTF-8 check
    // have passed.
    const std::string_view text = bytes.substr(at, length);
    at += length;

    if (at == bytes.size()) {
        return Fail("missing message end record");
    }
    if (byteAt(at) != kMessageEnd) {
        return Fail("expected message end record (0x0B) after the text, found " + Hex(byteAt(at)));
    }
    ++at;
    if (at != bytes.size()) {
        return Fail(std::to_string(bytes.size() - at) +
                    " bytes of trailing data after the message end record");
    }
    if (const std::size_t bad = FindInvalidUtf8(text); bad != std::string_view::npos) {
        return Fail("text is not valid UTF-8 at byte " + std::to_string(bad));
    }
    return {std::string(text), {}};
}

}  // namespace engine::nrbf
