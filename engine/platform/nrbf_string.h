// The binary serialisation stream (MS-NRBF) whose root object is one string.
//
// The save file is such a stream: a serialisation header record, one
// object-string record holding UTF-8 text behind a 7-bit variable-length byte
// count, and a message-end record. EncodeString writes exactly that layout;
// DecodeString reads it from untrusted bytes and never throws: it returns the
// text, or a short human-readable reason for refusing the input, e.g.
//
//     auto decoded = engine::nrbf::DecodeString(bytes);
//     if (!decoded.text) Log::Warning("save unreadable: " + decoded.error);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::nrbf {

// Largest text accepted in either direction. A save is a few kilobytes; the cap
// bounds what a damaged length prefix can make the reader allocate.
inline constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

// Bytes the stream adds around the text, not counting the length prefix.
inline constexpr std::size_t kFramingBytes = 23;

// The largest stream DecodeString can accept: the largest text, its framing and a
// prefix of at most 5 bytes. Readers refuse larger files without reading them.
inline constexpr std::size_t kMaxStreamBytes = kMaxTextBytes + kFramingBytes + 5;

struct NrbfDecodeResult {
    std::optional<std::string> text;
    std::string error;  // empty when `text` holds a value

    bool ok() const { return text.has_value(); }
};

// Frames `utf8` as a string root object. Throws std::invalid_argument when the
// text is not valid UTF-8 or exceeds kMaxTextBytes, so nothing is ever written
// that DecodeString would refuse.
std::string EncodeString(std::string_view utf8);

// Reads a stream produced by EncodeString (or by any writer of the same format
// that gives the string object the root id). A length prefix longer than needed
// is accepted, as the format's own readers do. In "text is not valid UTF-8 at
// byte N", N counts from the first byte of the text.
NrbfDecodeResult DecodeString(std::string_view bytes);

}  // namespace engine::nrbf
