/*
 * Keeps shared ownership of the tweens and moves the top-level ones from a subscription to the
 * frame's tween phase. Killing only marks a node. The list shrinks solely at the end of Update, so
 * callbacks can kill or add tweens while a loop is walking it by index. Nodes that a sequence has
 * taken over are skipped and then dropped from the list.
 */
#include "engine/tween/tween_player.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

TweenPlayer::TweenPlayer(World& world) : world_(world) {
    phase_ = world_.phase(FramePhase::Tweens).Subscribe([this] { Update(); });
}

TweenPlayer::~TweenPlayer() {
    // Handles and awaiting routines may outlive the player; their nodes read as killed.
    for (auto& node : tweens_) {
        // Cleared before the kill, since the clock points into a world that a surviving handle
        // must not read through this node.
        node->clock = nullptr;
        node->Kill(false);
    }
}

void TweenPlayer::Add(std::shared_ptr<detail::TweenNode> node) {
    if (!node) {
        return;
    }
    node->clock = &world_.time();
    node->resetFrame = world_.time().frameCount;
    tweens_.push_back(std::move(node));
}

void TweenPlayer::Update() {
    const Time& time = world_.time();
    // The count is fixed before the loop, so tweens appended by callbacks wait for the next pass.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy keeps the node alive through its own callbacks, which may add tweens.
        const std::shared_ptr<detail::TweenNode> node = tweens_[i];
        if (node->killed() || node->nested) {
            continue;
        }
        if (node->TargetGone()) {
            node->Kill(false);
            continue;
        }
        if (!node->playing) {
            continue;
        }
        double dt = node->unscaled ? time.unscaledDeltaTime : time.frameDeltaTime;
        if (node->resetFrame == time.frameCount) {
            dt = 0.0;
        }
        // A fresh node goes through even with no time to add, so its start is shown at once.
        // Others are skipped while time stands still, which also keeps onUpdate quiet during a
        // pause.
        if (dt <= 0.0 && !node->fresh()) {
            continue;
        }
        try {
            node->Goto(node->elapsed() + dt);
            // A callback inside Goto may already have killed the node.
            if (node->completed() && !node->killed()) {
                if (node->autoKill) {
                    node->Kill(true);
                } else {
                    node->playing = false;
                }
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("tween stopped by an exception: ") + e.what());
            node->Kill(false);
        } catch (...) {
            Log::Error("tween stopped by an unknown exception");
            node->Kill(false);
        }
    }
    std::erase_if(tweens_, [](const auto& node) { return node->killed() || node->nested; });
}

template <class Pred>
int TweenPlayer::KillWhere(Pred pred, bool complete) {
    int killed = 0;
    // By index, on copies: OnComplete and OnKill may create tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<detail::TweenNode> node = tweens_[i];
        if (node->killed() || node->nested || !pred(*node)) {
            continue;
        }
        if (complete && !node->TargetGone()) {
            node->Complete();
        }
        // The target is tested again because the callbacks run by Complete may have destroyed it,
        // in which case onKill is skipped.
        node->Kill(!node->TargetGone());
        ++killed;
    }
    return killed;
}

int TweenPlayer::KillAll(const Object& target, bool complete) {
    return KillWhere(
        [&target](const detail::TweenNode& n) { return n.hasTarget && n.target.get() == &target; }, complete);
}

int TweenPlayer::KillAll(bool complete) {
    return KillWhere([](const detail::TweenNode&) { return true; }, complete);
}

std::size_t TweenPlayer::activeCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& node) {
        return !node->killed() && !node->nested && !node->TargetGone();
    }));
}

}  // namespace engine
