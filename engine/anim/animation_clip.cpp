/*
 * Stores keyframe tracks and timed events, and computes a track's value at a given time. Adding a
 * track checks its keys and adding an event keeps the list sorted, so evaluation and the length
 * calculation can rely on that order. Both calls return the clip, which allows chaining.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// Outside the keys the nearest end value is held, and an empty track gives 0. These early returns
// matter to the search below, which needs a key on either side of the time.
float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The first key after `time`; keys are sorted, so the segment is [next - 1, next].
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // Constant tracks hold the earlier key's value until the next key. The span test also prevents
    // a division by zero.
    if (span <= 0.f || interpolation == Interpolation::Constant) {
        return a.value;
    }
    // The fraction of the segment covered: between keys at 1 and 3, time 2.5 gives 0.75, so a
    // linear track from 10 to 20 returns 17.5.
    const float s = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) {
        return a.value + (b.value - a.value) * s;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite weights. Tangents are slopes per unit of time, hence the factor `span`. At s =
    // 0.5 the values weigh 0.5 each and the tangents 0.125 and -0.125.
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

AnimationClip& AnimationClip::AddTrack(std::string property, std::vector<Keyframe> keys,
                                       Interpolation interpolation) {
    if (keys.empty()) {
        throw std::invalid_argument("clip \"" + name_ + "\": track \"" + property + "\" has no keys");
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Written as a negation so that NaN times fail too, along with equal and decreasing ones.
        if (!(keys[i].time > keys[i - 1].time)) {
            throw std::invalid_argument("clip \"" + name_ + "\": keys of \"" + property +
                                        "\" are not in increasing time");
        }
    }
    tracks_.push_back(AnimationTrack{std::move(property), interpolation, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name) {
    // Finds the place after events of the same time, so those keep the order in which they were
    // added.
    auto at = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, AnimationEvent{time, std::move(name)});
    return *this;
}

// A negative stored length means it is derived from the latest key or event, or 0 if there are
// none. Reading each track's last key relies on AddTrack refusing empty ones.
float AnimationClip::length() const {
    if (length_ >= 0.f) {
        return length_;
    }
    float end = 0.f;
    for (const AnimationTrack& t : tracks_) {
        end = std::max(end, t.keys.back().time);
    }
    for (const AnimationEvent& e : events_) {
        end = std::max(end, e.time);
    }
    return end;
}

}  // namespace engine
