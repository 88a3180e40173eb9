/*
 * Turns an elapsed time into a loop and a local offset, then applies it through the virtual hooks
 * that derived nodes supply. Goto limits the time to the span and hands it to Arrive, which checks
 * the target, captures the start once, renders and runs the callbacks. Any of those callbacks may
 * kill the node, so killed_ is tested again after them. Rewind clears the progress flags but keeps
 * the captured start.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

int TweenNode::EffectiveLoops() const {
    if (loops == 0) {
        return 1;
    }
    if (loops < 0) {
        // Inside a sequence an endless child would make the span infinite, and a zero-length loop
        // would never advance, so both play once.
        return nested || LoopDuration() <= 0.0 ? 1 : -1;
    }
    return loops;
}

double TweenNode::Span() const {
    const int n = EffectiveLoops();
    if (n < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(delay) + LoopDuration() * n;
}

TweenNode::Position TweenNode::PositionAt(double elapsed) const {
    const double d = LoopDuration();
    const int n = EffectiveLoops();
    const double t = std::max(0.0, elapsed - static_cast<double>(delay));
    if (d <= 0.0) {
        // The loop index still matters at zero length: with 2 Yoyo loops it is 1, which is odd, so
        // EasedProgress flips 1 to 0.
        return {n - 1, 0.0};
    }
    const double q = std::floor(t / d);
    // The end belongs to the last loop: with d = 2, n = 3 and t = 6, q is 3 and the result is loop
    // 2 at 2.0, not loop 3 at 0.
    if (n >= 0 && q >= n) {
        return {n - 1, d};
    }
    return {static_cast<std::int64_t>(q), std::clamp(t - q * d, 0.0, d)};
}

bool TweenNode::IsDoneAt(double elapsed) const {
    return EffectiveLoops() >= 0 && elapsed >= Span() - kTweenTimeEpsilon;
}

float TweenNode::EasedProgress(Position p) const {
    const double d = LoopDuration();
    float f = d > 0.0 ? static_cast<float>(p.local / d) : 1.f;
    // Flipped before easing, so a backward loop retraces the same curve in reverse.
    if (loopType == LoopType::Yoyo && p.loop % 2 == 1) {
        f = 1.f - f;
    }
    return ease(f);
}

bool TweenNode::TargetGone() const {
    if (!hasTarget) {
        return false;
    }
    const Object* o = target.get();
    return o == nullptr || o->destroying();
}

bool TweenNode::Fire(const std::function<void()>& fn) {
    if (fn) {
        const std::function<void()> call = fn;
        call();
    }
    return !killed_;
}

void TweenNode::Goto(double elapsed) {
    const double span = Span();
    elapsed = std::max(0.0, elapsed);
    // Snapping to the span makes the last render land exactly on the end. An infinite span never
    // passes this test.
    if (elapsed >= span - kTweenTimeEpsilon) {
        elapsed = span;
    }
    Arrive(elapsed, PositionAt(elapsed), elapsed >= span);
}

void TweenNode::Arrive(double elapsed, Position p, bool complete) {
    if (killed_) {
        return;
    }
    if (TargetGone()) {
        Kill(false);
        return;
    }
    fresh_ = false;
    elapsed_ = elapsed;
    if (elapsed + kTweenTimeEpsilon < delay) {
        // Moved back into the delay (a sequence playing backwards): show the start.
        if (started_) {
            Render(Position{});
        }
        return;
    }
    if (!started_) {
        started_ = true;
        // The start value is read once, when the tween first begins; a restart or a
        // looping sequence replays from the same start.
        if (!captured_) {
            captured_ = true;
            CaptureStart();
        }
        if (!Fire(onStart)) {
            return;
        }
    }
    Render(p);
    if (killed_ || !Fire(onUpdate)) {
        return;
    }
    if (complete && !completed_) {
        // Set before the callback, so a Complete call made inside it returns at once.
        completed_ = true;
        Fire(onComplete);
    }
}

void TweenNode::Rewind() {
    if (killed_) {
        return;
    }
    if (!fresh_ && captured_ && !TargetGone()) {
        RewindContent();
    }
    fresh_ = true;
    started_ = false;
    completed_ = false;
    elapsed_ = 0.0;
}

void TweenNode::Complete() {
    if (killed_ || completed_) {
        return;
    }
    if (EffectiveLoops() >= 0) {
        Goto(Span());
        return;
    }
    const Position now = PositionAt(elapsed_);
    const double d = LoopDuration();
    // The position is passed explicitly because PositionAt would roll over: with delay 1, d = 2
    // and elapsed 6, the node is in loop 2 and goes to time 7, which PositionAt reads as the start
    // of loop 3.
    Arrive(static_cast<double>(delay) + d * static_cast<double>(now.loop + 1), Position{now.loop, d}, true);
}

void TweenNode::Kill(bool runCallbacks) {
    if (killed_) {
        return;
    }
    killed_ = true;
    playing = false;
    KillChildren();
    if (runCallbacks && onKill) {
        const std::function<void()> call = onKill;
        call();
    }
}

}  // namespace engine::detail
