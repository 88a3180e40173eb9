/*
 * Forwards both buttons to virtual handlers that run the caller's actions; a finished hide also
 * takes the decline path.
 */
#include "ui/confirm_popup.h"

#include "engine/core/object.h"

namespace Zorvan::UI {

void AConfirmPopup::OnCreate() {
    AClosablePopup::OnCreate();
    m_acceptClicked = m_acceptButton->onClick.Subscribe([this] { OnAcceptButtonPressed(); });
    m_declineClicked = m_declineButton->onClick.Subscribe([this] { OnDeclineButtonPressed(); });
}

void AConfirmPopup::OnDestroy() {
    m_acceptClicked.Reset();
    m_declineClicked.Reset();
    AClosablePopup::OnDestroy();
}

void AConfirmPopup::OnDisable() {
    onConfirm.Clear();
    onDecline.Clear();
    AClosablePopup::OnDisable();
}

void AConfirmPopup::OnAcceptButtonPressed() {
    onConfirm.Invoke();
}

void AConfirmPopup::OnDeclineButtonPressed() {
    // Clearing here keeps the hide that follows a declined popup from running the action twice.
    onDecline.InvokeAndClear();
}

void AConfirmPopup::OnHideFinished() {
    // Must precede the deactivation, since OnDisable clears onDecline.
    OnDeclineButtonPressed();
    object().SetActive(false);
}

}  // namespace Zorvan::UI
