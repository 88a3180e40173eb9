// RestorePurchasePopup: the result of a restore request. m_containers[0] says purchases
// were restored, m_containers[1] that there was nothing to restore.
#pragma once

#include <array>

#include "engine/core/object.h"
#include "screens/app/info_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class RestorePurchasePopup final : public AInfoPopup {
  public:
    std::array<engine::Ref<engine::Object>, 2> m_containers;

    void Init(bool restored) {
        if (engine::Object* yes = m_containers[0].get()) {
            yes->SetActive(restored);
        }
        if (engine::Object* no = m_containers[1].get()) {
            no->SetActive(!restored);
        }
    }
};

}  // namespace Zorvan::Scene::MainScene::UI
