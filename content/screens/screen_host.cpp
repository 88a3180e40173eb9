/*
 * Builds the main scene's UI tree under one canvas and returns the manager that lists its screens.
 * BuildScreenHost creates the manager and the input objects first, wraps them in a ScreenHost with
 * four stacked layers, and then runs each registered builder on that host. A builder such as the
 * money bar's puts its content in a layer and calls Register, which adds the panel or popup to the
 * manager's lists. The busy overlay and the two black fades are created last, because later
 * siblings lie on top of earlier ones.
 */
#include "content/screens/screen_host.h"

#include "content/templates/car_effects.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "game/fx/fx_manager.h"
#include "game/fx/launch_game_fade.h"
#include "game/fx/screen_shake_helper.h"
#include "game/input/touch_manager.h"
#include "screens/hud/hud_parts.h"
#include "ui/kit/screen_kit.h"
#include "ui/processing_popup.h"
#include "ui/ui_sounds.h"

namespace Zorvan::Content {

namespace {

engine::RectTransform& Layer(engine::RectTransform& root, std::string name) {
    engine::RectTransform& layer = engine::CreateUiObject(root, std::move(name));
    layer.StretchToParent();
    return layer;
}

// "Please wait..." over everything, with a turning indicator; shown by the manager.
UI::ProcessingPopup& BuildBusyOverlay(engine::RectTransform& parent) {
    const engine::UiStyle& style = UI::Kit::Style(parent);
    engine::UiImage& dim = engine::CreateImage(parent, "ProcessingPopup", "", style.palette.overlayDim);
    dim.rectTransform().StretchToParent();
    auto& busy = dim.object().AddComponent<UI::ProcessingPopup>();
    engine::RectTransform& spinner = engine::CreateUiObject(dim.rectTransform(), "Indicator");
    spinner.Place({0.5f, 0.5f}, {0.f, 80.f}, {160.f, 160.f});
    spinner.object().AddComponent<OrbitAnimator>().m_period = 1.2f;
    UI::Kit::MakeIcon(spinner, "Icon", "refresh", style.palette.textLight).rectTransform().StretchToParent();
    busy.m_processIndicator = &spinner.object();
    engine::Text& message = UI::Kit::MakeLabel(dim.rectTransform(), "Message", "Please wait...",
                                               style.type.subtitle, style.palette.textLight);
    message.rectTransform().Place({0.5f, 0.5f}, {0.f, -80.f}, {900.f, 90.f});
    busy.m_message = &message;
    // The indicator and message are children of the dim image, so this one call hides them all;
    // the ProcessingPopup component sits on the same object.
    dim.object().SetActive(false);
    return busy;
}

}  // namespace

// The layers stack in creation order, Panels lowest and Overlays highest. C++ initialises members
// in the order the class declares them, not the order written here, so the declarations must keep
// this order too.
ScreenHost::ScreenHost(engine::RectTransform& root, Scene::MainScene::UI::MainSceneUIManager& ui,
                       InputControllers::InputManager& input)
    : root_(root),
      panels_(Layer(root, "Panels")),
      topCanvases_(Layer(root, "TopCanvases")),
      popups_(Layer(root, "Popups")),
      overlays_(Layer(root, "Overlays")),
      ui_(ui),
      input_(input) {}

namespace {

void BlockerOnTop(engine::Object* blocker) {
    if (blocker != nullptr && blocker->parent() != nullptr) {
        // The last of n children has index n - 1, so with 4 children the blocker goes to 3, above
        // its siblings. A null blocker, or one without a parent, is left alone.
        blocker->SetSiblingIndex(static_cast<int>(blocker->parent()->childCount()) - 1);
    }
}

}  // namespace

// Call this once the panel's content is complete: the blocker is moved to the end only now, and a
// sibling added later would come after it. Each call appends an entry, so register a panel once.
void ScreenHost::Register(UI::AUIPanel& panel) {
    BlockerOnTop(panel.m_blockClickGO.get());
    ui_.m_panels.emplace_back(&panel);
}

void ScreenHost::Register(UI::AUIPopup& popup) {
    BlockerOnTop(popup.m_blockClickGO.get());
    ui_.m_popups.emplace_back(&popup);
}

Scene::MainScene::UI::MainSceneUIManager& BuildScreenHost(engine::World& world,
                                                          engine::Object* cameraObject) {
    Scene::MainScene::UI::MainSceneUIManager* manager = nullptr;
    // The callback sets the local manager by reference, so it has to run during Instantiate,
    // before the return below dereferences the pointer.
    engine::Template ui{
        "UI", [&](engine::Object& object) {
            engine::RectTransform& root = engine::RequireRectTransform(object);
            object.AddComponent<engine::Canvas>();
            object.AddComponent<engine::CanvasScaler>().matchByAspect = true;
            manager = &object.AddComponent<Scene::MainScene::UI::MainSceneUIManager>();
            // Single instances each on their own object: a duplicate destroys
            // only its own.
            auto& input = engine::CreateUiObject(root, "InputManager")
                              .object()
                              .AddComponent<InputControllers::InputManager>();
            engine::CreateUiObject(root, "TouchManager")
                .object()
                .AddComponent<InputControllers::TouchManager>();
            engine::CreateUiObject(root, "UISounds").object().AddComponent<UI::UISounds>();

            // This host is local to the callback, so a builder must not keep a reference to it.
            ScreenHost host(root, *manager, input);
            for (const ScreenBuilder& build : RegisteredScreens()) {
                build(host);
            }
            manager->m_processingPopup = &BuildBusyOverlay(host.overlays());

            // The fade curtain covers everything, the busy overlay too.
            engine::UiImage& curtain =
                engine::CreateImage(host.overlays(), "FadeCurtain", "", engine::Color::Black());
            curtain.rectTransform().StretchToParent();
            curtain.object().SetActive(false);
            auto& fx = host.overlays().object().AddComponent<FXManager>();
            fx.m_fadeImg = &curtain;
            fx.m_confettiPSPrefab = ConfettiBurstTemplate();
            // Start-up shows nothing until the first level is in place.
            engine::UiImage& launch =
                engine::CreateImage(host.overlays(), "LaunchFade", "", engine::Color::Black());
            launch.rectTransform().StretchToParent();
            launch.raycastTarget = false;  // it hides the start, it never blocks a press
            // Unlike the curtain, this image is not deactivated here, so it can cover the screen
            // from the start.
            launch.object().AddComponent<LaunchGameFade>().m_img = &launch;
            // Without a camera object the shake helper is simply not set.
            if (cameraObject != nullptr) {
                fx.m_screenShakeHelper = cameraObject->GetComponent<Helpers::ScreenShakeHelper>();
            }
        }};
    world.Instantiate(ui);
    return *manager;
}

}  // namespace Zorvan::Content
