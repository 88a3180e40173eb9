// InformationPopup: a closable popup with a title and a message, for notices that need
// nothing but an acknowledgement. Fields the template sets: m_title, m_message and the
// closable popup's close button.
#pragma once

#include <string>

#include "engine/canvas/text.h"
#include "engine/core/ref.h"
#include "ui/closable_popup.h"

namespace Zorvan::UI {

class InformationPopup final : public AClosablePopup {
  public:
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::Text> m_title;

    void SetMessage(const std::string& message) {
        if (engine::Text* text = m_message.get()) {
            text->SetText(message);
        }
    }
    void SetTitle(const std::string& title) {
        if (engine::Text* text = m_title.get()) {
            text->SetText(title);
        }
    }
};

}  // namespace Zorvan::UI
