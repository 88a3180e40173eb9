// The screen pilot's default handlers, one per screen class it plays:
//   MainPanel         waits for the level, then presses Play
//   GamePanel         drives: a finger circles the steering wheel towards the angle the
//                     driver asks for, another holds the lever at the driver's speed
//   WinPanel          collects: the multiplied collect when the cursor is on the best
//                     zone, else the VIP or plain collect; the no-thanks as a last resort
//   ItemUnlockPopup   claims the item or the gift
//   LosePopup         retries (or revives), else gives up to play the level again
#pragma once

namespace Zorvan::Content {

class ScreenPilot;

void AddDefaultScreenHandlers(ScreenPilot& pilot);

}  // namespace Zorvan::Content
