// The results an ad provider reports. The game has no provider: rewarded-video buttons
// grant their reward on the click, and the screens' result handlers take these values
// so a provider can be attached without changing them.
#pragma once

namespace AdsManagement {

enum class RewardedVideoEvent { Opened = 0, Closed = 1, Rewarded = 2, Failed = 3 };
enum class InterstitialEvent { Opened = 0, Closed = 1, Failed = 2 };
enum class BannerEvent { Loaded = 0, LoadFailed = 1, Clicked = 2, Dismissed = 3 };

}  // namespace AdsManagement
