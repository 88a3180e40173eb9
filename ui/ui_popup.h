// AUIPopup: the base of every popup the UI manager opens, queues and closes.
//
//   class RatingPopup : public AClosablePopup { ... };
//   manager.OpenPopup<RatingPopup>();
//
// A popup raises the static onPopupOpened when its object becomes enabled and
// onPopupClosed when it becomes disabled (then runs and clears its one-shot onClosed);
// the UI manager keeps its active popup and its queue from these two notifications, so
// a subclass that overrides OnEnable or OnDisable calls the base hook. Enabling does
// not start the show routine: the manager calls ShowPopup once with the delay it was
// asked for, also for a popup released from its queue. Destroying a
// popup (a scene being unloaded) raises neither. Show and hide are one routine each,
// and a new request stops the running one. The base show and hide only wait their
// durations with clicks blocked: popups that animate replace ShowPopupCR and
// HidePopupCR and end them with OnShowFinished() and OnHideFinished(). Fields the
// template sets: optionally m_blockClickGO and the two durations.
#pragma once

#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Zorvan {
class GameAssets;
class GameDatas;
struct GameSettings;
}  // namespace Zorvan

namespace Zorvan::UI {

class AUIManager;

class AUIPopup : public engine::Component {
  public:
    static inline engine::Event<AUIPopup&> onPopupOpened;
    static inline engine::Event<AUIPopup&> onPopupClosed;

    // One-shot: run and cleared when the popup becomes disabled.
    engine::Action onClosed;
    float m_showDuration = 0.4f;
    float m_hideDuration = 0.4f;
    engine::Ref<engine::Object> m_blockClickGO;

    AUIManager* UIManager() const { return m_uiManager.get(); }
    void SetUIManager(AUIManager* manager);

    const GameSettings& gameConfig() const;
    const GameAssets& gameAssets() const;
    GameDatas& gameData() const;

    // Without a click blocker clicks are always allowed and setting does nothing.
    bool CanClick() const;
    void SetCanClick(bool canClick);

    void ShowPopup(float delay, bool instant);
    void Close(float delay = 0.f, bool instant = false);
    bool isShowing() const;
    bool isHiding() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether the back key may close it (false in the base).
    virtual bool IsClosable() { return false; }
    virtual void ResetToHiddenValue() {}
    virtual engine::Routine ShowPopupCR(float delay, bool instant);
    virtual void OnShowFinished();
    virtual engine::Routine HidePopupCR(float delay, bool instant);
    virtual void OnHideFinished();

  protected:
    void StopShowAndHide();

    engine::RoutineHandle m_showCoroutine;
    engine::RoutineHandle m_hideCoroutine;
    float m_hideDurationWFS = 0.4f;
    float m_showDurationWFS = 0.4f;

  private:
    engine::Ref<AUIManager> m_uiManager;
};

}  // namespace Zorvan::UI
