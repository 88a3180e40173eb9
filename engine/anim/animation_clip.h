// AnimationClip: named tracks of float keyframes, plus events at clip times.
//
//   auto show = std::make_shared<AnimationClip>("Show", 0.4f);
//   show->AddTrack("alpha", {{0.f, 0.f}, {0.25f, 1.f}});
//   show->AddTrack("scale", {{0.f, 0.6f, 0.f, 4.f}, {0.4f, 1.f}}, Interpolation::Curve);
//   show->AddEvent(0.4f, "shown");
//
// A track drives one named property; an Animator maps property names to setters. A
// track holds its first value before its first key and its last value after its last.
// Interpolation between two keys is Constant (hold the earlier value), Linear, or Curve:
// a cubic Hermite segment leaving the earlier key with its outTangent and reaching the
// later one with its inTangent (value units per second; flat tangents ease in and out).
// The clip's length is the given one, or else the time of its last key or event.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Tracks share the tweens' key type, so the animator and tweens can meet in one file.
#include "engine/tween/animation_curve.h"

namespace engine {

enum class Interpolation { Constant, Linear, Curve };

struct AnimationTrack {
    std::string property;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // in increasing time

    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0.f;
    std::string name;
};

class AnimationClip {
  public:
    // A negative length means "up to the last key or event".
    explicit AnimationClip(std::string name, float length = -1.f, bool loop = false);

    // Throws std::invalid_argument for no keys or keys not in increasing time.
    AnimationClip& AddTrack(std::string property, std::vector<Keyframe> keys,
                            Interpolation interpolation = Interpolation::Linear);
    // Events are kept in time order; events at the same time keep the order they were added.
    AnimationClip& AddEvent(float time, std::string name);

    const std::string& name() const { return name_; }
    float length() const;
    void SetLength(float length) { length_ = length; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
