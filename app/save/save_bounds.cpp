/*
 * Shortens a loaded record in place: first the name, then the outer content list, then the item
 * list inside each remaining entry. The outer cut comes first, so the walk over the entries is
 * bounded as well. Each cut adds a line to the returned vector, which stays empty when the record
 * was within its limits.
 */
#include "app/save/save_bounds.h"

#include <algorithm>
#include <string_view>

#include "app/save/player_name.h"

namespace Zorvan {

namespace {
constexpr std::size_t kNameScanBytes = 4096;
}  // namespace

std::vector<std::string> CutToSaveBounds(SavedDatas& data, const GameAssets& assets) {
    std::vector<std::string> cuts;
    // Fewer bytes than the cap in characters cannot be over it; past a few kilobytes no
    // name the game writes is that long, and only the start is worth reading.
    std::string& name = data.playerName;
    if (name.size() > static_cast<std::size_t>(PlayerName::kMaxCharacters) &&
        (name.size() > kNameScanBytes || PlayerName::CharacterCount(name) > PlayerName::kMaxCharacters)) {
        std::size_t head = std::min(name.size(), kNameScanBytes);
        // A byte of the form 10xxxxxx continues a UTF-8 character. If a three-byte character
        // starts at byte 4095, head steps back from 4096 to 4095 and the whole character is left
        // out.
        while (head < name.size() && (static_cast<unsigned char>(name[head]) & 0xC0) == 0x80) {
            --head;  // back to the start of a character
        }
        const std::size_t bytes = name.size();
        name = PlayerName::ForSaving(std::string_view(name).substr(0, head));
        cuts.push_back("playerName of " + std::to_string(bytes) + " bytes was cut to " +
                       std::to_string(PlayerName::CharacterCount(name)) + " characters");
    }

    const auto& categories = assets.unlockableContentInfoArray;
    std::size_t largestCategory = 0;
    for (const auto& category : categories) {
        largestCategory = std::max(largestCategory, category->unlockableContentArray.size());
    }
    const auto cutList = [&cuts](auto& list, std::size_t limit, const std::string& field) {
        if (list.size() > limit) {
            cuts.push_back(field + " of " + std::to_string(list.size()) + " entries was cut to " +
                           std::to_string(limit));
            list.resize(limit);
        }
    };
    auto& entries = data.unlockableContentDataList;
    cutList(entries, categories.size() + kSaveListSlack, "unlockableContentDataList");
    // These fields are matched to entries by index, so those past the cut go too; a list that is
    // already shorter stays as it is.
    if (data.unknownEntryFields.size() > entries.size()) {
        data.unknownEntryFields.resize(entries.size());
    }
    for (std::size_t c = 0; c < entries.size(); ++c) {
        // An entry past the catalog has no category to measure it by, so it gets the limit of the
        // largest one.
        const std::size_t items =
            c < categories.size() ? categories[c]->unlockableContentArray.size() : largestCategory;
        cutList(entries[c].unlockedContentList, items + kSaveListSlack,
                "unlockableContentDataList[" + std::to_string(c) + "].unlockedContentList");
    }
    return cuts;
}

}  // namespace Zorvan
