// What the game tells the web page it runs in, and what it asks of it. On the desktop
// these do nothing (or answer as a page that never intervenes would).
#pragma once

namespace engine {

// The browser keeps the persistent folder in IndexedDB; files written there live in
// memory until they are flushed. Everything that finishes writing a file the player
// must not lose calls this (on the desktop the atomic write has already reached the
// disk). The page gathers the requests of one frame into a single flush that runs
// after the frame, between two of the browser's frames.
void FlushPersistentStorage();

// Marks a moment the page measures or waits for ("firstFrame", "homeScreen"); the
// page records the time of the first mark of each name. The app loop calls it for
// each of the game's milestones (engine/platform/milestones.h): the game itself marks
// milestones and never talks to the page.
void PublishPageEvent(const char* name);

// Hands the page a figure it watches, each time it changes ("steering": the browser
// tests time a touch until the frame that shows the wheel turned).
void PublishPageValue(const char* name, double value);

// True when the browser's animation frames pace the loop (WaitForBrowserFrame): the
// display's refresh then stands for the vertical sync.
bool BrowserPacesFrames();

// Hands the page its turn and returns at the browser's next animation frame (or, on a
// hidden page, soon after). Does nothing on the desktop.
void WaitForBrowserFrame();

// True while the page holds the game still: its pause screen is up, or the graphics
// context is lost. The loop then treats the game as sent to the background.
bool PageHoldsGame();

// True once after the page saw the browser give back a lost graphics context: the GL
// objects made before are gone, and whoever owns the device makes them again.
bool TakeGraphicsRestored();

// The safe area the page last reported (CSS env(safe-area-inset-*)); unknown on the
// desktop and until the page reports.
struct SafeArea;
SafeArea PageSafeArea();

// Seconds the game's thread has spent working (not waiting for the browser) since
// start: in the browser the only CPU clock there is. 0 on the desktop.
double BrowserBusySeconds();

}  // namespace engine
