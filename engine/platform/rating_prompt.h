// The rating prompt: asks the player to rate the game, no more often than its
// settings allow. Showing the question goes through an alert adapter, so a build can
// use the system's dialog or the game's own popup; without an adapter nothing shows.
#pragma once

#include <functional>
#include <string>

namespace engine {

class RatingPrompt {
  public:
    struct Settings {
        int minimumCustomEvents = 0;
        float postponeCooldownHours = 8.f;
        float delayAfterLaunchHours = 0.f;
    };
    enum class Answer { Rate, Postpone, Never };
    // Shows the question and reports the answer when the player gives it.
    using AlertAdapter = std::function<void(std::function<void(Answer)> onAnswer)>;

    void Configure(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }
    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void SetAlertAdapter(AlertAdapter adapter) { adapter_ = std::move(adapter); }

    // Asks through the adapter; returns false when no adapter is set.
    bool Show(std::function<void(Answer)> onAnswer) {
        if (!adapter_) {
            return false;
        }
        ++shown_;
        adapter_(std::move(onAnswer));
        return true;
    }
    int shownCount() const { return shown_; }

  private:
    Settings settings_;
    AlertAdapter adapter_;
    bool initialized_ = false;
    int shown_ = 0;
};

}  // namespace engine
