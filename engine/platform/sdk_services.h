// The outside SDK seams the game calls at start-up: analytics and social
// initialisation, and the social app-activation report. Nothing is sent anywhere;
// the calls are recorded so the start-up sequence can be checked.
#pragma once

#include <functional>

namespace engine {

class Analytics {
  public:
    void Initialize() { ++initializeCalls_; }
    int initializeCalls() const { return initializeCalls_; }

  private:
    int initializeCalls_ = 0;
};

class Social {
  public:
    // Completes at once: there is no remote service to wait for.
    void Initialize(const std::function<void()>& onInitialized) {
        initialized_ = true;
        if (onInitialized) {
            onInitialized();
        }
    }
    bool initialized() const { return initialized_; }
    void ActivateApp() { ++activations_; }
    int activations() const { return activations_; }

  private:
    bool initialized_ = false;
    int activations_ = 0;
};

}  // namespace engine
