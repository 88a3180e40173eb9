// Runs the game as the executable does: flags in, exit code out.
//   0 success; 1 the run failed; 2 bad arguments or bad content.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_quality.h"

namespace engine {
class RenderHost;
class Window;
class World;
}  // namespace engine

namespace Zorvan::Content {

// The services a run's world needs before its first scene, as the executable sets them
// up: the platform's data folder, preferences and clocks, the art, the render host on
// `window` (without one, the null device and a render stage that does nothing) drawing
// for the device `tier`, the models' meshes and the canvas with its fonts. Throws std::exception when the
// fonts cannot be read.
std::unique_ptr<engine::RenderHost> SetUpRunWorld(engine::World& world, engine::Window* window,
                                                  const std::filesystem::path& dataFolder,
                                                  engine::DeviceTier tier = engine::DeviceTier::Standard);

int RunGame(const std::vector<std::string>& args);

}  // namespace Zorvan::Content
