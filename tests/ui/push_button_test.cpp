/*
 * Checks the push button from touch to reaction: the click with its squash, bounce, haptics and
 * particles, repeat clicks while held, and the interactable state with its veil and notifications.
 * It also covers ad buttons, whose state depends on rewarded video availability, and the icon,
 * fade and shine effects. Each test calls Start to launch the app, builds a button from a template
 * with its own settings, then sends synthetic touches or changes app state and runs frames until
 * the effect is due.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/log.h"
#include "engine/input/synthetic_input.h"
#include "engine/platform/platform.h"
#include "tests/app/app_fixture.h"
#include "ui/push_button.h"

namespace Zorvan::test {
namespace {

using UI::PushButton;

// The screen centre, where every test button sits.
const engine::Vec2 kCentre{270.f, 480.f};

struct PushButtonTest : AppFixture {
    ApplicationManager* app = nullptr;
    engine::RectTransform* canvas = nullptr;

    // Separate from the constructor because enableAds has to be set before Launch, and it differs
    // from test to test.
    void Start(bool adsEnabled = false) {
        config->application.enableAds = adsEnabled;
        app = &Launch();
        Frames(3);
        canvas = &engine::RequireRectTransform(engine::CreateCanvas(*world, "UI").object());
    }

    // A 400 x 200 button in the middle of the screen, with a veil, a badge and one icon.
    PushButton& MakeButton(const std::function<void(PushButton&)>& setup = {}) {
        engine::Template t{"Button", [&](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               rt.SetSizeDelta({400.f, 200.f});
                               root.AddComponent<engine::UiImage>();
                               auto& button = root.AddComponent<PushButton>();
                               button.m_animationTransform = &rt;
                               button.m_blackVeilGameObject = &engine::CreateUiObject(rt, "Veil").object();
                               button.m_icons.emplace_back(&engine::CreateImage(rt, "Icon"));
                               button.m_clickParticles =
                                   &root.AddComponent<engine::ParticleSystemComponent>();
                               button.m_clickParticles->playOnEnable = false;
                               // Runs after the default wiring, so a test can override any of it.
                               // Calling an empty std::function would throw, hence the check.
                               if (setup) {
                                   setup(button);
                               }
                           }};
        return *world->Instantiate(t, &canvas->object()).GetComponent<PushButton>();
    }

    engine::SyntheticInput& fingers() { return world->Get<engine::SyntheticInput>(); }
    // A changed availability flag reaches the buttons only at the app's next poll; 70 frames,
    // about 1.17 s, cover it.
    void WaitForAvailabilityPoll() { Frames(70); }
};

TEST_F(PushButtonTest, ATapRunsTheClickReaction) {
    Start();
    PushButton& button = MakeButton([](PushButton& b) { b.m_bounceOnClick = true; });
    int clicks = 0;
    engine::Subscription sub = button.onClick.Subscribe([&] { ++clicks; });
    // The platform's counter may already be above zero, so the test compares against this starting
    // value.
    const int pulses = platform().haptics.pulseCount(engine::HapticType::Selection);

    // Sampled every frame of a press held for 6 frames: the squash while pressed, the
    // bounce past 1 after the click, then 1.
    fingers().Press(0, kCentre);
    fingers().Release(0, kCentre, 6);
    std::vector<float> scales;
    for (int frame = 0; frame < 26; ++frame) {
        Frames(1);
        scales.push_back(button.transform().localScale().x);
        // The eighth frame, by which the release after six held frames has been handled and the
        // click has run.
        if (frame == 7) {
            EXPECT_EQ(clicks, 1);
            EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::Selection), pulses + 1);
            EXPECT_TRUE(button.m_clickParticles->isPlaying());
        }
    }
    // Iterators are kept, not values, because their order in the list tells which extreme came
    // first.
    const auto squash = std::min_element(scales.begin(), scales.end());
    const auto bounce = std::max_element(scales.begin(), scales.end());
    EXPECT_LT(*squash, 0.95f) << "squashed while pressed";
    EXPECT_GT(*bounce, 1.05f) << "bounced past its size after the click";
    EXPECT_LT(squash, bounce) << "the squash comes first";
    EXPECT_EQ(scales.back(), 1.f) << "and back to its size";

    // The tap lands on the same spot as before, so only the state can explain the missing click.
    // The veil shows that state to the player.
    button.SetIsInteractable(false);
    fingers().Tap(0, kCentre);
    Frames(3);
    EXPECT_EQ(clicks, 1) << "a button that is not interactable does not click";
    EXPECT_TRUE(button.m_blackVeilGameObject->activeSelf());
}

TEST_F(PushButtonTest, AdButtonsFollowAdsAndRewardedVideoAvailability) {
    struct Case {
        bool adsEnabled;
        bool videoAvailable;
        bool wanted;
        bool active;
        bool interactable;
    };
    // A button is interactable only when it is both wanted and backed by an available video; with
    // ads off it is deactivated whatever the other two say.
    const Case cases[] = {
        {false, true, true, false, false},  // ads off: the button goes for good
        {true, true, true, true, true},
        {true, false, true, true, false},
        {true, true, false, true, false},  // not wanted: availability cannot override it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ads " << c.adsEnabled << ", video " << c.videoAvailable << ", wanted " << c.wanted);
        // Ads are configured ahead of the launch, so each case needs a new world and a reset
        // platform. Start then refreshes the app and canvas pointers, which belonged to the old
        // run.
        world = std::make_unique<engine::World>();
        ResetPlatform();
        Start(c.adsEnabled);
        // Set and polled before the button exists, so the button has to read the current state at
        // creation and cannot rely on a notification.
        app->m_isRewardedAvailable = c.videoAvailable;
        WaitForAvailabilityPoll();
        PushButton& button = MakeButton([&](PushButton& b) { b.m_adButton = true; });
        button.SetIsInteractable(c.wanted);
        EXPECT_EQ(button.object().activeSelf(), c.active);
        // A deactivated button is gone from the screen, so its state and veil are not looked at.
        if (c.active) {
            EXPECT_EQ(button.interactable(), c.interactable);
            EXPECT_EQ(button.m_blackVeilGameObject->activeSelf(), !c.interactable);
        }
    }
}

TEST_F(PushButtonTest, AnAdButtonChangesWithTheAvailabilityNotification) {
    Start(/*adsEnabled=*/true);
    PushButton& button = MakeButton([](PushButton& b) { b.m_adButton = true; });
    std::vector<bool> changes;
    // Subscribed after creation, so the list holds only the two changes made below and not the
    // initial state.
    engine::Subscription sub =
        button.onInteractableChangeAction.Subscribe([&](bool v) { changes.push_back(v); });
    ASSERT_TRUE(button.interactable());

    app->m_isRewardedAvailable = false;
    WaitForAvailabilityPoll();
    EXPECT_FALSE(button.interactable());
    app->m_isRewardedAvailable = true;
    WaitForAvailabilityPoll();
    EXPECT_TRUE(button.interactable());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // Made an ad button only after its creation: availability is read when it is enabled.
    PushButton& late = MakeButton();
    // The late switch alone does not make the button follow notifications: it stays interactable
    // through a poll that finds no video, until it is disabled and enabled again.
    late.SetAdButton(true);
    app->m_isRewardedAvailable = false;
    WaitForAvailabilityPoll();
    EXPECT_TRUE(late.interactable());
    late.object().SetActive(false);
    late.object().SetActive(true);
    EXPECT_FALSE(late.interactable());
}

