#include "ui/ui_manager.h"

#include "engine/canvas/input_field.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/fx/fx_manager.h"
#include "ui/type_name.h"

namespace Zorvan::UI {

namespace {

template <class Registry, class Screen>
void Register(Registry& registry, std::type_index type, Screen& screen, const std::string& manager,
              const char* kind) {
    // emplace leaves an existing entry untouched and reports false, so a second screen of the same
    // class stops the set-up instead of silently replacing the first.
    if (!registry.emplace(type, engine::Ref<Screen>(&screen)).second) {
        throw UIManagerError(manager + " - The " + kind + " class [" + ShortTypeName(type) +
                             "] is registered twice.");
    }
}

}  // namespace

std::string AUIManager::ManagerName() const {
    return ShortTypeName(typeid(*this));
}

// ---- set-up ------------------------------------------------------------------------

void AUIManager::OnCreate() {
    SetupPanels();
    SetupPopups();
    SetupTopCanvases();
    m_canvas = GetComponent<engine::Canvas>();
}

void AUIManager::SetupPanels() {
    m_panelRegistry.clear();
    m_previousPanels.Clear();
    for (const engine::Ref<AUIPanel>& entry : m_panels) {
        AUIPanel* panel = entry.get();
        if (panel == nullptr) {
            continue;
        }
        Register(m_panelRegistry, panel->GetType(), *panel, ManagerName(), "panel");
        panel->SetUIManager(this);
        panel->object().SetActive(false);
    }
}

void AUIManager::SetupPopups() {
    m_popupRegistry.clear();
    for (const engine::Ref<AUIPopup>& entry : m_popups) {
        AUIPopup* popup = entry.get();
        if (popup == nullptr) {
            continue;
        }
        // The key is the run-time class, the same one OpenPopup(AUIPopup&) derives from its
        // argument, so both ways of asking find the same entry.
        Register(m_popupRegistry, std::type_index(typeid(*popup)), *popup, ManagerName(), "popup");
        popup->SetUIManager(this);
        popup->object().SetActive(false);
    }
    // Subscribed only now: the popups hidden above are not this manager's business yet.
    m_popupOpened = AUIPopup::onPopupOpened.Subscribe([this](AUIPopup& p) { SetActivePopup(p); });
    // Both events belong to the AUIPopup class, not to one popup, so they also report popups of
    // other managers; SetActivePopup filters those out.
    m_popupClosed = AUIPopup::onPopupClosed.Subscribe([this](AUIPopup& p) { OnPopupClosed(p); });
}

void AUIManager::SetupTopCanvases() {
    m_topCanvasRegistry.clear();
    for (const engine::Ref<AUITopCanvas>& entry : m_topCanvases) {
        AUITopCanvas* top = entry.get();
        if (top == nullptr) {
            continue;
        }
        Register(m_topCanvasRegistry, top->GetType(), *top, ManagerName(), "topCanvas");
        // Unlike panels and popups, an overlay keeps its active state here; showing and hiding it
        // later goes through SetVisible alone.
        top->SetUIManager(this);
    }
}

void AUIManager::OnDestroy() {
    // The handlers capture a bare this, and the class-wide events can outlive the manager, so both
    // subscriptions end here.
    m_popupOpened.Reset();
    m_popupClosed.Reset();
}

// ---- look-ups ----------------------------------------------------------------------

AUIPanel& AUIManager::Panel(std::type_index type) const {
    auto it = m_panelRegistry.find(type);
    // An entry whose reference is empty counts as missing, so the callers can use the returned
    // panel without a null test.
    if (it == m_panelRegistry.end() || !it->second) {
        throw UIManagerError(ManagerName() + " - Do not have panel [" + ShortTypeName(type) + "].");
    }
    return *it->second;
}

AUIPopup& AUIManager::Popup(std::type_index type) const {
    auto it = m_popupRegistry.find(type);
    if (it == m_popupRegistry.end() || !it->second) {
        throw UIManagerError(ManagerName() + " - Do not have popup [" + ShortTypeName(type) + "].");
    }
    return *it->second;
}

AUITopCanvas& AUIManager::TopCanvas(std::type_index type) const {
    auto it = m_topCanvasRegistry.find(type);
    if (it == m_topCanvasRegistry.end() || !it->second) {
        throw UIManagerError(ManagerName() + " - Do not have topCanvas [" + ShortTypeName(type) + "].");
    }
    return *it->second;
}

// ---- panels ------------------------------------------------------------------------

AUIPanel& AUIManager::OpenPanel(std::type_index type, float showDelay, bool showInstant, bool pushHistory,
                                bool additive, bool closePreviousInstant, bool closeAndOpenSimultaneous) {
    // Looked up first: an unregistered class throws before the request number, the history or the
    // current panel has changed.
    AUIPanel& panel = Panel(type);
    // Each opening takes a new number, immediate ones included. If a deferred opening holds 5 and
    // another panel is then asked for, the counter is 6 and the handler holding 5 gives up.
    const std::uint64_t request = ++m_panelRequest;
    if (AUIPanel* current = m_currentPanel.get()) {
        // A panel that is not on screen runs no hide routine, so nothing could release a
        // deferred opening: the new panel then opens at once.
        const bool currentShown = current->isActiveAndEnabled();
        // currentShown is read before this Close, so the test for deferring sees the panel as it
        // was before it was told to leave.
        if (!additive && pushHistory) {
            current->Close(0.f, closePreviousInstant);
        }
        if (pushHistory) {
            // An additive opening is recorded too: the panel beneath stays on screen, but back
            // still needs the entry to make it current again.
            m_previousPanels.Push(current->GetType());
        }
        if (!closePreviousInstant && !closeAndOpenSimultaneous && currentShown) {
            // Deferred: the new panel waits for the end of the old one's hide routine.
            current->OnCloseAnimationFinishedAction +=
                [self = engine::Ref<AUIManager>(this), next = engine::Ref<AUIPanel>(&panel), showDelay,
                 showInstant, request] {
                    // A later change of panel (another opening, back) supersedes this one:
                    // it must not open over whatever is current by then.
                    if (!self || !next || self->m_panelRequest != request) {
                        return;
                    }
                    if (AUIPanel* leaving = self->m_currentPanel.get()) {
                        leaving->OnCloseAnimationFinishedAction = nullptr;
                    }
                    next->object().SetActive(true);
                    next->ShowPanel(showDelay, showInstant);
                    self->m_currentPanel = next;
                };
            // The caller gets the panel before its show has begun, and currentPanel() still gives
            // the old one until the handler above runs.
            return panel;
        }
    } else {
        m_rootPanel = &panel;
    }
    panel.object().SetActive(true);
    panel.ShowPanel(showDelay, showInstant);
    m_currentPanel = &panel;
    return panel;
}

AUIPanel& AUIManager::OpenPanelAllTime(std::type_index type) {
    AUIPanel& panel = Panel(type);
    panel.object().SetActive(true);
    return panel;
}

AUIPanel& AUIManager::OpenPanelWithFade(std::type_index type, std::function<void()> onFadeInComplete,
                                        float showDelay, bool showInstantAfterFade, bool pushHistory) {
    // Looked up now so that an unregistered class throws to the caller and not later, behind the
    // fade.
    AUIPanel& panel = Panel(type);
    auto swap = [self = engine::Ref<AUIManager>(this), type, onFadeInComplete = std::move(onFadeInComplete),
                 showInstantAfterFade, pushHistory] {
        if (!self) {
            return;
        }
        // The old panel closes instantly and the opening is never deferred, since the fade already
        // hides the change. The show delay is 0 here because showDelay has gone to FadeIn.
        self->OpenPanel(type, 0.f, showInstantAfterFade, pushHistory, false, true, true);
        if (onFadeInComplete) {
            // Runs after the opening and before FadeOut, so whatever it changes is still covered.
            onFadeInComplete();
        }
        if (FXManager* fx = FXManager::Instance()) {
            fx->FadeOut();
        }
    };
    FXManager* fx = FXManager::Instance();
    if (fx == nullptr) {
        // Without a fade service the change simply happens now.
        swap();
        return panel;
    }
    // Added before FadeIn is called, so the swap is in place however soon the fade ends.
    FXManager::onFadeInFinishedAction += std::move(swap);
    fx->FadeIn(showDelay);
    return panel;
}

void AUIManager::ClosePanel(std::type_index type) {
    AUIPanel& panel = Panel(type);
    // An empty history means there is nothing to go back to, so closing the current panel would
    // leave the scene without one.
    if (m_previousPanels.Count() == 0 && &panel == m_currentPanel.get()) {
        engine::Log::Warning(ManagerName() + " - You attempting to close manually the root panel");
        return;
    }
    if (panel.object().activeInHierarchy()) {
        panel.Close(0.f, false);
    }
    // Takes out the oldest entry of this class, if there is one. With the history Main, Shop and
    // Game current, closing Shop leaves Main, and back from Game goes there.
    m_previousPanels.Remove(type);
}

void AUIManager::SetCurrentPanelAsRoot() {
    // With the history empty, the next back on this panel calls OnLeaveRootPanel.
    m_previousPanels.Clear();
    m_rootPanel = m_currentPanel;
}

void AUIManager::ReOpenPreviousPanel() {
    // Going back is a change of panel too, so a deferred opening still waiting is cancelled.
    ++m_panelRequest;
    if (AUIPanel* current = m_currentPanel.get()) {
        // Must come before the Pop. With one entry left, popping first would empty the history,
        // and ClosePanel would take the current panel for the root and refuse to close it.
        ClosePanel(current->GetType());
    }
    const std::optional<std::type_index> previous = m_previousPanels.Pop();
    if (!previous) {
        return;
    }
    AUIPanel& panel = Panel(*previous);
    // A panel left on screen beneath (an additive opening) just becomes current again,
    // without a show. One that was closed (or is closing) would come back hidden behind
    // its click blocker, a screen nobody can see or press: that one shows again.
    const bool closed = !panel.object().activeSelf() || panel.isHiding();
    // closed is worked out before this activation, after which activeSelf() could no longer tell
    // that the panel had been off.
    if (!panel.object().activeSelf()) {
        panel.object().SetActive(true);
    }
    if (closed) {
        panel.ShowPanel(0.f, false);
    }
    m_currentPanel = &panel;
}

// ---- popups ------------------------------------------------------------------------

bool AUIManager::IsQueued(const AUIPopup& popup) const {
    for (const QueuedPopup& queued : m_succesivePopups) {
        if (queued.popup.get() == &popup) {
            return true;
        }
    }
    return false;
}

AUIPopup& AUIManager::OpenPopup(std::type_index type, float delay, bool instant) {
    AUIPopup& popup = Popup(type);
    AUIPopup* active = m_activePopup.get();
    if (active != nullptr && active != &popup && !IsQueued(popup)) {
        m_succesivePopups.push_back(QueuedPopup{engine::Ref<AUIPopup>(&popup), delay, instant});
        return popup;
    }
    // A popup that is already active is left alone: its show does not restart, and the new delay
    // and instant values are ignored.
    if (!popup.object().activeSelf()) {
        popup.object().SetActive(true);  // its enabling makes it the active popup
        popup.ShowPopup(delay, instant);
    }
    return popup;
}

void AUIManager::SetActivePopup(AUIPopup& popup) {
    if (popup.object().destroying()) {
        return;
    }
    bool ours = false;
    for (const engine::Ref<AUIPopup>& entry : m_popups) {
        ours = ours || entry.get() == &popup;
    }
    // Popups of other managers are ignored, and a repeated notice from the active popup must not
    // make it close itself below.
    if (!ours || m_activePopup.get() == &popup) {
        return;
    }
    if (AUIPopup* previous = m_activePopup.get();
        previous != nullptr && previous->object().activeInHierarchy()) {
        previous->Close(0.f, false);
    }
    m_activePopup = &popup;
}

void AUIManager::OnPopupClosed(AUIPopup& popup) {
    // A popup can close while the scene is being torn down; a manager on its way out must not
    // activate a panel or bring out another popup.
    if (destroying() || object().destroying()) {
        return;
    }
    // A popup displaced by SetActivePopup may finish closing after its successor has become
    // active; the successor then stays recorded.
    if (m_activePopup.get() == &popup) {
        m_activePopup.reset();
    }
    popup.object().SetActive(false);
    if (AUIPanel* current = m_currentPanel.get(); current != nullptr && !current->object().activeSelf()) {
        // Only reactivated, without ShowPanel, so the panel does not play its show again.
        current->object().SetActive(true);
    }
    // The next popup still alive comes out: one destroyed while it waited is skipped,
    // so it cannot hold up the others.
    while (!m_succesivePopups.empty()) {
        // A copy, because pop_front destroys the element while its popup, delay and instant are
        // still needed.
        const QueuedPopup next = m_succesivePopups.front();
        m_succesivePopups.pop_front();
        AUIPopup* p = next.popup.get();
        if (p == nullptr || p->destroying() || p->object().destroying()) {
            continue;
        }
        if (!p->object().activeSelf()) {
            // Its enabling makes it the active popup; its show runs once, as it was asked for.
            p->object().SetActive(true);
            p->ShowPopup(next.delay, next.instant);
        }
        // One popup comes out per closing. With A destroyed, B and C waiting, A is skipped, B is
        // shown and C stays queued until the next closing.
        break;
    }
}

void AUIManager::ClosePopup(std::type_index type, float delay, bool instant) {
    AUIPopup& popup = Popup(type);
    // Closing a popup that still waits in the queue cancels its turn.
    std::erase_if(m_succesivePopups, [&](const QueuedPopup& queued) { return queued.popup.get() == &popup; });
    if (popup.object().activeInHierarchy()) {
        popup.Close(delay, instant);
    }
    // Forgotten at once, without waiting for the hide to end, so a popup asked for meanwhile opens
    // directly instead of being queued.
    if (m_activePopup.get() == &popup) {
        m_activePopup.reset();
    }
}

void AUIManager::CloseActivePopup(bool forceClose) {
    AUIPopup* popup = m_activePopup.get();
    if (popup == nullptr) {
        return;
    }
    // forceClose overrides only the popup's own refusal; without it, a popup that is not closable
    // also stays the active one.
    if (!forceClose && !popup->IsClosable()) {
        return;
    }
    if (popup->object().activeInHierarchy()) {
        popup->Close(0.f, false);
    }
    m_activePopup.reset();
}

// ---- busy overlay and top canvases ---------------------------------------------------

void AUIManager::OpenProcessingPopup(const std::string& message) {
    // The scene must have set m_processingPopup before this call; Back() also copes with a manager
    // that has none.
    ProcessingPopup& busy = *m_processingPopup;
    busy.object().SetActive(true);
    busy.SetMessage(message);
}

void AUIManager::CloseProcessingPopup() {
    // Openings are not counted: after two of them, a single close hides the overlay.
    m_processingPopup->object().SetActive(false);
}

AUITopCanvas& AUIManager::ShowTopCanvas(std::type_index type) {
    AUITopCanvas& top = TopCanvas(type);
    top.SetVisible(true);
    return top;
}

void AUIManager::HideTopCanvas(std::type_index type) {
    TopCanvas(type).SetVisible(false);
}

// ---- back ----------------------------------------------------------------------------

void AUIManager::OnFrame() {
    // The test for text entry searches the world for input fields, so it comes second and runs
    // only on frames when back was pressed.
    if (world().Get<engine::Input>().backPressed() && !BackKeyTakenByTextEntry()) {
        Back(false);
    }
}

bool AUIManager::BackKeyTakenByTextEntry() const {
    for (const engine::InputField* field : world().FindObjectsOfType<engine::InputField>()) {
        if (field->TakesBackKeyThisFrame()) {
            return true;
        }
    }
    return false;
}

void AUIManager::Back(bool force) {
    if (const ProcessingPopup* busy = m_processingPopup.get();
        busy != nullptr && busy->object().activeSelf()) {
        CloseProcessingPopup();
        return;
    }
    if (m_activePopup) {
        // Not forced: a popup that is not closable, or that takes no clicks now (in the
        // middle of a choice), swallows the back key.
        if (force || m_activePopup->CanClick()) {
            CloseActivePopup(false);
        }
        return;
    }
    AUIPanel* current = m_currentPanel.get();
    if (current == nullptr) {
        return;
    }
    // The back key is a button like the others: while the panel takes no clicks (showing,
    // hiding, or finishing what a button started) it does nothing.
    if (!force && !current->CanClick()) {
        return;
    }
    if (!current->OnBackAction() && !force) {
        return;
    }
    if (m_previousPanels.Count() == 0) {
        OnLeaveRootPanel();
    } else {
        OnBackPreviousPanel();
    }
}

}  // namespace Zorvan::UI
