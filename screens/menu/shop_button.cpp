/*
 * Forwards the push button's click; with no button set, nothing is raised.
 */
#include "screens/menu/shop_button.h"

namespace Zorvan::UI {

void ShopButton::OnStart() {
    if (PushButton* push = button.get()) {
        m_click = push->onClick.Subscribe([this] { OnClickButton(); });
    }
}

}  // namespace Zorvan::UI
