// The drawn parts of the reward screens: a chest with its lid and its reward, a key of
// the chest room's intro, and a bonus card with its back and its three faces, each with
// the animator its behaviour drives.
#pragma once

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_style.h"
#include "screens/results/chest_intro_key.h"

namespace Zorvan::Content::Screens {

struct ChestLook {
    engine::Text& coinsText;
    engine::UiImage& skinImage;
    engine::Animator& animator;  // "idle" (looping), "open_coins", "open_skin" (triggers)
};
// Draws a chest inside `node` (its size) and gives it its animator.
ChestLook MakeChestLook(engine::RectTransform& node, const engine::UiPalette& palette);

// A key icon with its glow and sparkle, hidden until shown.
ChestIntroKey& MakeIntroKey(engine::RectTransform& parent, int index, engine::Vec2 at,
                            const engine::UiPalette& palette);

struct CardLook {
    engine::RectTransform& card;           // the moving rectangle (zoomed, flown off)
    std::array<engine::Object*, 3> faces;  // by reward type: item, small, big
    engine::UiImage& itemImage;
    engine::Text& smallAmount;
    engine::Text& bigAmount;
    engine::Animator& animator;  // "loopBounce" (bool), "Bounce", "Flip", "Zoom" (triggers)
};
// Draws a card filling `node` and gives it its animator; its zoom ends with the event
// "ZoomFinished".
CardLook MakeCardLook(engine::RectTransform& node, const engine::UiPalette& palette);

}  // namespace Zorvan::Content::Screens

namespace Zorvan::UI {
class PushButton;
}

namespace Zorvan::Content::Screens {

// Hides the button's own face so the drawing under its animation node is the button.
void HideButtonFace(Zorvan::UI::PushButton& button);

}  // namespace Zorvan::Content::Screens
