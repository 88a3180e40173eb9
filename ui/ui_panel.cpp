/*
 * Runs a panel's show and hide as coroutines that exclude each other, and keeps containers, click
 * blocker and active state in step with them. ShowPanel and HidePanel stop whatever is running,
 * start the matching routine and keep its handle. Each routine sits out its delay, switches the
 * containers, waits where needed and hands over to its finish hook.
 */
#include "ui/ui_panel.h"

#include "app/application_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/ui_manager.h"

namespace Zorvan::UI {

void AUIPanel::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}

const GameSettings& AUIPanel::gameConfig() const {
    return ApplicationManager::config().game;
}
const GameAssets& AUIPanel::gameAssets() const {
    return ApplicationManager::assets();
}
GameDatas& AUIPanel::gameData() const {
    return ApplicationManager::datas();
}
const ApplicationConfig& AUIPanel::appConfig() const {
    return ApplicationManager::config().application;
}

bool AUIPanel::CanClick() const {
    const engine::Object* blocker = m_blockClickGO.get();
    return blocker == nullptr || !blocker->activeSelf();
}

void AUIPanel::SetCanClick(bool canClick) {
    if (engine::Object* blocker = m_blockClickGO.get()) {
        blocker->SetActive(!canClick);
    }
}

void AUIPanel::OnCreate() {
    // The base routines wait on these copies, so changing either duration after creation has no
    // effect on them.
    m_hideDurationWFS = m_hideDuration;
    m_showDurationWFS = m_showDuration;
    ResetToHiddenValue();
}

// A stopped routine never reaches its finish hook, so a cancelled hide leaves the blocker on until
// the next show finishes.
void AUIPanel::StopShowAndHide() {
    if (m_showCoroutine) {
        StopRoutine(m_showCoroutine);
        m_showCoroutine = {};
    }
    if (m_hideCoroutine) {
        StopRoutine(m_hideCoroutine);
        m_hideCoroutine = {};
    }
}

void AUIPanel::ShowPanel(float delay, bool instant) {
    StopShowAndHide();
    m_showCoroutine = StartRoutine(ShowPanelCR(delay, instant));
}

void AUIPanel::HidePanel(float delay, bool instant) {
    StopShowAndHide();
    m_hideCoroutine = StartRoutine(HidePanelCR(delay, instant));
}

bool AUIPanel::isShowing() const {
    // The handle stays set after a routine ends by itself, so the scheduler has to be asked as
    // well.
    return m_showCoroutine && world().routines().IsRunning(m_showCoroutine);
}

bool AUIPanel::isHiding() const {
    return m_hideCoroutine && world().routines().IsRunning(m_hideCoroutine);
}

void AUIPanel::Close(float delay, bool instant) {
    HidePanel(delay, instant);
}

void AUIPanel::ResetToHiddenValue() {
    SetContainerVisible(false, true);
}

void AUIPanel::SetContainerVisible(bool visible, bool instant) {
    for (const engine::Ref<MoveAndFadeRectTransform>& container : m_containerMoveArray) {
        // Inactive containers keep the state they have.
        if (container->object().activeSelf()) {
            container->SetVisible(visible, instant);
        }
    }
}

engine::Routine AUIPanel::ShowPanelCR(float delay, bool instant) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    SetContainerVisible(true, instant);
    // With a delay of 0.5 and a duration of 0.4 the show finishes at about 0.9, or at 0.5 when
    // instant.
    if (!instant) {
        co_await engine::Wait(m_showDurationWFS);
    }
    OnShowFinished();
}

void AUIPanel::OnShowFinished() {
    SetCanClick(true);
}

engine::Routine AUIPanel::HidePanelCR(float delay, bool instant) {
    // Blocked before the delay, so no click gets through while the panel is still waiting to
    // leave.
    SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    SetContainerVisible(false, instant);
    // The wait also holds an instant hide, so the panel leaves the screen at the same
    // moment whatever the containers did.
    co_await engine::Wait(m_hideDurationWFS);
    OnHideFinished();
}

void AUIPanel::OnHideFinished() {
    // Deactivating comes first, so a callback that reactivates the panel is not undone here.
    object().SetActive(false);
    OnCloseAnimationFinishedAction.Invoke();
}

}  // namespace Zorvan::UI
