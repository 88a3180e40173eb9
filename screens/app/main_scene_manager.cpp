/*
 * Starts the main scene and gives its UI manager the home panel operations. OnStart links the two
 * managers, then opens the home panel at once or when the configuration reports itself
 * initialised. The scene is announced ready in both cases, so that can happen before the home
 * panel is open.
 */
#include "screens/app/main_scene_manager.h"

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "screens/app/main_scene_ui_manager.h"
#include "ui/leave_game_popup.h"

namespace Zorvan::Scene::MainScene {

// Null when the scene has no UI manager or one of another class; callers must check.
UI::MainSceneUIManager* MainSceneManager::MainUI() const {
    return dynamic_cast<UI::MainSceneUIManager*>(ASceneManager::UI());
}

void MainSceneManager::CloseActivePopup(bool force) {
    if (UI::MainSceneUIManager* ui = MainUI()) {
        ui->CloseActivePopup(force);
    }
}

void MainSceneManager::OnCreate() {
    ASceneManager::OnCreate();
}

void MainSceneManager::OnStart() {
    // When the game is being restarted, no home panel is opened and this method does not announce
    // the scene ready.
    if (restartsGame()) {
        return;
    }
    // The UI manager may have been created after this manager in the scene's build.
    if (Zorvan::UI::AUIManager* ui = ASceneManager::UI(); ui != nullptr && ui->sceneManager() == nullptr) {
        ui->SetSceneManager(this);
    }
    GameConfig& config = ApplicationManager::config();
    if (config.isInitialized()) {
        InitMainPanel();
    } else {
        // Kept as a member so that OnDestroy can drop it; the callback captures this.
        m_configInitialized = config.onInitialized.Subscribe([this] { InitMainPanel(); });
    }
    // The rating popup's alert adapter is handed to the platform prompt by the service
    // popups when they are registered; without it the prompt keeps its own dialogs.
    SetSceneReady();
}

void MainSceneManager::OnQuit() {
    ApplicationManager::Quit();
}

void MainSceneManager::OnDestroy() {
    m_configInitialized.Reset();
    ASceneManager::OnDestroy();
}

void MainSceneManager::InitMainPanel() {
    // Ends the wait, so a later initialisation event cannot open the home panel again.
    m_configInitialized.Reset();
    if (UI::MainSceneUIManager* ui = MainUI()) {
        ui->OpenHomePanel();
    }
}

}  // namespace Zorvan::Scene::MainScene

namespace Zorvan::Scene::MainScene::UI {

MainSceneManager* MainSceneUIManager::sceneManager() const {
    return dynamic_cast<MainSceneManager*>(AUIManager::sceneManager());
}

// Throws instead of returning null, so both open methods fail before any panel change starts.
Zorvan::UI::AUIPanel& MainSceneUIManager::HomePanel() const {
    Zorvan::UI::AUIPanel* home = m_homePanel.get();
    if (home == nullptr) {
        throw Zorvan::UI::UIManagerError(ManagerName() + " - Do not have a home panel.");
    }
    return *home;
}

Zorvan::UI::AUIPanel& MainSceneUIManager::OpenHomePanel() {
    return OpenPanel(HomePanel());
}

Zorvan::UI::AUIPanel& MainSceneUIManager::OpenHomePanelWithFade(std::function<void()> onFadeInComplete,
                                                                float showDelay, bool showInstantAfterFade,
                                                                bool pushHistory) {
    return OpenPanelWithFade(HomePanel(), std::move(onFadeInComplete), showDelay, showInstantAfterFade,
                             pushHistory);
}

void MainSceneUIManager::OnLeaveRootPanel() {
    // Leaving the root has no earlier panel to return to, so the player is asked first.
    OpenPopup<LeaveGamePopup>(0.f, false);
}

}  // namespace Zorvan::Scene::MainScene::UI
