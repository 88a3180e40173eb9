/*
 * Counts a showing only after the base has finished it.
 */
#include "screens/app/hello_popup.h"

namespace Zorvan::Scene::MainScene::UI {

void HelloPopup::OnShowFinished() {
    AInfoPopup::OnShowFinished();
    ++timesShown;
}

}  // namespace Zorvan::Scene::MainScene::UI
