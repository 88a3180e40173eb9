// Tweens: values animated over time, advanced once a frame by the world's TweenPlayer.
//
//   Tween t = Tween::To(world, [&] { return light.intensity; },
//                       [&](float v) { light.intensity = v; }, 2.f, 0.5f)
//                 .SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   ScaleTo(icon.transform(), 0.f, 0.3f, Ease::InBack).OnComplete([&] { ... });
//   co_await ScaleTo(panel, 1.f, 0.25f);        // in a routine: waits for the end
//
// A tween reads its start value when it begins (after its delay) and writes every
// frame until its end; it starts playing at once. Tweens are pure functions of their
// elapsed time, counted from the clock reading when it was made: made during a frame, it
// plays at time 0 in that frame's Tweens phase; each later frame adds its duration
// (scaled time, or unscaled after SetUpdate(true)). Settings are meant
// to be made right after creation; OnStart, OnUpdate (after each write), OnComplete and
// OnKill (after the end, or any kill) run on the main thread inside the Tweens phase.
//
// A Tween is a weak handle: once the tween has ended or was killed every operation on
// it does nothing and IsActive() is false, so handles may be kept in members and killed
// freely. A tween given SetTarget(object) dies silently (no callback runs) as soon as
// that object is destroyed, before it could write to it; the transform helpers set their
// transform's object as target. A tween WITHOUT a target must not outlive what its
// getter and setter touch: kill it when that goes away.
//
// Once added to a sequence a tween is driven by it: its own Pause, Play, Restart, Kill
// and Complete do nothing (use the sequence's), and it follows the sequence's clock
// whatever its own SetUpdate says; its delay still counts, on the sequence's timeline.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include "engine/core/coroutine.h"

#include "engine/core/fwd.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_node.h"
#include "engine/tween/value_tween.h"

namespace engine {

// What `co_await tween` gives: waits until the tween ends or is killed, then yields true
// when it ran to its end (false when killed, or when the handle was already empty). Like every Until wait, it
// is checked in the routine pass of the frame after the one the tween ended in.
class TweenAwaiter {
  public:
    explicit TweenAwaiter(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    bool await_ready() const noexcept { return !node_ || node_->finished(); }
    void await_suspend(std::coroutine_handle<> h) const;
    bool await_resume() const noexcept { return node_ && node_->completed(); }

  private:
    std::shared_ptr<detail::TweenNode> node_;
};

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

    // Tweens the value behind getter and setter to `end` over `duration` seconds.
    template <Tweenable T, class Getter, class Setter>
    static Tween To(World& world, Getter&& getter, Setter&& setter, const T& end, float duration) {
        auto node = std::make_shared<detail::ValueTweenNode<T>>(std::forward<Getter>(getter),
                                                                std::forward<Setter>(setter), end, duration);
        return Adopt(world, std::move(node));
    }

    // Kills every tween whose target is `target` (completing them first when asked);
    // returns how many.
    static int KillAll(Object& target, bool complete = false);

    // Hands a node to the world's player; the typed helpers build on this.
    static Tween Adopt(World& world, std::shared_ptr<detail::TweenNode> node);

    Tween& SetEase(Easing ease);
    // Back: the overshoot; Elastic: the amplitude.
    Tween& SetEase(Ease ease, float overshootOrAmplitude);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds before the tween begins (once, not per loop).
    Tween& SetDelay(float seconds);
    // Number of plays, -1 forever; counts the first play (Yoyo with 2: there and back).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTarget(Object& target);
    // The end value is an offset from the start value read when the tween begins.
    Tween& SetRelative(bool relative = true);
    // With false, a tween that reaches its end stays alive (paused at the end) so it can
    // be restarted; it must then be killed explicitly.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    // Back to the start value and the start of the delay, playing.
    void Restart();
    // With complete, first jumps to the end value and runs OnComplete. Then OnKill.
    void Kill(bool complete = false);
    // Jumps to the end value (of the loop in progress, for an endless tween) and runs
    // OnComplete; the tween then dies unless SetAutoKill(false).
    void Complete();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, delay included.
    float Elapsed() const;
    // One loop, or delay plus all loops (-1 when endless).
    float Duration(bool includeLoopsAndDelay = true) const;

    // The pure side: whether the tween has ended at `elapsed`, and the value it writes then.
    bool IsDoneAt(double elapsed) const;
    template <Tweenable T>
    std::optional<T> ValueAt(double elapsed) const {
        auto node = node_.lock();
        auto* value = dynamic_cast<const detail::ValueTweenNode<T>*>(node.get());
        if (value == nullptr || value->TargetGone()) {
            return std::nullopt;
        }
        return value->ValueAt(elapsed);
    }

    explicit operator bool() const { return IsActive(); }
    TweenAwaiter operator co_await() const { return TweenAwaiter(node_.lock()); }

  protected:
    friend class Sequence;
    std::shared_ptr<detail::TweenNode> Lock() const;
    // Null when the tween is gone or driven by a sequence.
    std::shared_ptr<detail::TweenNode> LockControllable() const;

  private:
    std::weak_ptr<detail::TweenNode> node_;
};

}  // namespace engine
