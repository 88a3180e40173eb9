// Small pieces the service popups' layouts share: a message text, the round close
// button in the card's corner, and the information-popup set-up (its own animation
// in place of the kit's transition).
#pragma once

#include <string>

#include "app/popups/info_popup.h"
#include "engine/canvas/text.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::PopupParts {

// A wrapped, centred message in the card's text colour.
engine::Text& Message(engine::RectTransform& card, std::string name, std::string text, engine::Vec2 position,
                      engine::Vec2 size, float fontSize = 0.f);
// The close button at the card's top-right corner, named "CloseButton".
UI::PushButton& CloseButton(engine::RectTransform& card);
// Points an information popup at the kit's backdrop and card, which it animates itself.
void UseInfoAnimation(AInfoPopup& popup, UI::PopupTransition& transition, engine::RectTransform& card);

}  // namespace Zorvan::Content::PopupParts
