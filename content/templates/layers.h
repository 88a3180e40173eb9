// The game's physics layers and which of them collide.
//
//   Ground     road, ramps and bridge decks: what the car's wheels look for
//              (GameSettings.wheelDetectionLayerMask selects exactly this layer)
//   Car        the player's car; kept out of the wheel mask so a wheel never finds its own car
//   Triggers   pick-ups, jump zones, bridge and end volumes (never ground, even though the
//              wheels' probe sees triggers)
//   Barrier    walls along the road edges and bridge rails
//   Props      police cars and the car's load: pushed about, never ground
//   Debris     the planks of a collapsing bridge: they fall without catching the car
//   Background the backdrop the touch manager names
//
// Layer names are process-wide (like tags); RegisterLayerNames() may be called any number
// of times. The collision matrix is per world: ConfigureLayerCollisions() sets it.
#pragma once

#include <cstdint>

namespace engine {
class World;
}

namespace Zorvan::Content {

struct Layers {
    static constexpr int kGround = 8;
    static constexpr int kCar = 9;
    static constexpr int kTriggers = 10;
    static constexpr int kBarrier = 11;
    static constexpr int kProps = 12;
    static constexpr int kDebris = 13;
    static constexpr int kBackground = 14;

    // What the wheels must find, and what they must never find.
    static constexpr std::uint32_t kWheelMask = 1u << kGround;
    static constexpr std::uint32_t kNotGround =
        (1u << kCar) | (1u << kTriggers) | (1u << kBarrier) | (1u << kProps) | (1u << kDebris);
};

void RegisterLayerNames();
void ConfigureLayerCollisions(engine::World& world);

}  // namespace Zorvan::Content
