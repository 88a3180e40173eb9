/*
 * Ties the optional close button to a virtual handler, so overrides take effect, and drops the
 * subscription on destruction.
 */
#include "ui/closable_popup.h"

namespace Zorvan::UI {

void AClosablePopup::OnCreate() {
    AUIPopup::OnCreate();
    if (PushButton* button = m_closeButton.get()) {
        m_closeClicked = button->onClick.Subscribe([this] { OnCloseButtonPressed(); });
    }
}

void AClosablePopup::OnDestroy() {
    m_closeClicked.Reset();
}

void AClosablePopup::OnCloseButtonPressed() {
    Close(0.f, false);
}

}  // namespace Zorvan::UI
