// AClosablePopup: a popup the back key may close, with an optional close button.
//
// The close button closes the popup itself (not through the manager; the manager hears
// of it when the popup is disabled). Subclasses may replace OnCloseButtonPressed.
// Fields the template sets: m_closeButton (optional).
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"
#include "ui/ui_popup.h"

namespace Zorvan::UI {

class AClosablePopup : public AUIPopup {
  public:
    engine::Ref<PushButton> m_closeButton;

    PushButton* closeButton() const { return m_closeButton.get(); }

    void OnCreate() override;
    bool IsClosable() override { return true; }
    void OnDestroy() override;
    virtual void OnCloseButtonPressed();

  private:
    engine::Subscription m_closeClicked;
};

}  // namespace Zorvan::UI
