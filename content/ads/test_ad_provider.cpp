/*
 * Plays a pretend rewarded video: a card with a countdown that ends in a reward or, on a chosen
 * call, in a failure. AttachTestAds makes the canvas and the component, and OnCreate builds the
 * card and registers the provider with ApplicationManager. ShowRewardedVideo then stores the
 * callback and starts the timer, OnFrame runs it down, and Finish reports the outcome. One video
 * plays at a time, and each outcome is kept in videos_ for ToJson.
 */
#include "content/ads/test_ad_provider.h"

#include <cmath>
#include <utility>

#include "app/application_manager.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_style.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace Zorvan::Content {

namespace {

using AdsManagement::RewardedVideoEvent;

// Above every screen of the game, the fade curtain included.
constexpr int kCardSortOrder = 5000;

}  // namespace

void TestAdProvider::OnCreate() {
    // The provider sits on the root of its own canvas; the card is the canvas's child.
    object().DontDestroyOnLoad();
    const engine::UiPalette palette;
    const engine::UiTypography type;
    engine::RectTransform* root = object().GetComponent<engine::RectTransform>();
    // Without a RectTransform there is no card, and the provider is not registered either.
    if (root == nullptr) {
        return;
    }
    engine::UiImage& dim = engine::CreateImage(*root, "Card", "", engine::Color(0.02f, 0.02f, 0.05f, 0.94f));
    dim.rectTransform().StretchToParent();  // takes every touch while the video plays
    engine::UiImage& card = engine::CreateImage(dim.rectTransform(), "Frame", "", palette.rewardedDark);
    card.rectTransform().Place({0.5f, 0.5f}, {0.f, 0.f}, {900.f, 620.f});
    engine::Text& title =
        engine::CreateText(card.rectTransform(), "Title", "TEST AD", type.title, palette.textLight);
    title.rectTransform().Place({0.5f, 1.f}, {0.f, -110.f}, {820.f, 120.f});
    engine::Text& label =
        engine::CreateText(card.rectTransform(), "Placement", "", type.body, palette.textLight);
    label.rectTransform().Place({0.5f, 0.5f}, {0.f, 10.f}, {820.f, 100.f});
    engine::Text& countdown =
        engine::CreateText(card.rectTransform(), "Countdown", "", type.subtitle, palette.textLight);
    countdown.rectTransform().Place({0.5f, 0.f}, {0.f, 120.f}, {820.f, 100.f});
    card_ = engine::Ref<engine::Object>(&dim.object());
    label_ = engine::Ref<engine::Text>(&label);
    countdown_ = engine::Ref<engine::Text>(&countdown);
    dim.object().SetActive(false);
    ApplicationManager::SetRewardedVideoProvider(this);
}

void TestAdProvider::OnDestroy() {
    // Another provider may have been set since, and that one must stay.
    if (ApplicationManager::rewardedVideoProvider() == this) {
        ApplicationManager::SetRewardedVideoProvider(nullptr);
    }
}

void TestAdProvider::ShowRewardedVideo(const std::string& placement,
                                       AdsManagement::RewardedVideoResult onResult) {
    // A request during a video fails at once. It leaves the running video alone and does not raise
    // calls_, so it cannot shift which call failCall hits.
    if (playing()) {
        videos_.push_back({placement, "Failed"});
        if (onResult) {
            onResult(RewardedVideoEvent::Failed);
        }
        return;
    }
    ++calls_;
    failing_ = options.failCall && *options.failCall == calls_;
    placement_ = placement;
    // Finish calls this without a check, and calling an empty std::function throws, so a missing
    // callback becomes one that does nothing.
    onResult_ = onResult ? std::move(onResult) : [](RewardedVideoEvent) {};
    left_ = failing_ ? kFailSeconds : options.videoSeconds;
    engine::Log::Info("test ad: playing a rewarded video for " + placement_);
    if (label_) {
        label_->SetText(placement_);
    }
    if (card_) {
        card_->SetActive(true);
    }
    // Sent last, when the state and the card are ready for whatever the callback does. A failing
    // video is also reported as opened first.
    onResult_(RewardedVideoEvent::Opened);
}

void TestAdProvider::OnFrame() {
    if (!playing()) {
        return;
    }
    left_ -= time().unscaledDeltaTime;
    if (countdown_) {
        // Rounded up, so 2.3 seconds left reads as 3.
        countdown_->SetText(failing_ ? "no video"
                                     : "reward in " + std::to_string(static_cast<int>(std::ceil(left_))));
    }
    if (left_ <= 0.f) {
        Finish();
    }
}

void TestAdProvider::Finish() {
    if (card_) {
        card_->SetActive(false);
    }
    // Moved out and cleared before any call, so a callback that asks for another video does not
    // overwrite the function that is still running. Closed then still goes to the caller that got
    // Rewarded.
    AdsManagement::RewardedVideoResult onResult = std::move(onResult_);
    onResult_ = nullptr;
    videos_.push_back({placement_, failing_ ? "Failed" : "Rewarded"});
    engine::Log::Info("test ad: " + videos_.back().result + " for " + placement_);
    if (failing_) {
        onResult(RewardedVideoEvent::Failed);
    } else {
        onResult(RewardedVideoEvent::Rewarded);
        onResult(RewardedVideoEvent::Closed);
    }
}

// Lists outcomes in the order they were settled, so a refused request comes before the video it
// interrupted. With no videos the array is present but empty.
nlohmann::ordered_json TestAdProvider::ToJson() const {
    nlohmann::ordered_json out;
    out["provider"] = "test";
    out["videos"] = nlohmann::ordered_json::array();
    for (const Video& v : videos_) {
        out["videos"].push_back({{"placement", v.placement}, {"result", v.result}});
    }
    return out;
}

TestAdProvider& AttachTestAds(engine::World& world, TestAdOptions options) {
    engine::Canvas& canvas = engine::CreateCanvas(world, "TestAdProvider", kCardSortOrder);
    auto& ads = canvas.object().AddComponent<TestAdProvider>();
    // Set only after AddComponent returns, so OnCreate cannot count on the options.
    ads.options = options;
    return ads;
}

}  // namespace Zorvan::Content
