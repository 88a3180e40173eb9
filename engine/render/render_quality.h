// The quality choices a device class can make, and the device classes.
//
// OutlineQuality picks how a camera's outline effect (a shader marked `inPassOutline`)
// is drawn: InPass draws shells around the outlined surfaces within the scene pass (no
// extra target, no full-screen pass, no wait on the finished scene), FullScreen runs the
// effect as the depth-edge image pass it is written as, Off leaves it out. The game
// reads its choice for each DeviceTier from its configuration.
#pragma once

#include <cstdint>

namespace engine {

enum class OutlineQuality : std::uint8_t { Off, InPass, FullScreen };

// Standard: what the game is tuned for. Low: phones (or machines) that cannot afford
// it, as the executable decides (the --low-end flag).
enum class DeviceTier : std::uint8_t { Standard, Low };

}  // namespace engine
