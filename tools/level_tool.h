// zorvan-level: look at one level file without playing it.
//
//   zorvan-level check assets/levels/05-rolling-hills.json
//   zorvan-level map assets/levels/05-rolling-hills.json map.png [--drive] [--size PIXELS]
//
// `check` reads the file as the game does and applies the content checker's level rules;
// `map` also draws the top-down plan: the road with its width and banking (red raises
// the right edge, blue the left), pieces, every object, end volumes, the finisher gate
// and the camera rigs, with distances along the centreline every 50 m. `--drive` plays
// the level with the autopilot first and overlays the path it drove, coloured by speed,
// with rings where it left the ground (white) or slid (magenta).
//
// The configuration and catalog come from the folder above the level's folder (assets/).
// Exit codes: 0 done, 1 the picture could not be written, 2 bad arguments or a bad level
// (one message naming the file, the field and the reason).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Zorvan::Tools {

int RunLevelTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Zorvan::Tools
