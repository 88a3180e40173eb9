/*
 * Passes a press of the tab's push button on to onClick with the index stored by Init, which also
 * puts the content type's icon on the tab's images.
 */
#include "screens/menu/shop_tab_btn.h"

#include "app/application_manager.h"
#include "app/config/game_assets.h"

namespace Zorvan {

void ShopTabBtn::OnCreate() {
    if (UI::PushButton* button = m_pushBtn.get()) {
        m_click = button->onClick.Subscribe([this] { OnClickTabBtn(); });
    }
}

void ShopTabBtn::Init(int typeIndex) {
    m_typeIndex = typeIndex;
    // The VIP tab has no content type to look up: -1 cast to an unsigned index would be far out of
    // range for at().
    if (typeIndex == -1) {
        return;
    }
    const auto& info =
        ApplicationManager::assets().unlockableContentInfoArray.at(static_cast<std::size_t>(typeIndex));
    for (const auto& image : m_imgArray) {
        if (image) {
            image->SetSprite(info->tabIcon);
        }
    }
}

void ShopTabBtn::SetIsInteractable(bool value) {
    if (m_pushBtn) {
        m_pushBtn->SetIsInteractable(value);
    }
}

}  // namespace Zorvan
