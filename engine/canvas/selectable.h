// Selectable: the base of widgets with states (Button, InputField): interactable,
// pressed, highlighted, and a colour tint of a target graphic for each state.
//
// State: Disabled when not interactable (its own flag, or a CanvasGroup above it with
// interactable off); else Pressed while a finger that pressed it is over it; else
// Highlighted while a finger is over it (one that pressed elsewhere: a touch screen has
// no hover, and the mouse counts only while its button is held); else Normal. The target graphic (the graphic
// on the same object unless set) is tinted with the state's colour times
// colorMultiplier, fading over fadeDuration seconds of unscaled time (0 snaps); the
// tint moves in OnLateFrame, so it shows the state of the frame's input.
#pragma once

#include <vector>

#include "engine/canvas/color_block.h"
#include "engine/canvas/fwd.h"
#include "engine/canvas/pointer_events.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Its own flag and every enclosing CanvasGroup allow interaction.
    bool IsInteractable() const;
    State state() const;
    // Jumps the tint to the current state's colour.
    void SnapTint();
    RectTransform& rectTransform() const;

    // At creation: takes the graphic on its object as target unless one was set.
    void OnCreate() override;
    // Enabled: the next tint snaps to the state's colour instead of fading.
    void OnEnable() override;
    // Disabled: forgets the fingers on it and clears its target's tint.
    void OnDisable() override;
    // Every frame: moves the target's tint towards the state's colour.
    void OnLateFrame() override;
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

  protected:
    bool isPressed() const;
    bool isHovered() const { return !inside_.empty(); }

  private:
    Color TargetTint() const;

    bool interactable_ = true;
    std::vector<int> pressing_;  // fingers that pressed this and are still down
    std::vector<int> inside_;    // fingers over this
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeElapsed_ = 0.f;
    bool snapNext_ = true;
};

}  // namespace engine
