// Limits on what a loaded save may hold beyond what its types allow.
//
// The game never writes a name past the typing cap or lists much longer than the
// catalog; a hand-edited file with them would slow every frame that draws the name
// or looks an item up, and a long name overflows the screens it is shown on. Such
// values are cut right after reading, before the record is repaired:
//
//   for (const std::string& cut : CutToSaveBounds(record, assets)) Log::Warning(cut);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/config/game_assets.h"
#include "app/save/saved_datas.h"

namespace Zorvan {

// Entries a list may hold beyond the catalog's count before it is cut: room for the
// categories and items of a newer catalog.
inline constexpr std::size_t kSaveListSlack = 64;

// Cuts `data` to the limits; returns one line per cut, naming the field and the sizes.
std::vector<std::string> CutToSaveBounds(SavedDatas& data, const GameAssets& assets);

}  // namespace Zorvan
