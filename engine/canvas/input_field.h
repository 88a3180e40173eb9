// InputField: a single-line text box the player types into (the settings popup's name).
//
//   InputField& name = CreateInputField(popup, "NameField", "Your name");   // ui_builders.h
//   name.characterLimit = 16;
//   Subscription s = name.onEndEdit.Subscribe([&](const std::string& text) { Save(text); });
//
// A click on the field starts editing: the platform's text entry is started (the
// on-screen keyboard on a phone, see TextEntryPlatform) and, each frame, the text typed
// (Input::inputString) is appended, Backspace removes the last character, Return ends
// the edit and Escape ends it restoring the text it started with. Pressing anything
// else also ends the edit. onValueChanged is raised on every change of the text,
// onEndEdit once when an edit ends, with the final text.
//
// The characters shown go to textComponent (the typed text, with a blinking caret
// while editing); placeholder is shown while the text is empty. Line breaks and other
// control characters are dropped; characterLimit (0 = none) counts characters, not bytes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas/fwd.h"
#include "engine/canvas/selectable.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;
    float caretBlinkRate = 0.5f;  // seconds per half period, unscaled

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Applies the character limit; raises onValueChanged when the text changes.
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    // Whether this frame's back key (Escape or the phone's back key) belongs to this
    // field: it is being edited, or the key has just ended its edit. Whoever else reads
    // the back key (the UI manager) leaves it alone then, whichever runs first.
    bool TakesBackKeyThisFrame() const;

    void ActivateInputField();
    void DeactivateInputField();

    // Enabled: shows the text or the placeholder. Disabled: an edit in progress ends.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame while editing: applies the text and keys Input received this frame.
    void OnFrame() override;
    void OnPointerClick(PointerEventData& event) override;
    void OnSelect(PointerEventData& event) override;
    void OnDeselect(PointerEventData& event) override;

  private:
    void EndEdit(bool cancel);
    void Refresh();
    std::string Clean(const std::string& typed) const;

    std::string text_;
    std::string textAtStart_;
    bool focused_ = false;
    double focusTime_ = 0.0;
    std::int64_t endedByBackKeyFrame_ = -1;
    std::string shown_ = "\x01";  // what the text component last received
    bool placeholderShown_ = true;
};

}  // namespace engine
