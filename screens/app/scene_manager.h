// ASceneManager: one per scene, it ties the scene to the application object and to the
// scene's UI manager, and announces when the scene is ready.
//
//   auto& manager = sceneRoot.AddComponent<MainSceneManager>();
//   manager.m_UIManager = &uiManager;          // set while the scene is built
//
// At creation a scene manager that finds no application object (a scene started on its
// own) loads the first scene of the build instead, so the game always starts from it;
// otherwise it registers with the application object and hands itself to its UI manager.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/ui_manager.h"

namespace Zorvan {

class ASceneManager : public engine::Component {
  public:
    // The scenes of the build; the value's name is the scene's name for loading.
    enum class Scene : std::int32_t { InitScene = 0, MainScene = 1 };

    static inline engine::Event<> onSceneReady;

    engine::Ref<UI::AUIManager> m_UIManager;

    virtual UI::AUIManager* UI() const { return m_UIManager.get(); }
    // True once the creation hook found no application object and asked for the first scene.
    bool restartsGame() const { return m_restartsGame; }

    void OnCreate() override;
    void OnStart() override {}
    // Unregisters from the application object, which would otherwise keep a dangling
    // manager until the next scene's arrives.
    void OnDestroy() override;
    virtual void OnQuit() {}

  protected:
    void SetSceneReady() { onSceneReady.Invoke(); }

  private:
    bool m_restartsGame = false;
};

namespace Scene {
using ASceneManager = Zorvan::ASceneManager;
}  // namespace Scene

}  // namespace Zorvan
