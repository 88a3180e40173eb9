// AUIManager: the one object per scene that opens and closes every panel, popup and
// top canvas of the scene, keeps the panel history walked by the back key and shows
// one popup at a time with a queue for the others.
//
//   auto& ui = canvasRoot.AddComponent<MainSceneUIManager>();
//   ui.m_panels = {&mainPanel, &gamePanel, &shopPanel};   // set when the scene is built
//   ui.m_popups = {&leavePopup};
//   ui.m_processingPopup = &busyOverlay;
//   ...
//   ui.OpenPanel<MainPanel>();                                  // the first becomes the root
//   ui.OpenPanel<ShopPanel>(0.f, false, true, /*additive=*/true);
//   ui.OpenPopup<RatingPopup>();                                // queued if one is showing
//   ui.OpenPanelWithFade<MainPanel>([] { ReloadLevel(); });     // behind the screen fade
//
// Screens are registered by their run-time class when the manager is created, which also
// deactivates every panel and popup; asking for a class that is not registered throws
// UIManagerError with the message "<manager> - Do not have panel [<class>]." (popup,
// topCanvas likewise). The history holds classes; an additive opening leaves the
// previous panel on screen and back returns to it without showing it again. A deferred
// opening (closePreviousInstant and closeAndOpenSimultaneous both false) shows the new
// panel only once the old one's hide routine has ended. Each frame the back key runs
// Back(): the busy overlay takes it first, then the active popup (one that is not
// closable swallows it), then the current panel and the history.
//
// Abstract: each scene derives its own manager and may override OnLeaveRootPanel (what
// back does on the root panel) and OnBackPreviousPanel. Fields the scene sets:
// m_panels, m_popups, m_topCanvases (empty entries are skipped) and m_processingPopup.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/processing_popup.h"
#include "ui/top_canvas.h"
#include "ui/ui_panel.h"
#include "ui/ui_popup.h"

namespace Zorvan::UI {

// A request for a panel, popup or top canvas class the manager has not registered, or a
// class registered twice.
class UIManagerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AUIManager : public engine::Component {
  public:
    // A stack over a growable list: the top is the end, the indexer and enumeration count
    // from the bottom, Remove takes the oldest occurrence.
    template <class T>
    class Stack {
      public:
        void Push(const T& item) { list.push_back(item); }
        std::optional<T> Pop() {
            if (list.empty()) {
                return std::nullopt;
            }
            T top = list.back();
            list.pop_back();
            return top;
        }
        std::optional<T> Peek() const {
            if (list.empty()) {
                return std::nullopt;
            }
            return list.back();
        }
        void Remove(const T& item) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (*it == item) {
                    list.erase(it);
                    return;
                }
            }
        }
        void Clear() { list.clear(); }
        int Count() const { return static_cast<int>(list.size()); }
        const T& operator[](int index) const { return list.at(static_cast<std::size_t>(index)); }
        auto begin() const { return list.begin(); }
        auto end() const { return list.end(); }

