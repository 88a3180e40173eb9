// Sending the game to the background and bringing it back, as the app loop does on
// the platform's events (tests call the same functions).
//
// The pause hooks run first (they record the quit time and save), then the wall
// clock starts measuring the time away; on the way back the time away is added to
// the real time since start-up before the resume hooks run.
#pragma once

namespace engine {

class World;

void SendToBackground(World& world);
void BringToForeground(World& world);

}  // namespace engine
