// The content checker behind `zorvan-drive --check-content`.
//
// Reads every asset file the game loads (config.json, catalog.json and each level file
// the catalog lists) with the game's own readers, then checks what the readers leave to
// the content: ranges of the tuning numbers, references between files, and the
// invariants the game relies on:
//   - the wheels' layer mask selects the road's Ground layer and none of the car's or
//     the trigger layers (otherwise a wheel would always count as grounded);
//   - a fixed theme index lies inside the catalog's themes;
//   - the chest room has at least 8 coin amounts and the bonus cards non-empty arrays;
//   - the first chest item, when set, names an item of the catalog;
//   - the catalog lists at least one level, each once, and each file exists inside the
//     asset folder (also when reached through a link);
//   - every level file parses, which includes its car, its finish, its five cameras and
//     its dashboard.
// Each bad file gets one problem (its first), naming the file as it sits under the
// asset folder ("assets/config.json"), the field and the reason.
//
// A normal start runs the same checks and refuses the content on the same messages.
#pragma once

#include <filesystem>
#include <vector>

#include "app/config/content_error.h"

namespace Zorvan::Content {

std::vector<ContentError> CheckContent(const std::filesystem::path& assetFolder);

}  // namespace Zorvan::Content
