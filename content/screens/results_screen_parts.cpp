/*
 * Builds a small animation graph that pops a node in and fades it out, and fills the table of
 * functions through which the end-of-level screens leave for other places. The graph has two
 * resting poses and two moving clips: a trigger starts a moving clip, and its end leads to the
 * matching resting pose. The routes receive the UI manager with each call, so the table can be
 * made before any manager exists.
 */
#include "content/screens/results_screen_parts.h"

#include <memory>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"
#include "screens/hud/game_panel.h"
#include "screens/menu/main_panel.h"
#include "ui/ui_manager.h"

namespace Zorvan::Content {

engine::Animator& AddShowHideAnimator(engine::RectTransform& node) {
    engine::Object& object = node.object();
    // An existing CanvasGroup is reused, so the alpha binding below drives the group the node
    // already has instead of adding a second one.
    auto& group = object.GetComponent<engine::CanvasGroup>() != nullptr
                      ? *object.GetComponent<engine::CanvasGroup>()
                      : object.AddComponent<engine::CanvasGroup>();
    auto hidden = std::make_shared<engine::AnimationClip>("Hidden", 0.f);
    hidden->AddTrack("alpha", {{0.f, 0.f}});
    auto show = std::make_shared<engine::AnimationClip>("Show", 0.35f);
    show->AddTrack("alpha", {{0.f, 0.f}, {0.2f, 1.f}});
    // The scale passes its target, 1.06 at 0.25 s, and settles at 1 by 0.35 s. The alpha is
    // already full at 0.2 s, so the overshoot is seen at full opacity.
    show->AddTrack("scale", {{0.f, 0.7f}, {0.25f, 1.06f}, {0.35f, 1.f}});
    auto shown = std::make_shared<engine::AnimationClip>("Shown", 0.f);
    shown->AddTrack("alpha", {{0.f, 1.f}});
    shown->AddTrack("scale", {{0.f, 1.f}});
    auto hide = std::make_shared<engine::AnimationClip>("Hide", 0.25f);
    hide->AddTrack("alpha", {{0.f, 1.f}, {0.25f, 0.f}});
    hide->AddTrack("scale", {{0.f, 1.f}, {0.25f, 0.9f}});

    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState("Hidden", hidden);
    animator.AddState("Show", show);
    animator.AddState("Shown", shown);
    animator.AddState("Hide", hide);
    // Starting from any state lets Show interrupt a running Hide, and the other way round.
    animator.AddTriggerTransition(std::string(engine::Animator::kAnyState), "Show", "Show");
    animator.AddExitTransition("Show", "Shown");
    animator.AddTriggerTransition(std::string(engine::Animator::kAnyState), "Hide", "Hide");
    animator.AddExitTransition("Hide", "Hidden");
    engine::Transform* transform = &object.transform();
    animator.Bind("alpha", [g = &group](float a) { g->SetAlpha(a); });
    animator.Bind("scale", [transform](float s) { transform->SetLocalScale(engine::Vec3(s, s, 1.f)); });
    return animator;
}

Scene::MainScene::UI::ResultRoutes MainSceneResultRoutes() {
    using Scene::MainScene::UI::GamePanel;
    using Scene::MainScene::UI::MainPanel;
    Scene::MainScene::UI::ResultRoutes routes;
    // The covered callback is handed on to the manager's fade, not called here.
    routes.openHomeWithFade = [](UI::AUIManager& ui, std::function<void()> covered) {
        ui.OpenPanelWithFade<MainPanel>(std::move(covered), 0.f, false, true);
    };
    routes.revive = [](UI::AUIManager& ui) { ui.GetPanel<GamePanel>().Revive(); };
    return routes;
}

}  // namespace Zorvan::Content
