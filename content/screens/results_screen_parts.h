// Pieces shared by the end-of-level screens' layouts.
#pragma once

#include "engine/anim/animator.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "screens/results/result_routes.h"

namespace Zorvan::Content {

// An animator on `node` with the "Show" and "Hide" triggers: the node pops in (alpha 0
// to 1, scale 0.7 to 1 with a small overshoot) and fades out again.
engine::Animator& AddShowHideAnimator(engine::RectTransform& node);

// Where the end-of-level screens lead in the main scene: home behind the screen fade,
// and a revive through the HUD. The chest room and the bonus cards are added by their
// own layouts when the scene has them.
Scene::MainScene::UI::ResultRoutes MainSceneResultRoutes();

}  // namespace Zorvan::Content
