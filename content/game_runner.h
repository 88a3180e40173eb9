// Runs the game as the executable does: flags in, exit code out.
//   0 success; 1 the run failed; 2 bad arguments or bad content.
#pragma once

#include <string>
#include <vector>

namespace Zorvan::Content {

int RunGame(const std::vector<std::string>& args);

}  // namespace Zorvan::Content