        std::vector<T> list;
    };

    std::vector<engine::Ref<AUIPanel>> m_panels;
    std::vector<engine::Ref<AUIPopup>> m_popups;
    std::vector<engine::Ref<AUITopCanvas>> m_topCanvases;
    engine::Ref<ProcessingPopup> m_processingPopup;

    // ---- panels ----
    template <class T>
    T& OpenPanel(float showDelay = 0.f, bool showInstant = false, bool pushHistory = true,
                 bool additive = false, bool closePreviousInstant = false,
                 bool closeAndOpenSimultaneous = true) {
        return As<T>(OpenPanel(typeid(T), showDelay, showInstant, pushHistory, additive, closePreviousInstant,
                               closeAndOpenSimultaneous));
    }
    AUIPanel& OpenPanel(AUIPanel& panel, float showDelay = 0.f, bool showInstant = false,
                        bool pushHistory = true, bool additive = false, bool closePreviousInstant = false,
                        bool closeAndOpenSimultaneous = true) {
        return OpenPanel(panel.GetType(), showDelay, showInstant, pushHistory, additive, closePreviousInstant,
                         closeAndOpenSimultaneous);
    }
    // Activates the panel's object only: no show routine, no history, no current panel.
    template <class T>
    T& OpenPanelAllTime() {
        return As<T>(OpenPanelAllTime(typeid(T)));
    }
    // Covers the screen, opens T behind the fade, runs `onFadeInComplete`, uncovers.
    template <class T>
    T& OpenPanelWithFade(std::function<void()> onFadeInComplete = {}, float showDelay = 0.f,
                         bool showInstantAfterFade = false, bool pushHistory = true) {
        return As<T>(OpenPanelWithFade(typeid(T), std::move(onFadeInComplete), showDelay,
                                       showInstantAfterFade, pushHistory));
    }
    AUIPanel& OpenPanelWithFade(AUIPanel& panel, std::function<void()> onFadeInComplete = {},
                                float showDelay = 0.f, bool showInstantAfterFade = false,
                                bool pushHistory = true) {
        return OpenPanelWithFade(panel.GetType(), std::move(onFadeInComplete), showDelay,
                                 showInstantAfterFade, pushHistory);
    }
    template <class T>
    void ClosePanel() {
        ClosePanel(typeid(T));
    }
    void SetCurrentPanelAsRoot();
    template <class T>
    T& GetPanel() const {
        return As<T>(Panel(typeid(T)));
    }
    // The registered panel of class T, or null when the scene has none.
    template <class T>
    T* FindPanel() const {
        return FindIn<T>(m_panels);
    }

    // ---- popups ----
    template <class T>
    T& OpenPopup(float showDelay = 0.f, bool showInstant = false) {
        return As<T>(OpenPopup(typeid(T), showDelay, showInstant));
    }
    AUIPopup& OpenPopup(AUIPopup& popup, float delay = 0.f, bool instant = false) {
        return OpenPopup(std::type_index(typeid(popup)), delay, instant);
    }
    template <class T>
    void ClosePopup(float delay = 0.f, bool instant = false) {
        ClosePopup(typeid(T), delay, instant);
    }
    template <class T>
    T& GetPopup() const {
        return As<T>(Popup(typeid(T)));
    }
    // The registered popup of class T, or null when the scene has none.
    template <class T>
    T* FindPopup() const {
        return FindIn<T>(m_popups);
    }
    void CloseActivePopup(bool forceClose = false);

    // ---- the busy overlay ----
    void OpenProcessingPopup(const std::string& message);
    void CloseProcessingPopup();

    // ---- top canvases ----
    template <class T>
    T& ShowTopCanvas() {
        return As<T>(ShowTopCanvas(typeid(T)));
    }
    AUITopCanvas& ShowTopCanvas(AUITopCanvas& topCanvas) { return ShowTopCanvas(topCanvas.GetType()); }
    template <class T>
    void HideTopCanvas() {
        HideTopCanvas(typeid(T));
    }
    template <class T>
    T& GetTopCanvas() const {
        return As<T>(TopCanvas(typeid(T)));
    }

    // The back action: the busy overlay, else the active popup, else the current panel.
    void Back(bool force = false);

    // The scene manager that owns this manager's scene.
    void SetSceneManager(engine::Component* sceneManager) { m_sceneManager = sceneManager; }
    engine::Component* sceneManager() const { return m_sceneManager.get(); }

    AUIPanel* currentPanel() const { return m_currentPanel.get(); }
    AUIPanel* rootPanel() const { return m_rootPanel.get(); }
    const Stack<std::type_index>& previousPanels() const { return m_previousPanels; }
    engine::Canvas* canvas() const { return m_canvas.get(); }
    // A popup waiting for the active one to close, with the show it was asked for.
    struct QueuedPopup {
        engine::Ref<AUIPopup> popup;
        float delay = 0.f;
        bool instant = false;
    };
    const std::deque<QueuedPopup>& succesivePopups() const { return m_succesivePopups; }

    // Registers every screen (and deactivates panels and popups), then listens to the
    // popups' notifications. Subclasses that override it call it first.
    void OnCreate() override;
    void OnStart() override {}
    // Reads the back key.
    void OnFrame() override;
    void OnDestroy() override;

    // What back does on the root panel (nothing in the base).
    virtual void OnLeaveRootPanel() {}
    virtual void OnBackPreviousPanel() { ReOpenPreviousPanel(); }

  protected:
    AUIPopup* activePopup() const { return m_activePopup.get(); }
    // "<manager class>": the prefix of the manager's messages.
    std::string ManagerName() const;

  private:
    template <class T, class Base>
    static T& As(Base& screen) {
        return dynamic_cast<T&>(screen);
    }
    // Reads the scene's lists, so that it also answers before the screens are registered.
    template <class T, class Screens>
    static T* FindIn(const Screens& screens) {
        for (const auto& entry : screens) {
            if (entry && typeid(*entry.get()) == typeid(T)) {
                return static_cast<T*>(entry.get());
            }
        }
        return nullptr;
    }

    AUIPanel& OpenPanel(std::type_index type, float showDelay, bool showInstant, bool pushHistory,
                        bool additive, bool closePreviousInstant, bool closeAndOpenSimultaneous);
    AUIPanel& OpenPanelAllTime(std::type_index type);
    AUIPanel& OpenPanelWithFade(std::type_index type, std::function<void()> onFadeInComplete, float showDelay,
                                bool showInstantAfterFade, bool pushHistory);
    void ClosePanel(std::type_index type);
    AUIPopup& OpenPopup(std::type_index type, float delay, bool instant);
    void ClosePopup(std::type_index type, float delay, bool instant);
    AUITopCanvas& ShowTopCanvas(std::type_index type);
    void HideTopCanvas(std::type_index type);

    AUIPanel& Panel(std::type_index type) const;
    AUIPopup& Popup(std::type_index type) const;
    AUITopCanvas& TopCanvas(std::type_index type) const;

    void SetupPanels();
    void SetupPopups();
    void SetupTopCanvases();
    void ReOpenPreviousPanel();
    void SetActivePopup(AUIPopup& popup);
    void OnPopupClosed(AUIPopup& popup);
    bool IsQueued(const AUIPopup& popup) const;

    // Whether an input field has taken this frame's back key (an edit ended by it).
    bool BackKeyTakenByTextEntry() const;

    std::deque<QueuedPopup> m_succesivePopups;
    // Counts the changes of panel; a deferred opening runs only if none came after it.
    std::uint64_t m_panelRequest = 0;
    engine::Ref<engine::Component> m_sceneManager;
    std::map<std::type_index, engine::Ref<AUIPanel>> m_panelRegistry;
    Stack<std::type_index> m_previousPanels;
    engine::Ref<AUIPanel> m_currentPanel;
    engine::Ref<AUIPanel> m_rootPanel;
    std::map<std::type_index, engine::Ref<AUIPopup>> m_popupRegistry;
    engine::Ref<AUIPopup> m_activePopup;
    engine::Ref<engine::Canvas> m_canvas;
    std::map<std::type_index, engine::Ref<AUITopCanvas>> m_topCanvasRegistry;
    engine::Subscription m_popupOpened;
    engine::Subscription m_popupClosed;
};

}  // namespace Zorvan::UI
