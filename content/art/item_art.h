// The catalog's items as art: one template per item look (what the shop instantiates to
// preview an item) and one icon per item, painted from the item's model into the UI's
// sprite atlas under the item's `icon` name.
//
//   InstallItemArt(world, assets);   // once, before the scenes are built
//   image.SetSprite(canvas.sprite(item.icon));
#pragma once

#include "app/config/game_assets.h"
#include "engine/canvas/sprite_atlas.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace Zorvan::Content::Art {

// The pixel size of an item icon (square).
inline constexpr int kItemIconSize = 96;

// Registers a template under each look's name: the painted showroom car of a paint job,
// a wheel of a wheel set, the accessory, or a short show of an effect that ends by itself.
void RegisterItemTemplates(engine::TemplateLibrary& library);

// Paints the icon of every item whose model is a known look and whose icon the atlas does
// not hold yet.
void PaintItemIcons(engine::SpriteAtlas& atlas, const GameAssets& assets);

// Both of the above for `world`: the templates now, the icons as lazy sprites of the
// world's canvas system (painted when first shown, or in spare frames).
void InstallItemArt(engine::World& world, const GameAssets& assets);

}  // namespace Zorvan::Content::Art
