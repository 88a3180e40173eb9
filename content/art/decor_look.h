// The looks of the decor: round trees, pines, bushes, rocks, houses, traffic cones and
// road signs, each a single mesh in the shared lit material standing on y = 0.
//
// `seed` picks one of a few variants (shape and shade), so a row of trees does not look
// copied; the same seed always gives the same tree. AddDecorLook takes the level files'
// model names ("tree", "pine", "bush", "rock", "house", "randomTree", "cone").
//
//   AddDecorLook(object, "randomTree", index);
//   AddSignLook(post, "arrowLeft");
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

engine::MeshRenderer& AddTreeLook(engine::Object& tree, std::uint32_t seed = 0);
engine::MeshRenderer& AddPineLook(engine::Object& pine, std::uint32_t seed = 0);
engine::MeshRenderer& AddBushLook(engine::Object& bush, std::uint32_t seed = 0);
engine::MeshRenderer& AddRockLook(engine::Object& rock, std::uint32_t seed = 0);
engine::MeshRenderer& AddHouseLook(engine::Object& house, std::uint32_t seed = 0);
engine::MeshRenderer& AddConeLook(engine::Object& cone);
// A yellow sign on a post, facing -Z (towards a car coming along +Z); icons: "arrowLeft",
// "arrowRight", "warning", "jump", "police". An unknown icon leaves the panel blank.
engine::MeshRenderer& AddSignLook(engine::Object& sign, std::string_view icon);

// By model name; "randomTree" picks a tree, pine or bush from the seed. Returns null for
// an unknown name.
engine::MeshRenderer* AddDecorLook(engine::Object& object, std::string_view model, std::uint32_t seed = 0);

}  // namespace Zorvan::Content::Art
