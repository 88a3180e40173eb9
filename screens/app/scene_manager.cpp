#include "screens/app/scene_manager.h"

#include "app/application_manager.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan {

void ASceneManager::OnCreate() {
    if (!ApplicationManager::isInitialized()) {
        // Replaced at the end of this frame: nothing of this scene runs its start.
        m_restartsGame = true;
        world().LoadScene(static_cast<int>(Scene::InitScene));
        return;
    }
    ApplicationManager::SetCurrentSceneManager(this);
    if (UI::AUIManager* ui = m_UIManager.get()) {
        ui->SetSceneManager(this);
    }
}

void ASceneManager::OnDestroy() {
    if (ApplicationManager::currentSceneManager() == this) {
        ApplicationManager::SetCurrentSceneManager(nullptr);
    }
}

}  // namespace Zorvan
