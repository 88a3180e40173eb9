// The node behind a Sequence: tweens and callbacks placed on one timeline (internal).
//
// Children are laid out when they are added and are driven only by the sequence. Within
// one step, children and callbacks are visited in time order (insertion order on equal
// times), so a tween that ends where the next one starts has written its end value
// before the next one reads its start. A Restart loop first rewinds every child (last
// first) to its start value; a Yoyo loop plays the timeline backwards. Callbacks run
// when the timeline passes their time in either direction.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_node.h"

namespace engine::detail {

class SequenceNode final : public TweenNode {
  public:
    SequenceNode();

    // False (and nothing changes) when the sequence has already begun, or when `child`
    // is killed, already nested, already advanced by the player, or contains this.
    bool Insert(double at, std::shared_ptr<TweenNode> child);
    bool Append(std::shared_ptr<TweenNode> child) { return Insert(end_, std::move(child)); }
    bool Join(std::shared_ptr<TweenNode> child) { return Insert(lastStart_, std::move(child)); }
    bool AppendInterval(double seconds);
    bool InsertCallback(double at, std::function<void()> fn);
    bool AppendCallback(std::function<void()> fn) { return InsertCallback(end_, std::move(fn)); }

    double LoopDuration() const override { return end_; }
    bool Contains(const TweenNode* node) const override;

  protected:
    void Render(Position p) override;
    void RewindContent() override;
    void KillChildren() override;

  private:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenNode> tween;  // or else
        std::function<void()> callback;
    };

    bool Open() const { return fresh() && !killed(); }
    double TimelineAt(Position p) const;
    void RenderRange(double from, double to);
    void RewindChildren();

    std::vector<Item> items_;
    bool sorted_ = true;
    double end_ = 0.0;
    double lastStart_ = 0.0;
    std::int64_t renderedLoop_ = 0;
    double renderedAt_ = -1.0;  // timeline position last rendered; below 0 = nothing yet
};

}  // namespace engine::detail
