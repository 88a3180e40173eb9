// AUIPanel: the base of every full-screen panel the UI manager opens and closes.
//
//   class ShopPanel : public AUIPanel {
//       void OnCreate() override { AUIPanel::OnCreate(); ... }            // built once
//       engine::Routine ShowPanelCR(float delay, bool instant) override;  // each time shown
//   };
//
// A panel is inactive (hidden), showing, shown or hiding. The manager activates its
// object and calls ShowPanel; the panel deactivates itself at the end of its hide
// routine and then runs OnCloseAnimationFinishedAction. A show or hide request always
// stops the running routine first, so the last request wins (a hide cancelled by a show
// never deactivates the panel). The click blocker (m_blockClickGO, a full-screen object
// that swallows touches) is on while the panel hides and until a show has finished.
// Fields the template sets: m_containerMoveArray, m_blockClickGO, optionally the two
// durations. Subclasses that replace a routine end it the same way: the hide routine
// with OnHideFinished(), the show routine with OnShowFinished() (or by setting CanClick).
#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/move_and_fade_rect_transform.h"

namespace Zorvan {
class GameConfig;
class GameAssets;
class GameDatas;
struct GameSettings;
struct ApplicationConfig;
}  // namespace Zorvan

namespace Zorvan::UI {

class AUIManager;

class AUIPanel : public engine::Component {
  public:
    // Run at the end of every hide routine (not cleared by the panel).
    engine::Action OnCloseAnimationFinishedAction;
    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    std::vector<engine::Ref<MoveAndFadeRectTransform>> m_containerMoveArray;
    engine::Ref<engine::Object> m_blockClickGO;

    AUIManager* UIManager() const { return m_uiManager.get(); }
    void SetUIManager(AUIManager* manager);

    // Read from the application object each time.
    const GameSettings& gameConfig() const;
    const GameAssets& gameAssets() const;
    GameDatas& gameData() const;
    const ApplicationConfig& appConfig() const;

    // True while the click blocker is off. Without a blocker clicks are always allowed.
    bool CanClick() const;
    void SetCanClick(bool canClick);

    void ShowPanel(float delay, bool instant);
    void HidePanel(float delay, bool instant);
    bool isShowing() const;
    bool isHiding() const;

    // Builds the prepared waits and snaps every active container to hidden.
    void OnCreate() override;
    void OnDestroy() override {}
    void OnDisable() override {}

    // The class the manager registers this panel under.
    virtual std::type_index GetType() const { return typeid(*this); }
    // Whether the back key walks the history from this panel (true in the base).
    virtual bool OnBackAction() { return true; }
    virtual void ResetToHiddenValue();
    virtual void SetContainerVisible(bool visible, bool instant);
    virtual void Close(float delay = 0.f, bool instant = false);
    virtual engine::Routine ShowPanelCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual engine::Routine HidePanelCR(float delay, bool instant);
    virtual void OnHideFinished();

  protected:
    void StopShowAndHide();

    engine::RoutineHandle m_showCoroutine;
    engine::RoutineHandle m_hideCoroutine;
    // The durations as they were at creation.
    float m_hideDurationWFS = 0.4f;
    float m_showDurationWFS = 0.4f;

  private:
    engine::Ref<AUIManager> m_uiManager;
};

}  // namespace Zorvan::UI
