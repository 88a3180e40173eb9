// ProcessingPopup: the busy overlay ("Please wait..." with a spinning indicator). Not a
// popup: the UI manager shows it with OpenProcessingPopup(message), hides it with
// CloseProcessingPopup() or the back key, and it never enters the popup queue. The
// indicator animates itself. Fields the template sets: m_message, m_processIndicator.
#pragma once

#include <string>

#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

class ProcessingPopup final : public engine::Component {
  public:
    engine::Ref<engine::Text> m_message;
    engine::Ref<engine::Object> m_processIndicator;

    void SetMessage(const std::string& message) {
        if (engine::Text* text = m_message.get()) {
            text->SetText(message);
        }
    }
};

}  // namespace Zorvan::UI