TEST_F(PushButtonTest, OnlyRealChangesOfTheInteractableStateAreReported) {
    Start();
    PushButton& button = MakeButton();
    // The log line for a state change is the object's name, so a distinct one is given here.
    button.object().SetName("PlayBtn");
    engine::LogCapture log;
    int changes = 0;
    engine::Subscription sub = button.onInteractableChangeAction.Subscribe([&](bool) { ++changes; });

    // The button already is interactable, so nothing is reported or logged.
    button.SetIsInteractable(true);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.lines().empty());
    button.SetIsInteractable(false);
    // The repeated call changes nothing, which leaves one notification and one log line for the
    // pair.
    button.SetIsInteractable(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(log.texts(engine::LogLevel::Info), std::vector<std::string>{"PlayBtn"});
}

TEST_F(PushButtonTest, HoldingARepeatButtonClicksPastTheDelayAndThenEveryInterval) {
    Start();
    PushButton& button = MakeButton([](PushButton& b) {
        // Both times sit a little above a whole number of frames, so float error cannot shift a
        // repeat: 30 frames are 0.5 s, short of 0.51, and 31 are 0.517; 12 frames are 0.2 s, short
        // of 0.21, and 13 are 0.217.
        b.m_repeatOnHold = true;
        b.m_holdDelay = 0.51f;      // reached on the 31st frame held
        b.m_holdFrequency = 0.21f;  // 13 frames
    });
    int clicks = 0;
    engine::Subscription sub = button.onClick.Subscribe([&] { ++clicks; });

    // Held for the delay plus three intervals (68 frames): repeats on frames 31, 44, 57.
    fingers().Press(0, kCentre);
    // The next repeat would come on frame 70, so the release arrives first and the fourth click is
    // its own.
    fingers().Release(0, kCentre, 68);
    Frames(68);
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(button.isHolding());
    Frames(2);
    EXPECT_EQ(clicks, 4) << "the release clicks as usual";
    EXPECT_FALSE(button.isHolding());
}

