// Feeds arbitrary text to the catalog reader, as if it were catalog.json.
//
// Besides crashes and sanitizer reports it checks that every refusal is a one-line
// message naming the file, and what an accepted catalog promises the game: at least
// one theme and one category, every category at its own index with at least one item,
// no negative price and no level file outside the asset folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "app/config/config_loader.h"
#include "fuzz/content_error_checks.h"

namespace {

bool StaysInside(const std::string& name) {
    const std::filesystem::path path(name);
    return !name.empty() && !path.has_root_path() &&
           std::none_of(path.begin(), path.end(), [](const auto& part) { return part == ".."; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string file = "assets/catalog.json";
    try {
        const auto assets = Zorvan::ParseGameAssets(Zorvan::ParseJsonText(text, file), file);
        if (assets->themes.empty() || assets->unlockableContentInfoArray.empty()) {
            std::abort();
        }
        for (std::size_t i = 0; i < assets->unlockableContentInfoArray.size(); ++i) {
            const auto& info = *assets->unlockableContentInfoArray[i];
            if (static_cast<std::size_t>(info.unlockableContentType) != i ||
                info.unlockableContentArray.empty() || info.firstBuyPrice < 0 || info.classicBuyPrice < 0) {
                std::abort();
            }
        }
        for (const std::string& level : assets->gameLevelFiles) {
            if (!StaysInside(level)) {
                std::abort();
            }
        }
    } catch (const Zorvan::ContentError& e) {
        fuzz::CheckRefusal(e, file);
    }
    return 0;
}
