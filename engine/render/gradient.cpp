/*
 * Evaluates keyframed colours and floats over time. Each constructor and SetKeys leaves a
 * non-empty list sorted by time, and sample() relies on both, so a new way of filling the lists
 * has to keep them. Colour and alpha are sampled separately and joined in Evaluate.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

namespace {

// Needs at least one key, in ascending time. Keys at 0 and 1 with values 2 and 4 give 2.5 at t =
// 0.25; a t past the last key falls through the loop to that key's value.
template <class Key, class Value, class Get>
Value sample(const std::vector<Key>& keys, float t, Get get) {
    if (t <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            // Keys with equal times make a step: t at that time takes the first one's value, and a
            // larger t continues from the last.
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return glm::mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}

// A stable sort keeps keys of equal time in the caller's order, which decides the two sides of a
// step.
template <class Key>
void sortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient() : colorKeys_{{glm::vec3(1.0f), 0.0f}}, alphaKeys_{{1.0f, 0.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::constant(glm::vec4 color) {
    return Gradient({{glm::vec3(color), 0.0f}}, {{color.w, 0.0f}});
}

Gradient Gradient::between(glm::vec4 from, glm::vec4 to) {
    return Gradient({{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, {{from.w, 0.0f}, {to.w, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ =
        colorKeys.empty() ? std::vector<GradientColorKey>{{glm::vec3(1.0f), 0.0f}} : std::move(colorKeys);
    alphaKeys_ = alphaKeys.empty() ? std::vector<GradientAlphaKey>{{1.0f, 0.0f}} : std::move(alphaKeys);
    sortByTime(colorKeys_);
    sortByTime(alphaKeys_);
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 color =
        sample<GradientColorKey, glm::vec3>(colorKeys_, t, [](const GradientColorKey& k) { return k.color; });
    const float alpha =
        sample<GradientAlphaKey, float>(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return {color, alpha};
}

ParticleCurve::ParticleCurve() : keys_{{0.0f, 1.0f}} {}

ParticleCurve::ParticleCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    if (keys_.empty()) {
        keys_ = {{0.0f, 1.0f}};
    }
    sortByTime(keys_);
}

ParticleCurve ParticleCurve::constant(float value) {
    return ParticleCurve({{0.0f, value}});
}

ParticleCurve ParticleCurve::linear(float from, float to) {
    return ParticleCurve({{0.0f, from}, {1.0f, to}});
}

float ParticleCurve::Evaluate(float t) const {
    return sample<CurveKey, float>(keys_, t, [](const CurveKey& k) { return k.value; });
}

}  // namespace engine
