/*
 * Hands showing, hiding and resetting to the shared m_pop animation, around the closable popup's
 * own lifecycle.
 */
#include "screens/app/info_popup.h"

namespace Zorvan {

void AInfoPopup::OnCreate() {
    m_pop.TakeShownColor();
    UI::AClosablePopup::OnCreate();
}

void AInfoPopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    // Each enabling starts from the hidden look, so the next show animates from the beginning.
    ResetToHiddenValue();
}

void AInfoPopup::OnDestroy() {
    m_pop.Kill();
    UI::AClosablePopup::OnDestroy();
}

void AInfoPopup::ResetToHiddenValue() {
    m_pop.Reset();
}

// The instant flag has no effect here.
engine::Routine AInfoPopup::ShowPopupCR(float delay, bool /*instant*/) {
    return m_pop.ShowCR(*this, delay, m_showDurationWFS, m_showCurve);
}

engine::Routine AInfoPopup::HidePopupCR(float delay, bool /*instant*/) {
    return m_pop.HideCR(*this, delay, m_hideDurationWFS);
}

}  // namespace Zorvan
