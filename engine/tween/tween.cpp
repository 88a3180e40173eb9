/*
 * Implements the handle's operations on a node that the world's TweenPlayer advances. Settings go
 * through Lock, playback control through LockControllable, which also turns away tweens driven by
 * a sequence. IsComplete, Elapsed, Duration and IsDoneAt lock the weak pointer directly, so they
 * still answer for a killed tween while something holds its node.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/tween/tween_player.h"

namespace engine {

void TweenAwaiter::await_suspend(std::coroutine_handle<> h) const {
    // The condition captures its own shared pointer, so the node stays readable for as long as the
    // wait is checked.
    RoutineScheduler::Suspend(h, WaitKind::Until, 0.0, [node = node_] { return node->finished(); });
}

int Tween::KillAll(Object& target, bool complete) {
    return target.world().Get<TweenPlayer>().KillAll(target, complete);
}

Tween Tween::Adopt(World& world, std::shared_ptr<detail::TweenNode> node) {
    // The handle must be made before node is moved into the player, or it would be empty.
    Tween handle(node);
    world.Get<TweenPlayer>().Add(std::move(node));
    return handle;
}

std::shared_ptr<detail::TweenNode> Tween::Lock() const {
    auto node = node_.lock();
    // Testing the target here makes the handle inert as soon as the object is gone, even if the
    // node still exists.
    return node && !node->killed() && !node->TargetGone() ? node : nullptr;
}

std::shared_ptr<detail::TweenNode> Tween::LockControllable() const {
    auto node = Lock();
    return node && !node->nested ? node : nullptr;
}

Tween& Tween::SetEase(Easing ease) {
    if (auto n = Lock()) {
        n->ease = std::move(ease);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude) {
    return SetEase(Easing(ease, overshootOrAmplitude));
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    return SetEase(Easing(ease, amplitude, period));
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    return SetEase(Easing(curve));
}

Tween& Tween::SetDelay(float seconds) {
    if (auto n = Lock()) {
        // Written so that a NaN delay becomes 0 as well as a negative one.
        n->delay = seconds > 0.f ? seconds : 0.f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto n = Lock()) {
        n->loops = loops < 0 ? -1 : loops;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto n = Lock()) {
        n->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetTarget(Object& target) {
    if (auto n = Lock()) {
        n->target = Ref<Object>(&target);
        // Lets a tween that never had a target be told from one whose target was destroyed.
        n->hasTarget = true;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto n = Lock()) {
        n->relative = relative;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto n = Lock()) {
        n->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto n = Lock()) {
        n->onStart = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto n = Lock()) {
        n->onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto n = Lock()) {
        n->onComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto n = Lock()) {
        n->onKill = std::move(fn);
    }
    return *this;
}

void Tween::Pause() {
    if (auto n = LockControllable()) {
        n->playing = false;
    }
}

void Tween::Play() {
    // A completed tween is not resumed; Restart is the way to run it again.
    if (auto n = LockControllable(); n && !n->completed()) {
        n->playing = true;
    }
}

void Tween::Restart() {
    if (auto n = LockControllable()) {
        n->Rewind();
        n->playing = true;
        // Notes the clock frame in which the rewind happened, or -1 when the node has no clock.
        n->resetFrame = n->clock != nullptr ? n->clock->frameCount : -1;
    }
}

void Tween::Kill(bool complete) {
    if (auto n = LockControllable()) {
        if (complete) {
            n->Complete();
        }
        n->Kill(true);
    }
}

void Tween::Complete() {
    if (auto n = LockControllable()) {
        n->Complete();
        // Read after Complete(), so an OnComplete callback can still change autoKill. The local n
        // keeps the node alive while callbacks run.
        if (n->autoKill) {
            n->Kill(true);
        } else {
            n->playing = false;
        }
    }
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

// Uses Lock, so a tween inside a sequence reports its own flag.
bool Tween::IsPlaying() const {
    auto n = Lock();
    return n && n->playing && !n->completed();
}

bool Tween::IsComplete() const {
    auto n = node_.lock();
    return n && n->completed();
}

float Tween::Elapsed() const {
    auto n = node_.lock();
    return n ? static_cast<float>(n->elapsed()) : 0.f;
}

float Tween::Duration(bool includeLoopsAndDelay) const {
    auto n = node_.lock();
    if (!n) {
        return 0.f;
    }
    if (!includeLoopsAndDelay) {
        return static_cast<float>(n->LoopDuration());
    }
    // With a delay of 0.5 and three loops of 2 s this is 6.5, against 2 for the single loop above.
    // An endless tween has an infinite span, reported as -1.
    const double span = n->Span();
    return std::isinf(span) ? -1.f : static_cast<float>(span);
}

bool Tween::IsDoneAt(double elapsed) const {
    auto n = node_.lock();
    // A handle whose node is gone counts as done at any time.
    return !n || n->IsDoneAt(elapsed);
}

}  // namespace engine
