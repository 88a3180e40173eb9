/*
 * Edits one line of text held as UTF-8. While focused, each frame's typed characters and Backspace
 * go through the same setter that outside callers use, which cleans the text, announces a change
 * and redraws. Every way of finishing, whether a key, a deselection, a disable or lost
 * interactivity, meets in one routine guarded by the focus flag, so an edit is closed once. What
 * is displayed is derived from the stored text plus composition and caret, which never enter the
 * stored text.
 */
#include "engine/canvas/input_field.h"

#include <cmath>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/text_entry_platform.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {
// Strips trailing continuation bytes (10xxxxxx), then the lead byte: "é" is C3 A9, so A9 goes
// first and C3 second. An empty string stays empty.
void PopCharacter(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) {
        s.pop_back();
    }
    if (!s.empty()) {
        s.pop_back();
    }
}

// Takes the min and max over all four corners, so a rotated field still yields an upright box
// enclosing it.
Rect ScreenBox(const RectTransform& rt) {
    const auto corners = rt.GetWorldCorners();
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

std::string InputField::Clean(const std::string& typed) const {
    std::string out;
    std::size_t count = 0;
    for (char32_t c : DecodeUtf8(typed)) {
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // Only kept characters are counted, so dropped control characters use up no room; a
        // negative limit also means none.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

void InputField::SetText(std::string text) {
    std::string cleaned = Clean(text);
    if (cleaned != text_) {
        text_ = std::move(cleaned);
        onValueChanged.Invoke(text_);
    }
    // Runs even when the text is unchanged, because OnFrame relies on this call to blink the
    // caret.
    Refresh();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    focused_ = true;
    textAtStart_ = text_;
    focusTime_ = time().unscaledTime;
    CanvasSystem& system = world().Get<CanvasSystem>();
    system.pointers().SetSelected(&object());
    if (TextEntryPlatform* platform = system.textEntryPlatform()) {
        if (const RectTransform* rt = GetComponent<RectTransform>()) {
            platform->StartTextInput(ScreenBox(*rt));
        } else {
            platform->StartTextInput(Rect{});
        }
    }
    Refresh();
}

void InputField::DeactivateInputField() {
    EndEdit(false);
}

void InputField::EndEdit(bool cancel) {
    if (!focused_) {
        return;
    }
    // Cleared before anything is called, so a nested EndEdit, such as one from OnDeselect, returns
    // at the guard and onEndEdit is not raised twice.
    focused_ = false;
    if (CanvasSystem* system = world().TryGet<CanvasSystem>()) {
        // If another object has already taken the selection, it must keep it.
        if (system->pointers().selected() == &object()) {
            system->pointers().ClearSelection();
        }
        if (TextEntryPlatform* platform = system->textEntryPlatform()) {
            platform->StopTextInput();
        }
    }
    if (cancel && text_ != textAtStart_) {
        text_ = textAtStart_;
        onValueChanged.Invoke(text_);
    }
    onEndEdit.Invoke(text_);
    Refresh();
}

void InputField::Refresh() {
    std::string shown = text_;
    if (focused_) {
        if (const CanvasSystem* system = world().TryGet<CanvasSystem>();
            system && system->textEntryPlatform()) {
            shown += system->textEntryPlatform()->composition();
        }
        const double rate = caretBlinkRate > 0.f ? caretBlinkRate : 0.5;
        const double since = time().unscaledTime - focusTime_;
        // With a rate of 0.5, 1.2 s gives 0.2 and shows the caret; 0.7 s hides it.
        if (std::fmod(since, 2.0 * rate) < rate) {
            shown += '|';
        }
    }
    if (Text* t = textComponent.get(); t != nullptr && shown != shown_) {
        t->SetText(shown);
        shown_ = std::move(shown);
    }
    // Focus hides the placeholder even while the text is empty.
    const bool wantPlaceholder = text_.empty() && !focused_;
    if (Text* p = placeholder.get(); p != nullptr && wantPlaceholder != p->object().activeSelf()) {
        p->object().SetActive(wantPlaceholder);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::OnFrame() {
    if (!focused_) {
        return;
    }
    if (!IsInteractable()) {
        EndEdit(false);
        return;
    }
    const Input& input = world().Get<Input>();
    std::string edited = text_;
    if (!input.inputString().empty()) {
        edited += input.inputString();
    }
    // Backspace follows the typed text, so "ab" plus "c" and Backspace in one frame leaves "ab".
    if (input.GetKeyDown(Key::Backspace)) {
        PopCharacter(edited);
    }
    SetText(std::move(edited));
    // Stamped before EndEdit clears the focus, so TakesBackKeyThisFrame still answers true later
    // this frame.
    if (input.backPressed()) {
        endedByBackKeyFrame_ = time().frameCount;
    }
    if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Back)) {
        EndEdit(false);
    } else if (input.GetKeyDown(Key::Escape)) {
        EndEdit(true);
    }
}

bool InputField::TakesBackKeyThisFrame() const {
    if (!world().Get<Input>().backPressed()) {
        return false;
    }
    return (focused_ && isActiveAndEnabled()) || endedByBackKeyFrame_ == time().frameCount;
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect(PointerEventData&) {}

void InputField::OnDeselect(PointerEventData&) {
    EndEdit(false);
}

}  // namespace engine
