/*
 * Brackets the time away between the world's pause and resume notifications.
 */
#include "engine/platform/app_lifecycle.h"

#include "engine/platform/platform.h"

namespace engine {

// Keeps no paused state itself: AppLoop's paused_ flag filters out repeated calls.
void SendToBackground(World& world) {
    world.SendApplicationPause(true);
    Platform& platform = world.Get<Platform>();
    platform.background.Suspend(*platform.utcClock);
}

void BringToForeground(World& world) {
    Platform& platform = world.Get<Platform>();
    platform.background.Resume(*platform.utcClock);
    world.SendApplicationPause(false);
}

}  // namespace engine
