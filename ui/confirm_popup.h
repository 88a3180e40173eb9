// AConfirmPopup: a closable popup with an accept and a decline button.
//
//   popup.onConfirm += [] { ... };   // run by the accept button (and kept)
//   popup.onDecline += [] { ... };   // run once, by the decline button or any hide
//
// Neither button closes the popup in the base: subclasses decide. Every hide that ends
// counts as a decline, at most once per showing, and disabling the popup clears both
// actions. Fields the template sets: m_acceptButton and m_declineButton (both required).
#pragma once

#include "engine/core/action.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/closable_popup.h"

namespace Zorvan::UI {

class AConfirmPopup : public AClosablePopup {
  public:
    engine::Ref<PushButton> m_acceptButton;
    engine::Ref<PushButton> m_declineButton;
    engine::Action onConfirm;
    engine::Action onDecline;

    PushButton& confirmButton() const { return *m_acceptButton; }
    PushButton& declineButton() const { return *m_declineButton; }

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnHideFinished() override;
    virtual void OnAcceptButtonPressed();
    virtual void OnDeclineButtonPressed();

  private:
    engine::Subscription m_acceptClicked;
    engine::Subscription m_declineClicked;
};

}  // namespace Zorvan::UI
