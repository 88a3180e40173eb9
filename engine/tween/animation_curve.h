// A keyframed curve of one float over time, evaluated with cubic Hermite segments.
//
//   AnimationCurve bob({{0.f, 0.f, 0.f, 2.f}, {0.5f, 1.f}, {1.f, 0.f, -2.f, 0.f}});
//   float y = bob.Evaluate(0.25f);
//
// Each key has a time, a value and the slopes (value per second) with which the curve
// arrives at it (inTangent) and leaves it (outTangent). Before the first key and after
// the last the curve holds the end values. A segment whose tangent at either end is
// infinite is a step: it holds the left key's value. Keys are kept sorted by time.
// Used by tweens as an ease (time and value both in 0..1) and by the animator.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys);  // NOLINT: lets a brace list of keys make a curve

    // A straight line from (t0, v0) to (t1, v1), and an S-curve with flat ends.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Inserts a key in time order (after keys of the same time); returns its index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // 0 for an empty curve.
    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
