// Colour gradients and keyframed float curves for particles and trails.
//
// A gradient has colour keys and alpha keys kept apart (so the hue of the colour keys can
// be changed while the fade stays), both sorted by time in 0..1 and interpolated
// linearly; outside the keys the end values hold. A ParticleCurve does the same for one
// float (size over lifetime, for example).
#pragma once

#include <vector>

#include "engine/math/types.h"

namespace engine {

struct GradientColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient {
  public:
    // Opaque white.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    static Gradient constant(glm::vec4 color);
    static Gradient between(glm::vec4 from, glm::vec4 to);

    glm::vec4 Evaluate(float t) const;

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    // Empty lists become a single white or opaque key.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

class ParticleCurve {
  public:
    // Constant 1.
    ParticleCurve();
    explicit ParticleCurve(std::vector<CurveKey> keys);
    static ParticleCurve constant(float value);
    static ParticleCurve linear(float from, float to);

    float Evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
