// SyntheticInput: scripted fingers and keys for tests and the autopilot bot.
//
//   SyntheticInput& bot = world.Get<SyntheticInput>();
//   bot.Tap(0, {270.f, 480.f});                       // Began next frame, Ended the frame after
//   bot.Drag(0, {{100.f, 300.f}, {400.f, 300.f}}, 10);  // press, 10 frames of moves, release
//   bot.PressKey(Key::Left, 30);                      // held for 30 frames
//
// Scheduled events go into Input's queue at the start of the frame they are due, so
// they travel the same path as the platform's events. Frame offsets count frames from
// the next one (offset 0 = the next frame run). Positions are in pixels, origin
// bottom-left. A synthetic finger asks Input for the finger id equal to its number.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"

namespace engine {

class Input;

class SyntheticInput : public WorldService {
  public:
    explicit SyntheticInput(World& world);

    // Queues `event` for the frame `frameOffset` frames after the next one.
    void Schedule(int frameOffset, InputEvent event);

    void Press(int finger, Vec2 position, int frameOffset = 0);
    void Move(int finger, Vec2 position, int frameOffset = 0);
    void Release(int finger, Vec2 position, int frameOffset = 0);
    void Cancel(int finger, int frameOffset = 0);
    // Press at `position`, release there one frame later. Returns the frames it spans (2).
    int Tap(int finger, Vec2 position, int frameOffset = 0);
    // Press at path's first point; over the next `moveFrames` frames move along the path
    // at an even speed (by length), reaching its last point on the last of them; release
    // the frame after. Returns the frames it spans (moveFrames + 2). Throws
    // std::invalid_argument for an empty path or moveFrames < 1.
    int Drag(int finger, const std::vector<Vec2>& path, int moveFrames, int frameOffset = 0);

    void KeyDown(Key key, int frameOffset = 0);
    void KeyUp(Key key, int frameOffset = 0);
    // Key down, then up `holdFrames` frames later (at least 1).
    void PressKey(Key key, int holdFrames = 1, int frameOffset = 0);
    // The phone's back key, pressed for one frame.
    void Back(int frameOffset = 0);
    void Type(std::string text, int frameOffset = 0);

    // Events scheduled for frames not yet run.
    bool busy() const { return !scheduled_.empty(); }
    void Clear() { scheduled_.clear(); }

  private:
    void Feed();

    Input& input_;
    Subscription feedSubscription_;
    // Keyed by the absolute frame (Input::appliedFrames at application); multimap keeps
    // events of one frame in the order they were scheduled.
    std::multimap<std::int64_t, InputEvent> scheduled_;
};

}  // namespace engine
