#include "app/save/save_bounds.h"

#include <algorithm>

#include "app/popups/player_name.h"

namespace Zorvan {

std::vector<std::string> CutToSaveBounds(SavedDatas& data, const GameAssets& assets) {
    std::vector<std::string> cuts;
    // Fewer bytes than the cap in characters cannot be over it.
    if (data.playerName.size() > static_cast<std::size_t>(PlayerName::kMaxCharacters)) {
        const int characters = PlayerName::CharacterCount(data.playerName);
        if (characters > PlayerName::kMaxCharacters) {
            data.playerName = PlayerName::ForSaving(data.playerName);
            cuts.push_back("playerName of " + std::to_string(characters) + " characters was cut to " +
                           std::to_string(PlayerName::CharacterCount(data.playerName)));
        }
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
    if (data.unknownEntryFields.size() > entries.size()) {
        data.unknownEntryFields.resize(entries.size());
    }
    for (std::size_t c = 0; c < entries.size(); ++c) {
        const std::size_t items =
            c < categories.size() ? categories[c]->unlockableContentArray.size() : largestCategory;
        cutList(entries[c].unlockedContentList, items + kSaveListSlack,
                "unlockableContentDataList[" + std::to_string(c) + "].unlockedContentList");
    }
    return cuts;
}

}  // namespace Zorvan
