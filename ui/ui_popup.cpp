/*
 * Takes a popup from opening to closing, and announces both from the enable and disable hooks, not
 * from the routines. ShowPopup and Close replace the running routine; the hide ends by
 * deactivating the object, which leads to OnDisable and its notifications. Both base routines
 * block clicks at their start, and OnShowFinished lifts the block.
 */
#include "ui/ui_popup.h"

#include "app/application_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "ui/ui_manager.h"

namespace Zorvan::UI {

void AUIPopup::SetUIManager(AUIManager* manager) {
    m_uiManager = manager;
}

const GameSettings& AUIPopup::gameConfig() const {
    return ApplicationManager::config().game;
}
const GameAssets& AUIPopup::gameAssets() const {
    return ApplicationManager::assets();
}
GameDatas& AUIPopup::gameData() const {
    return ApplicationManager::datas();
}

bool AUIPopup::CanClick() const {
    const engine::Object* blocker = m_blockClickGO.get();
    return blocker == nullptr || !blocker->activeSelf();
}

void AUIPopup::SetCanClick(bool canClick) {
    if (engine::Object* blocker = m_blockClickGO.get()) {
        blocker->SetActive(!canClick);
    }
}

void AUIPopup::OnCreate() {
    m_hideDurationWFS = m_hideDuration;
    m_showDurationWFS = m_showDuration;
    ResetToHiddenValue();
}

void AUIPopup::OnEnable() {
    // The show routine is started by whoever opens the popup (the UI manager, also when
    // it releases one from its queue), once and with the delay asked for.
    onPopupOpened.Invoke(*this);
}

void AUIPopup::OnDisable() {
    // Either the component alone or its whole object may be going away, so both are checked before
    // listeners receive a reference.
    if (destroying() || object().destroying()) {
        return;
    }
    onPopupClosed.Invoke(*this);
    // Runs after the static event, so these callbacks come once its listeners have been told.
    // Clearing keeps them from running again when the same popup is reused.
    onClosed.InvokeAndClear();
}

void AUIPopup::StopShowAndHide() {
    if (m_showCoroutine) {
        StopRoutine(m_showCoroutine);
        m_showCoroutine = {};
    }
    if (m_hideCoroutine) {
        StopRoutine(m_hideCoroutine);
        m_hideCoroutine = {};
    }
}

void AUIPopup::ShowPopup(float delay, bool instant) {
    StopShowAndHide();
    m_showCoroutine = StartRoutine(ShowPopupCR(delay, instant));
}

void AUIPopup::Close(float delay, bool instant) {
    StopShowAndHide();
    m_hideCoroutine = StartRoutine(HidePopupCR(delay, instant));
}

bool AUIPopup::isShowing() const {
    // A finished routine leaves its handle set, hence the second test.
    return m_showCoroutine && world().routines().IsRunning(m_showCoroutine);
}

bool AUIPopup::isHiding() const {
    return m_hideCoroutine && world().routines().IsRunning(m_hideCoroutine);
}

engine::Routine AUIPopup::ShowPopupCR(float delay, bool instant) {
    SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    // Instant skips this wait but not the delay before it.
    if (!instant) {
        co_await engine::Wait(m_showDurationWFS);
    }
    OnShowFinished();
}

void AUIPopup::OnShowFinished() {
    SetCanClick(true);
}

// The base ignores instant: Close(0.2, true) with a hide duration of 0.4 still deactivates the
// popup at about 0.6. Overrides do receive the flag.
engine::Routine AUIPopup::HidePopupCR(float delay, bool /*instant*/) {
    SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    co_await engine::Wait(m_hideDurationWFS);
    OnHideFinished();
}

void AUIPopup::OnHideFinished() {
    object().SetActive(false);
}

}  // namespace Zorvan::UI
