// The content checker's rules for the catalog's items: each item has an icon of its own
// and a model the game can build, of the kind its category shows (a paint job for an
// ON_CHARACTER category, a wheel set or accessory for FREE_ITEM, an effect for FX).
// Throws ContentError for the first item that breaks one, naming its field.
#pragma once

#include <string>

#include "app/config/game_assets.h"

namespace Zorvan::Content {

void CheckCatalogItems(const GameAssets& catalog, const std::string& file);

}  // namespace Zorvan::Content