TEST_F(PushButtonTest, AnEmptyIconHidesEveryIconImage) {
    Start();
    PushButton& button = MakeButton(
        [](PushButton& b) { b.m_icons.emplace_back(&engine::CreateImage(b.rectTransform(), "Icon2")); });
    // An empty sprite hides the images rather than leaving blank rectangles; setting a real one
    // has to bring them all back.
    button.SetIcon(engine::Sprite{});
    for (const auto& image : button.m_icons) {
        EXPECT_FALSE(image->object().activeSelf());
    }
    // A name is enough for the sprite to count as present; no texture is loaded.
    engine::Sprite star;
    star.name = "icon-star";
    button.SetIcon(star);
    for (const auto& image : button.m_icons) {
        EXPECT_TRUE(image->object().activeSelf());
        EXPECT_EQ(image->sprite().name, "icon-star");
    }
}

// Show, Hide and Fade on the button's own group: whichever is asked last decides the alpha.
TEST_F(PushButtonTest, TheLastFadeAskedForOwnsTheGroup) {
    Start();
    PushButton& button =
        MakeButton([](PushButton& b) { b.m_fadeGroup = &b.object().AddComponent<engine::CanvasGroup>(); });
    engine::CanvasGroup& group = *button.m_fadeGroup;
    // The calls are stored as functions so that one loop can run each pair in order; alpha is the
    // target of the second call.
    struct Case {
        std::function<void()> first, second;
        float alpha;
    };
    // The first fade lasts 1 s and the second 0.1 s. If the first were left running, it would
    // outlive the second and finish on its own target, for example 0 after Hide where 1 is wanted.
    const Case cases[] = {
        {[&] { button.Hide(1.f); }, [&] { button.Fade(1.f, 0.1f); }, 1.f},
        {[&] { button.Fade(0.f, 1.f); }, [&] { button.Show(0.1f); }, 1.f},
        {[&] { button.Show(1.f); }, [&] { button.Fade(0.25f, 0.1f); }, 0.25f},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the first call's target, so that call really has something to
        // fade.
        group.SetAlpha(c.alpha == 1.f ? 1.f : 0.f);
        c.first();
        Frames(12);
        c.second();
        // 12 + 70 frames make 1.37 s, past the point where an uncancelled first fade would have
        // ended.
        Frames(70);
        EXPECT_FLOAT_EQ(group.alpha(), c.alpha);
    }
}

TEST_F(PushButtonTest, TheShineSweepsAcrossThenWaitsAndStopsAtItsRestingPlace) {
    Start();
    PushButton& button = MakeButton([](PushButton& b) {
        b.m_isShining = true;
        b.m_shineImage = &engine::CreateImage(engine::RequireRectTransform(b.object()), "Shine");
        b.m_shineImage->rectTransform().SetSizeDelta({100.f, 200.f});
    });
    engine::Transform& shine = button.m_shineImage->transform();
    Frames(1);
    // Taken as the reference before the sweep, so the checks do not depend on where the layout
    // puts the shine.
    const float start = shine.localPosition().x;
    Frames(30 + 60);  // the 0.5 s start delay, then half of the 2 s sweep
    EXPECT_GT(shine.localPosition().x, start + 100.f);
    // One frame beyond the remaining second, so the sweep is over: 100 + 400 = 500 units from the
    // start.
    Frames(61);
    EXPECT_NEAR(shine.localPosition().x, start + 100.f + 400.f, 1e-3f) << "its width and the button's";
    // Another second without movement shows that the next sweep waits and does not follow on
    // directly.
    Frames(60);
    EXPECT_NEAR(shine.localPosition().x, start + 500.f, 1e-3f) << "then the pause";

    // Stopping puts the shine back at a fixed anchored position, wherever the sweep had taken it.
    button.StopShining();
    EXPECT_EQ(button.m_shineImage->rectTransform().anchoredPosition(), engine::Vec2(-50.f, -100.f));
}

}  // namespace
}  // namespace Zorvan::test
