/*
 * Lays items on a timeline and moves them to whatever position the sequence is rendered at. Render
 * first finishes the loops passed since the last call, then maps the position through TimelineAt
 * and lets RenderRange move children and fire callbacks between the old and new times.
 * renderedLoop_ and renderedAt_ carry that state from step to step, so they must change together
 * with any rewind.
 */
#include "engine/tween/sequence_node.h"

#include <algorithm>

namespace engine::detail {

namespace {
// Lies below time 0 so that a callback placed at 0 still counts as crossed by the first step.
constexpr double kBeforeStart = -1.0;
// A step that crosses more loops than this skips whole pairs of loops (keeping the
// direction of a Yoyo) instead of replaying each one.
constexpr std::int64_t kMaxLoopsPerStep = 64;
}  // namespace

SequenceNode::SequenceNode() {
    ease = Easing(Ease::Linear);
}

bool SequenceNode::Insert(double at, std::shared_ptr<TweenNode> child) {
    if (!Open() || !child || child->killed() || child->nested || !child->fresh() || child->Contains(this)) {
        return false;
    }
    child->nested = true;  // from here on an endless child counts as one loop
    at = std::max(0.0, at);
    // Span() must be read after nested is set, since an endless span would make end_ infinite. A
    // child of 0.5 s inserted at 1 leaves an end_ of 2 alone.
    end_ = std::max(end_, at + child->Span());
    lastStart_ = at;
    if (!items_.empty() && at < items_.back().start) {
        sorted_ = false;
    }
    items_.push_back(Item{at, std::move(child), {}});
    return true;
}

bool SequenceNode::AppendInterval(double seconds) {
    if (!Open()) {
        return false;
    }
    end_ += std::max(0.0, seconds);
    return true;
}

bool SequenceNode::InsertCallback(double at, std::function<void()> fn) {
    if (!Open()) {
        return false;
    }
    at = std::max(0.0, at);
    end_ = std::max(end_, at);
    if (!items_.empty() && at < items_.back().start) {
        sorted_ = false;
    }
    items_.push_back(Item{at, nullptr, std::move(fn)});
    return true;
}

bool SequenceNode::Contains(const TweenNode* node) const {
    if (node == this) {
        return true;
    }
    return std::any_of(items_.begin(), items_.end(),
                       [node](const Item& it) { return it.tween && it.tween->Contains(node); });
}

// Turns a position within a loop into timeline time: with end_ 2, local 0.5 in the odd loop of a
// Yoyo gives 1.5. On the eased path the clamp holds an overshooting ease inside the timeline.
double SequenceNode::TimelineAt(Position p) const {
    if (end_ <= 0.0) {
        return 0.0;
    }
    const bool backwards = loopType == LoopType::Yoyo && p.loop % 2 == 1;
    if (ease.curve() == nullptr && ease.ease() == Ease::Linear) {
        return backwards ? end_ - p.local : p.local;
    }
    return std::clamp(end_ * static_cast<double>(EasedProgress(p)), 0.0, end_);
}

void SequenceNode::Render(Position p) {
    if (!sorted_) {
        std::stable_sort(items_.begin(), items_.end(),
                         [](const Item& a, const Item& b) { return a.start < b.start; });
        sorted_ = true;
    }
    if (p.loop - renderedLoop_ > kMaxLoopsPerStep) {
        // Leaves two or three loops to replay: from loop 0 to 100 it jumps to 98, from 0 to 101
        // also to 98. The jump is even, so renderedAt_ still fits the loop's direction. Callbacks
        // in the skipped loops do not run.
        renderedLoop_ += (p.loop - renderedLoop_ - 2) / 2 * 2;
    }
    while (renderedLoop_ < p.loop) {
        const double loopEnd = TimelineAt(Position{renderedLoop_, end_});
        RenderRange(renderedAt_, loopEnd);
        // A callback may have killed the sequence, so no later loop may be started.
        if (killed()) {
            return;
        }
        ++renderedLoop_;
        if (loopType == LoopType::Restart) {
            RewindChildren();
            renderedAt_ = kBeforeStart;
        } else {
            renderedAt_ = loopEnd;
        }
    }
    // Backwards across loops: only a sequence nested in a Yoyo sequence is moved so.
    while (renderedLoop_ > p.loop) {
        const double loopStart = TimelineAt(Position{renderedLoop_, 0.0});
        RenderRange(renderedAt_, loopStart);
        if (killed()) {
            return;
        }
        --renderedLoop_;
        if (loopType == LoopType::Restart) {
            RewindChildren();
            // Entering the previous loop from its end needs children that have begun and hold
            // their end values, hence the full forward pass before moving back.
            renderedAt_ = kBeforeStart;
            RenderRange(renderedAt_, end_);
            renderedAt_ = end_;
        } else {
            renderedAt_ = loopStart;
        }
    }
    const double at = TimelineAt(p);
    RenderRange(renderedAt_, at);
    renderedAt_ = at;
}

void SequenceNode::RenderRange(double from, double to) {
    constexpr double eps = kTweenTimeEpsilon;
    const std::size_t n = items_.size();
    if (to >= from) {
        for (std::size_t i = 0; i < n && !killed(); ++i) {
            Item& it = items_[i];
            if (it.tween) {
                TweenNode& c = *it.tween;
                if (!c.killed() && to + eps >= it.start) {
                    const double local = std::min(std::max(to - it.start, 0.0), c.Span());
                    // A child already at its place is not written again, but a fresh one must be
                    // sent even to 0 so that it begins.
                    if (c.fresh() || c.elapsed() != local) {
                        c.Goto(local);
                    }
                }
            } else if (from + eps < it.start && it.start <= to + eps) {
                Fire(it.callback);
            }
        }
        return;
    }
    for (std::size_t i = n; i-- > 0 && !killed();) {
        Item& it = items_[i];
        if (it.tween) {
            TweenNode& c = *it.tween;
            // A child that never began has no start value to return to, so it is left alone.
            if (!c.killed() && !c.fresh()) {
                const double local = std::clamp(to - it.start, 0.0, c.Span());
                if (c.elapsed() != local) {
                    c.Goto(local);
                }
            }
        } else if (to - eps <= it.start && it.start < from - eps) {
            Fire(it.callback);
        }
    }
}

// Last first matters when children share a value: after 1 to 0 and then 0 to 1.5, the second
// writes back 0 and the first then restores 1.
void SequenceNode::RewindChildren() {
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].tween) {
            items_[i].tween->Rewind();
        }
    }
}

void SequenceNode::RewindContent() {
    RewindChildren();
    renderedLoop_ = 0;
    renderedAt_ = kBeforeStart;
}

void SequenceNode::KillChildren() {
    for (Item& it : items_) {
        if (it.tween) {
            it.tween->Kill(false);
        }
    }
}

}  // namespace engine::detail
