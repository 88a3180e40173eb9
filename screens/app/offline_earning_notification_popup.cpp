/*
 * Stores the player's consent to the notifications, then hides the popup without delay.
 */
#include "screens/app/offline_earning_notification_popup.h"

#include "app/application_manager.h"

namespace Zorvan::Scene::MainScene::UI {

void OfflineEarningNotificationPopup::OnAcceptButtonPressed() {
    ApplicationManager::datas().SetEnableOENotifications(true);
    AConfirmPopup::OnAcceptButtonPressed();
    // Ends a show or hide still in progress before the new hide starts.
    StopShowAndHide();
    m_hideCoroutine = StartRoutine(HidePopupCR(0.f, false));
}

}  // namespace Zorvan::Scene::MainScene::UI
