/*
 * Walks the catalog's items category by category and throws at the first one that cannot be shown
 * properly. Each item's icon is tested before its model, and the model is looked up by
 * contentToLoad to learn its kind, which Shows then matches against the category's instantiation
 * type. The two name helpers serve only the error text.
 */
#include "content/check/item_rules.h"

#include <map>

#include "app/config/content_error.h"
#include "content/art/item_looks.h"

namespace Zorvan::Content {

namespace {

using Art::ItemLookKind;

// The table of which kinds a category accepts; a new kind is refused everywhere until it is added
// here. A type value outside the listed cases accepts nothing.
bool Shows(UnlockableContentInstantiationType type, ItemLookKind kind) {
    switch (type) {
        case UnlockableContentInstantiationType::ON_CHARACTER:
            return kind == ItemLookKind::Paint;
        case UnlockableContentInstantiationType::FREE_ITEM:
            return kind == ItemLookKind::Wheels || kind == ItemLookKind::Accessory;
        case UnlockableContentInstantiationType::FX:
            return kind == ItemLookKind::Effect;
    }
    return false;
}

// The article is part of the text because the message places it straight after the word is.
const char* KindName(ItemLookKind kind) {
    switch (kind) {
        case ItemLookKind::Paint:
            return "a paint job";
        case ItemLookKind::Wheels:
            return "a wheel set";
        case ItemLookKind::Accessory:
            return "an accessory";
        case ItemLookKind::Effect:
            return "an effect";
    }
    return "";
}

const char* TypeName(UnlockableContentInstantiationType type) {
    switch (type) {
        case UnlockableContentInstantiationType::ON_CHARACTER:
            return "ON_CHARACTER";
        case UnlockableContentInstantiationType::FREE_ITEM:
            return "FREE_ITEM";
        case UnlockableContentInstantiationType::FX:
            return "FX";
    }
    return "";
}

}  // namespace

void CheckCatalogItems(const GameAssets& catalog, const std::string& file) {
    // Maps each icon to the path of the first item using it. It is shared by all categories, so an
    // icon cannot be reused in another category either.
    std::map<std::string, std::string> iconOwners;
    for (std::size_t i = 0; i < catalog.unlockableContentInfoArray.size(); ++i) {
        // Categories and items are dereferenced without a test, so the catalog must hold no null
        // entries.
        const UnlockableContentInfo& info = *catalog.unlockableContentInfoArray[i];
        for (std::size_t k = 0; k < info.unlockableContentArray.size(); ++k) {
            const UnlockableContent& item = *info.unlockableContentArray[k];
            const std::string path = "categories[" + std::to_string(i) + "].items[" + std::to_string(k) + "]";
            if (item.icon.empty()) {
                throw ContentError(file, path + ".icon", "is empty: every item needs an icon of its own");
            }
            // emplace leaves an existing entry alone, so on a repeat owner still points to the
            // first user. If categories[0].items[2] and categories[1].items[0] share an icon, the
            // error is placed on the second and names the first.
            const auto [owner, fresh] = iconOwners.emplace(item.icon, path);
            if (!fresh) {
                throw ContentError(file, path + ".icon",
                                   "\"" + item.icon + "\" is already the icon of " + owner->second +
                                       ": every item needs an icon of its own");
            }
            // The lookup must succeed before the kind is read, as a null look has none.
            const Art::ItemLook* look = Art::FindItemLook(item.contentToLoad);
            if (look == nullptr) {
                throw ContentError(file, path + ".contentToLoad",
                                   "\"" + item.contentToLoad + "\" names no item model the game can build");
            }
            if (!Shows(info.unlockableContentInstantiationType, look->kind)) {
                throw ContentError(file, path + ".contentToLoad",
                                   "\"" + item.contentToLoad + "\" is " + KindName(look->kind) +
                                       ", which a " + TypeName(info.unlockableContentInstantiationType) +
                                       " category cannot show");
            }
        }
    }
}

}  // namespace Zorvan::Content
