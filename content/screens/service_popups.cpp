// Registers the service popups with the main scene's host, and makes the rating popup
// the face of the platform's rating prompt.
#include "content/screens/service_popups.h"

#include "app/application_manager.h"
#include "content/screens/screen_host.h"
#include "engine/platform/platform.h"
#include "screens/app/gdpr_popup.h"
#include "screens/app/listed_popups.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/menu/main_panel.h"

namespace Zorvan::Content {

// Each layout is defined in its own file; declared here so no use instantiates the
// undefined primary template.
#define ZORVAN_POPUP(file, Class) \
    template <>                   \
    Class& BuildPopupLayout<Class>(engine::RectTransform & popups);
#include "screens/app/popups.list"
#undef ZORVAN_POPUP

void BuildServicePopups(ScreenHost& host) {
    using namespace Scene::MainScene::UI;
    engine::RectTransform& layer = host.popups();
    ForEachListedPopup([&]<class Popup>(const char*) { host.Register(BuildPopupLayout<Popup>(layer)); });
    BuildGdprPopup(layer);

    // The home panel shows the player's name: it reads a new one as soon as it is set.
    auto* home = dynamic_cast<MainPanel*>(host.ui().m_homePanel.get());
    if (SettingsPopup* settings = host.ui().FindPopup<SettingsPopup>();
        settings != nullptr && home != nullptr) {
        settings->onNameSet.Add(home, &MainPanel::UpdatePlayerInfos);
    }
    if (RatingPopup* rating = host.ui().FindPopup<RatingPopup>()) {
        engine::RatingPrompt* prompt = nullptr;
        if (ApplicationManager* app = ApplicationManager::singleton()) {
            prompt = app->m_rateBoxPrefab;
        }
        if (prompt == nullptr) {
            prompt = &layer.world().Get<engine::Platform>().ratingPrompt;
        }
        prompt->SetAlertAdapter(rating->AlertAdapter());
    }
}

}  // namespace Zorvan::Content
