// Sequences: tweens and callbacks placed on one timeline, played as one tween.
//
//   Sequence s = Sequence::Create(world);
//   s.Append(ScaleTo(star, 0.f, 0.1f))
//       .Insert(0.1f, ScaleTo(star, 1.f, 1.5f).SetEase(Ease::OutElastic, 1.3f))
//       .AppendInterval(1.f)
//       .AppendCallback([&] { ... });
//   s.SetLoops(-1);
//
// Append puts a tween at the current end of the timeline, Join at the start time of the
// item added last, Insert at a given time; callbacks likewise. A sequence is a Tween:
// it has its own delay, loops (a Restart loop rewinds every child to its start value
// first, a Yoyo loop plays the timeline backwards), ease (Linear unless set; easing
// the whole remaps its timeline), target and callbacks, and may be nested in another
// sequence. Build it in the frame it is created: once the player has moved it, and for
// tweens the player has already moved, additions are refused with a warning. A tween
// that loops forever plays once inside a sequence. A child whose own target is
// destroyed drops out silently while the rest plays on; KillAll(target) reaches only
// top-level tweens, so give the sequence itself the target that should end it.
#pragma once

#include <functional>

#include "engine/core/fwd.h"
#include "engine/tween/tween.h"

namespace engine {

namespace detail {
class SequenceNode;
}

class Sequence : public Tween {
  public:
    Sequence() = default;
    static Sequence Create(World& world);

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  private:
    explicit Sequence(std::shared_ptr<detail::TweenNode> node) : Tween(std::move(node)) {}
    std::shared_ptr<detail::SequenceNode> Node() const;
    static std::shared_ptr<detail::TweenNode> NodeOf(const Tween& tween);
};

}  // namespace engine
