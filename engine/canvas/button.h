// Button: a selectable that raises onClick when a finger presses it and is released
// over it, while it is interactable.
//
//   Button& play = CreateButton(panel, "PlayBtn", style.primary, "Play");   // ui_builders.h
//   Subscription s = play.onClick.Subscribe([&] { StartGame(); });
//
// The press and the release must both land on this button (a finger that slides off
// and back still clicks; one that starts a drag of something beneath does not).
// Subclasses may override the pointer handlers; call the base ones.
#pragma once

#include "engine/canvas/selectable.h"
#include "engine/core/event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
