// A level made longer for measuring how the frame's cost grows with a level's length:
// the level's course laid `times` times end to end, each copy turned to leave in the
// direction the one before it ended, joined by a short straight road, with its pieces,
// objects and hazards moved along with it. The start, the car and the cameras stay
// where they were; the one finish (and the finisher, if any) moves to the far end.
#pragma once

#include "content/levels/level_desc.h"

namespace bench {

Zorvan::Content::LevelDesc StretchedLevel(const Zorvan::Content::LevelDesc& level, int times);

}  // namespace bench
