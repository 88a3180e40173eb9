// The browser keeps the persistent folder in IndexedDB; files written there live in
// memory until they are flushed. Everything that finishes writing a file the player
// must not lose calls FlushPersistentStorage(). On the desktop it does nothing: the
// atomic write has already reached the disk.
#pragma once

namespace engine {

void FlushPersistentStorage();

}  // namespace engine
