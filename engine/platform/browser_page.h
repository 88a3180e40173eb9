// What the game tells the web page it runs in. On the desktop these do nothing.
#pragma once

namespace engine {

// The browser keeps the persistent folder in IndexedDB; files written there live in
// memory until they are flushed. Everything that finishes writing a file the player
// must not lose calls this (on the desktop the atomic write has already reached the
// disk).
void FlushPersistentStorage();

// Marks a moment the page measures or waits for ("firstFrame", "homeScreen"); the
// page records the time of the first mark of each name. The app loop calls it for
// each of the game's milestones (engine/platform/milestones.h): the game itself marks
// milestones and never talks to the page.
void PublishPageEvent(const char* name);

}  // namespace engine
