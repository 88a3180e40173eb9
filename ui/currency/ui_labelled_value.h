// UILabelledValue: a label and its value ("Best", "12"), shown or hidden together.
#pragma once

#include <string>

#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

// Each setter writes straight through to its own text and keeps no copy; it does nothing when that
// reference is empty, so a template can leave either out. SetActive switches the component's whole
// object, not the two texts.
class UILabelledValue : public engine::Component {
  public:
    engine::Ref<engine::Text> m_label;
    engine::Ref<engine::Text> m_value;

    void SetLabel(const std::string& label) {
        if (engine::Text* text = m_label.get()) {
            text->SetText(label);
        }
    }
    void SetValue(const std::string& value) {
        if (engine::Text* text = m_value.get()) {
            text->SetText(value);
        }
    }
    void SetActive(bool isActive) { object().SetActive(isActive); }
};

}  // namespace Zorvan::UI
