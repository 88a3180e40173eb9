// The timing core shared by every tween and sequence (internal to the tween module).
//
// A node is a pure function of its elapsed time: PositionAt(t) says which loop it is in
// and how far into it, IsDoneAt(t) whether it has ended. Goto(t) moves the node to time
// t, writes its value (or, for a sequence, moves its children) and runs the callbacks
// passed on the way. The TweenPlayer calls Goto once per frame with the elapsed time
// plus the frame's duration; a sequence calls Goto on its children. Game code never
// sees a node: it holds Tween and Sequence handles (tween.h, sequence.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // odd loops play backwards, from the end value to the start value
};

namespace detail {

// Frame times are floats summed in doubles: a tween of 0.3 s must end on the frame
// whose summed time reads 0.3 s even when the sum lands a hair below it.
inline constexpr double kTweenTimeEpsilon = 1e-6;

class TweenNode {
  public:
    struct Position {
        std::int64_t loop = 0;
        double local = 0.0;  // seconds into that loop, 0..LoopDuration()
    };

    TweenNode() = default;
    virtual ~TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;

    // ---- settings, written through the handles --------------------------------------
    float delay = 0.f;
    int loops = 1;  // -1 = forever
    LoopType loopType = LoopType::Restart;
    Easing ease;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // ---- bookkeeping of the player and of sequences ------------------------------------
    bool playing = true;
    bool nested = false;           // owned and driven by a sequence
    std::int64_t resetFrame = -1;  // frame of creation or restart: that frame adds no time
    const Time* clock = nullptr;   // the player's clock; null once the player is gone

    // ---- timing, pure -------------------------------------------------------------------
    // One loop, without the delay.
    virtual double LoopDuration() const = 0;
    // Loops as played: 0 counts as 1; forever counts as 1 inside a sequence or for a
    // node of no length.
    int EffectiveLoops() const;
    // Delay plus every loop; infinity for a node that loops forever.
    double Span() const;
    Position PositionAt(double elapsed) const;
    bool IsDoneAt(double elapsed) const;
    // The eased fraction of the way from start to end at a position (Yoyo applied).
    float EasedProgress(Position p) const;

    // ---- running ------------------------------------------------------------------------
    void Goto(double elapsed);
    // Puts the values back where the node started, without callbacks, ready to play again.
    void Rewind();
    // Jumps to the end (of the loop in progress, for a node that loops forever) and runs
    // the callbacks on the way, OnComplete last.
    void Complete();
    void Kill(bool runCallbacks);

    double elapsed() const { return elapsed_; }
    bool fresh() const { return fresh_; }
    bool started() const { return started_; }
    bool completed() const { return completed_; }
    bool killed() const { return killed_; }
    bool TargetGone() const;
    // What an awaiting routine waits for.
    bool finished() const { return killed_ || completed_ || TargetGone(); }

    // True when `node` is this node or nested somewhere inside it.
    virtual bool Contains(const TweenNode* node) const { return node == this; }

  protected:
    virtual void CaptureStart() {}
    virtual void Render(Position p) = 0;
    // Default: render the start of the first loop.
    virtual void RewindContent() { Render(Position{}); }
    virtual void KillChildren() {}
    // Runs a callback from a copy, so it may replace or clear itself; false when the
    // node was killed during it.
    bool Fire(const std::function<void()>& fn);

  private:
    void Arrive(double elapsed, Position p, bool complete);

    double elapsed_ = 0.0;
    bool fresh_ = true;  // never moved since creation or the last rewind
    bool started_ = false;
    bool captured_ = false;
    bool completed_ = false;
    bool killed_ = false;
};

}  // namespace detail
}  // namespace engine
