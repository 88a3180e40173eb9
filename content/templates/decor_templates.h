// Scenery beside the road: trees, bushes, rocks, houses and road signs. Decor has no
// colliders: it stands off the road and the car never reaches it. Each model's origin is
// on the ground.
//
// "randomTree" is a placeholder with a RandomMeshSwapper that becomes one of the tree
// templates (TreeTemplates()) when the level is built, drawn from the world's seeded
// random generator.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template.h"

namespace Zorvan::Content {

// `model` is one of kDecorModels (model_names.h).
void BuildDecor(engine::Object& root, std::string_view model);
// `icon` is one of kSignIcons. The sign stands on the ground facing the oncoming car.
void BuildSign(engine::Object& root, std::string_view icon);

// The templates a random tree chooses from: "Tree", "Pine" and "Bush".
const std::vector<engine::TemplateRef>& TreeTemplates();

}  // namespace Zorvan::Content
