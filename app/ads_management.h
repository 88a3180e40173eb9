// The results an ad provider reports, and the provider the game asks for rewarded videos.
//
// The shipped game attaches no provider: a rewarded-video button grants its reward at
// once, as a completed video would (ApplicationManager::ShowRewardedVideo reports
// Rewarded straight away). A provider, when one is attached, shows the video and reports
// Opened, then Rewarded and Closed, or Failed; each screen's result handler acts on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace AdsManagement {

enum class RewardedVideoEvent : std::int32_t { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };
enum class InterstitialEvent : std::int32_t { Opened = 0, Closed = 1, Failed = 2 };
enum class BannerEvent : std::int32_t { Loaded = 0, LoadFailed = 1, Clicked = 2, Dismissed = 3 };

using RewardedVideoResult = std::function<void(RewardedVideoEvent)>;

class RewardedVideoProvider {
  public:
    virtual ~RewardedVideoProvider() = default;
    // Whether a video can be shown now.
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a video for `placement` (the screen and button that asked for it) and reports
    // its results to `onResult`, later, on the main thread.
    virtual void ShowRewardedVideo(const std::string& placement, RewardedVideoResult onResult) = 0;
};

}  // namespace AdsManagement
