// The results an ad provider would report. The game has no provider: screens keep a
// handler for each result (a reward grants what the direct click grants, a failure lets
// the screen take clicks again), and nothing calls them.
#pragma once

#include <cstdint>

namespace AdsManagement {

enum class RewardedVideoEvent : std::int32_t { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };
enum class InterstitialEvent : std::int32_t { Opened = 0, Closed = 1, Failed = 2 };
enum class BannerEvent : std::int32_t { Loaded = 0, LoadFailed = 1, Clicked = 2, Dismissed = 3 };

}  // namespace AdsManagement
