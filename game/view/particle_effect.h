// A particle effect as the game controls it: play and stop. The rendering layer owns the
// particles themselves (emission, lifetime, colours) and follows `isPlaying`.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Zorvan {

class ParticleEffect : public engine::Component {
  public:
    std::string effect;  // the content's effect name
    bool playOnEnable = false;

    bool isPlaying() const { return playing_; }
    // Times Play was called: lets the renderer restart a burst that is played again.
    int playCount() const { return playCount_; }

    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }

    void OnEnable() override {
        if (playOnEnable) {
            Play();
        }
    }

  private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace Zorvan
