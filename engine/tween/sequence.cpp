/*
 * Forwards the building calls of a sequence handle to its SequenceNode, which does the timeline
 * arithmetic. A call locks the node, passes the item on and logs a warning when the handle is dead
 * or the node returns false. A refusal still returns the handle, so a chain goes on and the next
 * Append lands at the unmoved end.
 */
#include "engine/tween/sequence.h"

#include "engine/core/log.h"
#include "engine/tween/sequence_node.h"

namespace engine {

namespace {
void Refused(const char* what) {
    Log::Warning(std::string("sequence ") + what +
                 " refused: the sequence or the tween has already been played, killed or nested");
}
}  // namespace

// The handle keeps only a weak pointer, so after the return it is the reference passed on through
// Adopt that can keep the node alive.
Sequence Sequence::Create(World& world) {
    auto node = std::make_shared<detail::SequenceNode>();
    Tween::Adopt(world, node);
    return Sequence(std::move(node));
}

std::shared_ptr<detail::SequenceNode> Sequence::Node() const {
    return std::static_pointer_cast<detail::SequenceNode>(Lock());
}

// A dead or empty handle gives null, which SequenceNode::Insert refuses.
std::shared_ptr<detail::TweenNode> Sequence::NodeOf(const Tween& tween) {
    return tween.Lock();
}

Sequence& Sequence::Append(const Tween& tween) {
    auto n = Node();
    if (!n || !n->Append(NodeOf(tween))) {
        Refused("Append");
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto n = Node();
    if (!n || !n->Join(NodeOf(tween))) {
        Refused("Join");
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    auto n = Node();
    if (!n || !n->Insert(atSeconds, NodeOf(tween))) {
        Refused("Insert");
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto n = Node();
    if (!n || !n->AppendInterval(seconds)) {
        Refused("AppendInterval");
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto n = Node();
    if (!n || !n->AppendCallback(std::move(fn))) {
        Refused("AppendCallback");
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    auto n = Node();
    if (!n || !n->InsertCallback(atSeconds, std::move(fn))) {
        Refused("InsertCallback");
    }
    return *this;
}

}  // namespace engine
