// UTF-8 validation for text read from untrusted files.
//
// A sequence is accepted only in its shortest form and only for Unicode scalar
// values: overlong forms, UTF-16 surrogates (U+D800..U+DFFF), code points above
// U+10FFFF and sequences cut short are all rejected.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Offset of the first byte of the first ill-formed sequence, or
// std::string_view::npos when the whole text is well-formed.
std::size_t FindInvalidUtf8(std::string_view text);

inline bool IsValidUtf8(std::string_view text) {
    return FindInvalidUtf8(text) == std::string_view::npos;
}

}  // namespace engine
