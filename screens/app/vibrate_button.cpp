/*
 * A click on the button flips the vibration flag in the shared game data, passes it to the
 * haptics, saves it and redraws the picture from the stored value.
 */
#include "screens/app/vibrate_button.h"

#include "app/application_manager.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace Zorvan::Scene::MainScene::UI {

void VibrateButton::OnCreate() {
    m_clicked = m_pushButton->onClick.Subscribe([this] { OnVibrateButtonClick(); });
}

void VibrateButton::OnVibrateButtonClick() {
    GameDatas& datas = ApplicationManager::datas();
    datas.SetIsVibrationActive(!datas.isVibrationActive());
    engine::Haptics& haptics = world().Get<engine::Platform>().haptics;
    // This must come before the pulse, so that the pulse obeys the new setting: switching on is
    // felt, switching off is not.
    haptics.SetEnabled(datas.isVibrationActive());
    haptics.Pulse(engine::HapticType::MediumImpact);  // silent when just switched off
    ApplicationManager::SaveGameDatas();
    ShowState();
}

void VibrateButton::ShowState() {
    if (engine::UiImage* image = m_image.get()) {
        image->SetSprite(ApplicationManager::datas().isVibrationActive() ? m_vibration : m_noVibration);
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
