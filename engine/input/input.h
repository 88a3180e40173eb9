// Input: the touches, mouse and keyboard state of the current frame.
//
//   Input& input = world.Get<Input>();
//   for (int i = 0; i < input.touchCount(); ++i) {
//       const Touch& t = input.GetTouch(i);   // pixels, origin bottom-left, y up
//   }
//   float steer = input.GetAxisRaw("Horizontal");   // -1, 0 or 1 from arrows and A/D
//   if (input.backPressed()) { ... }                 // Escape or the phone's back key
//
// Events wait in a queue (filled by the platform's SDL translation or by SyntheticInput)
// and are applied once a frame in FramePhase::Input, so everything a component reads in
// OnFrame is the state of this frame. Rules of application:
//   - A finger that ended or was canceled last frame is gone; the others become
//     Stationary until they move.
//   - A press and its release never land in the same frame: when the release of a finger,
//     key or button pressed this frame is reached, it and every later event wait for the
//     next frame. So a quick tap is seen as Began in one frame and Ended in the next.
//   - Holding the left mouse button makes the mouse a finger. Finger ids are the lowest
//     free number; the mouse asks for 0 and a synthetic finger for its own number, and
//     get them when free.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace engine {

class Input : public WorldService {
  public:
    explicit Input(World& world);

    // ---- the queue -----------------------------------------------------------------
    void Enqueue(InputEvent event);
    std::size_t queuedEventCount() const { return queue_.size(); }
    // Runs at the start of every application, before the queue is read (SyntheticInput
    // feeds its scheduled events here).
    Event<>& onBeforeApply() { return onBeforeApply_; }
    // Applies the queue as the Input phase does; the phase calls it once a frame.
    void ApplyQueuedEvents();
    // How many times the queue has been applied (one per frame).
    std::int64_t appliedFrames() const { return appliedFrames_; }

    // ---- the screen ----------------------------------------------------------------
    // Size in pixels of the surface that touch positions refer to; set by the platform.
    IVec2 screenSize() const { return screenSize_; }
    void SetScreenSize(IVec2 pixels) { screenSize_ = pixels; }

    // ---- touches -------------------------------------------------------------------
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers went down. Throws std::out_of_range.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    // ---- mouse ---------------------------------------------------------------------
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(MouseButton button) const { return mouseHeld_[Index(button)]; }
    bool GetMouseButtonDown(MouseButton button) const { return mouseDown_[Index(button)]; }
    bool GetMouseButtonUp(MouseButton button) const { return mouseUp_[Index(button)]; }

    // ---- keyboard ------------------------------------------------------------------
    bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
    bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
    bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
    // "Horizontal": Right/D minus Left/A; "Vertical": Up/W minus Down/S; each -1, 0 or 1.
    // Throws std::invalid_argument for any other axis name.
    float GetAxisRaw(std::string_view axis) const;
    // Escape or the phone's back key went down this frame.
    bool backPressed() const { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return text_; }

  private:
    struct Finger {
        PointerSource source;
        std::int64_t pointerId;
        Touch touch;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtonCount = 3;

    static std::size_t Index(Key key);
    static std::size_t Index(MouseButton button);

    void BeginFrame();
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& e);
    bool PointerDown(PointerSource source, std::int64_t id, Vec2 position);
    bool PointerMove(PointerSource source, std::int64_t id, Vec2 position);
    bool PointerEnd(PointerSource source, std::int64_t id, Vec2 position, TouchPhase phase);
    void ReleaseAll();
    Finger* FindLive(PointerSource source, std::int64_t id);
    int AllocateFingerId(int preferred) const;
    void RebuildTouches();

    Subscription phaseSubscription_;
    Event<> onBeforeApply_;
    std::deque<InputEvent> queue_;
    std::int64_t appliedFrames_ = 0;
    IVec2 screenSize_{540, 960};

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;

    Vec2 mousePosition_{0.f};
    std::array<bool, kButtonCount> mouseHeld_{};
    std::array<bool, kButtonCount> mouseDown_{};
    std::array<bool, kButtonCount> mouseUp_{};

    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};
    std::string text_;
};

}  // namespace engine
