// UTF-8 decoding that never fails: every malformed sequence becomes U+FFFD.
//
// Text reaches the layout from content files, the saved game and the player's own
// name, so it is treated as untrusted. Malformed input is replaced one "maximal
// subpart" at a time (the Unicode recommendation), which keeps the following valid
// characters intact:
//
//   std::size_t pos = 0;
//   while (pos < text.size()) { char32_t c = engine::DecodeUtf8(text, pos); ... }
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the character starting at `pos` and moves `pos` past it (at least one byte).
// Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and
// truncated sequences all read as kReplacementCharacter.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// The whole string decoded, one element per character.
std::u32string DecodeUtf8(std::string_view text);

// Appends the UTF-8 form of `codepoint`; surrogates and out-of-range values append U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
