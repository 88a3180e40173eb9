// The world's tween player: advances every running tween once per frame.
//
// A WorldService (world.Get<TweenPlayer>()), created by the first tween of a world. In
// FramePhase::Tweens (after routines, before OnLateFrame) it moves each playing
// top-level tween on by the frame's scaled duration, or its unscaled duration for
// tweens marked SetUpdate(true); a tween created or restarted earlier in the same
// frame is moved to time 0 instead, so its time counts from the frame it was made in.
// Tweens created during the pass are first moved in the next frame. Tweens whose target
// is destroyed are dropped without touching it; a callback that throws is logged as an
// error and its tween killed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/tween/tween_node.h"

namespace engine {

class TweenPlayer final : public WorldService {
  public:
    explicit TweenPlayer(World& world);
    ~TweenPlayer() override;

    void Add(std::shared_ptr<detail::TweenNode> node);

    // Kills the live top-level tweens whose target is `target` (or all of them),
    // completing them first when asked; returns how many were killed.
    int KillAll(const Object& target, bool complete = false);
    int KillAll(bool complete = false);

    // Live top-level tweens (sequences count once, with what they hold).
    std::size_t activeCount() const;

  private:
    void Update();
    template <class Pred>
    int KillWhere(Pred pred, bool complete);

    World& world_;
    std::vector<std::shared_ptr<detail::TweenNode>> tweens_;
    Subscription phase_;
};

}  // namespace engine
