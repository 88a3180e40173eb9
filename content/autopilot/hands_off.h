// A player who presses Play and then leaves the wheel alone: the check that a level
// does not drive itself.
//
//   pilot.SetHandler<GamePanel>(MakeHandsOffHandler(HandsOffLever::Full));
//
// The wheel is never touched. The lever is either left where the level start puts it
// (Untouched) or pushed to full speed and held there (Full), which is all such a player
// can do with it.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "content/autopilot/screen_pilot.h"

namespace Zorvan::Content {

enum class HandsOffLever { Untouched, Full };

// "start" (the lever as the level starts it) or "full"; empty for another word.
std::optional<HandsOffLever> ParseHandsOffLever(std::string_view word);

std::unique_ptr<ScreenHandler> MakeHandsOffHandler(HandsOffLever lever);

}  // namespace Zorvan::Content
