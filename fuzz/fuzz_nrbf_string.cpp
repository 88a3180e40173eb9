// Feeds arbitrary bytes to the save-stream decoder and the UTF-8 validator.
//
// Besides crashes and sanitizer reports it checks three properties: the
// validator agrees with a plain code-point decoder written independently here,
// whatever the decoder accepts is valid UTF-8 and encodes back to a stream it
// accepts with the same text, and every rejection carries a one-line reason.
#include "engine/platform/nrbf_string.h"
#include "engine/platform/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Decodes one code point at a time and checks the scalar value afterwards,
// unlike the validator, which rules out bad forms from the first two bytes.
bool ReferenceIsValidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - at < length) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(text[at + i]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (engine::IsValidUtf8(bytes) != ReferenceIsValidUtf8(bytes)) {
        std::abort();
    }

    const engine::nrbf::NrbfDecodeResult decoded = engine::nrbf::DecodeString(bytes);
    if (decoded.ok()) {
        if (!decoded.error.empty() || !engine::IsValidUtf8(*decoded.text)) {
            std::abort();
        }
        const engine::nrbf::NrbfDecodeResult again =
            engine::nrbf::DecodeString(engine::nrbf::EncodeString(*decoded.text));
        if (!again.ok() || *again.text != *decoded.text) {
            std::abort();
        }
    } else if (decoded.error.empty() || decoded.error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
