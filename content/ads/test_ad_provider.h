// A rewarded-video provider for tests and bot runs (--ads=test), in the manner of an ad
// SDK's test mode: every video "plays" as a labelled card over the whole screen for a
// few seconds and then pays, or fails on the call chosen with failCall.
//
//   auto& ads = AttachTestAds(world, {.videoSeconds = 3.f, .failCall = 2});
//   ...                                       // screens ask through ApplicationManager
//   for (const TestAdProvider::Video& v : ads.videos()) { ... }
//
// A video reports Opened when its card appears; after videoSeconds (unscaled time) it
// reports Rewarded then Closed, or, on the failing call, Failed after a second. One
// video plays at a time: a request made while the card is up fails at once. The card
// takes every touch while it is up. The provider survives scene loads and detaches
// itself from the application when destroyed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ads_management.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "nlohmann/json.hpp"

namespace Zorvan::Content {

struct TestAdOptions {
    float videoSeconds = 3.f;
    // The 1-based request that fails (none when empty).
    std::optional<std::int32_t> failCall;
};

class TestAdProvider : public engine::Component, public AdsManagement::RewardedVideoProvider {
  public:
    static constexpr float kFailSeconds = 1.f;

    struct Video {
        std::string placement;
        std::string result;  // "Rewarded" or "Failed"
    };

    TestAdOptions options;

    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(const std::string& placement,
                           AdsManagement::RewardedVideoResult onResult) override;

    bool playing() const { return static_cast<bool>(onResult_); }
    const std::string& placement() const { return placement_; }
    const std::vector<Video>& videos() const { return videos_; }
    // {"provider": "test", "videos": [{"placement", "result"}...]} for the run's report.
    nlohmann::ordered_json ToJson() const;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    void Finish();

    engine::Ref<engine::Object> card_;
    engine::Ref<engine::Text> label_;
    engine::Ref<engine::Text> countdown_;
    AdsManagement::RewardedVideoResult onResult_;
    std::string placement_;
    float left_ = 0.f;
    bool failing_ = false;
    std::int32_t calls_ = 0;
    std::vector<Video> videos_;
};

// Makes the provider on its own object and attaches it to the application.
TestAdProvider& AttachTestAds(engine::World& world, TestAdOptions options = {});

}  // namespace Zorvan::Content
