// Feeds arbitrary text to the configuration reader, as if it were config.json.
//
// Besides crashes and sanitizer reports (an uncaught exception other than a
// ContentError is one), it checks that every refusal is a one-line message naming the
// file, and that an accepted configuration is read the same way twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/config/config_loader.h"
#include "fuzz/content_error_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "assets/config.json";
    try {
        const auto config = Zorvan::ParseGameConfig(Zorvan::ParseJsonText(text, file), file);
        const auto again = Zorvan::ParseGameConfig(Zorvan::ParseJsonText(text, file), file);
        if (config->game.maxSpeed != again->game.maxSpeed ||
            config->ui.chestSmallCoinsGainArray != again->ui.chestSmallCoinsGainArray ||
            config->application.targetFrameRate <= 0) {
            std::abort();
        }
    } catch (const Zorvan::ContentError& e) {
        fuzz::CheckRefusal(e, file);
    }
    return 0;
}
