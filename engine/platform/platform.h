// The platform services of one running game, reached as world.Get<engine::Platform>().
//
// Every service starts as its desktop or recording form, so a test gets a complete,
// inert platform for free; the executable points the data folder, preferences and
// clock at the real ones before the first scene loads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/background_clock.h"
#include "engine/platform/haptics.h"
#include "engine/platform/preferences.h"
#include "engine/platform/rating_prompt.h"
#include "engine/platform/reachability.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/sdk_services.h"
#include "engine/platform/url_opener.h"
#include "engine/platform/utc_clock.h"

namespace engine {

// What the game asked of the display; the app loop applies it.
struct DisplaySettings {
    int targetFrameRate = -1;  // -1: the platform default
    int vSyncCount = 0;
};

// The parts of the screen the system draws over (a notch, rounded corners, the home
// bar), as shares of the screen's width (left, right) and height (top, bottom), where
// the platform reports them (the web page does); `known` false: the game's own guess.
struct SafeArea {
    bool known = false;
    float top = 0.f, right = 0.f, bottom = 0.f, left = 0.f;
};

class Platform : public WorldService {
  public:
    explicit Platform(World& world) : world_(&world) {}

    // Real seconds since the application started: the frame clock plus what it does
    // not see (the time in the background, measured by the app loop on the wall
    // clock, and what clamped frames dropped).
    double realtimeSinceStartup() const {
        return world_->time().unscaledTime + background.Seconds(*utcClock);
    }
    BackgroundClock background;

    std::filesystem::path dataFolder;  // the persistent folder; empty until set
    std::unique_ptr<Preferences> preferences = std::make_unique<MemoryPreferences>();
    std::unique_ptr<UtcClock> utcClock = std::make_unique<ManualUtcClock>(0);
    std::string systemLanguage = "English";
    Haptics haptics;
    RemoteSettings remoteSettings;
    Analytics analytics;
    Social social;
    RatingPrompt ratingPrompt;
    Reachability reachability;
    UrlOpener urlOpener;
    DisplaySettings display;
    SafeArea safeArea;

  private:
    World* world_;
};

}  // namespace engine
