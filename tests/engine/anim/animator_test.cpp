/*
 * Steps animators through whole frames and checks which state they are in, how far into it, which
 * events fired on which frame and what values reached the bindings. The fixture's animators live
 * in one world and write their events to one journal, numbered by a frame counter that runs on
 * through the test. A test builds clips and states first, then sets triggers or bools, runs frames
 * and compares. Tracks and clips are also checked on their own, without running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_bindings.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// Binary fractions keep clip times exact, so events land on known frames.
constexpr float kDt = 0.125f;

using Journal = std::vector<std::pair<int, std::string>>;  // (frame, event)

// Members are destroyed in reverse order, so the subscriptions go before the journal they write to
// and before the world that owns the animators.
class AnimatorTest : public ::testing::Test {
  protected:
    World world;
    Journal journal;
    std::vector<Subscription> subscriptions;
    int frame = 0;

    Animator& MakeAnimator() {
        // The object's name matters: the test for unknown names expects it in the log message.
        auto& a = world.CreateObject("animated").AddComponent<Animator>();
        subscriptions.push_back(
            a.onEvent.Subscribe([this](const std::string& e) { journal.emplace_back(frame, e); }));
        return a;
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the frame runs, so events of the first frame are journaled as 1.
            ++frame;
            world.RunFrame(dt);
        }
    }
};

// Clips are shared pointers, so several animators can play the same one.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), length, loop);
}

TEST_F(AnimatorTest, TriggerTransitionsAndEventsFireOncePerLoop) {
    auto idle = Clip("idle", 1.f, true);
    idle->AddEvent(0.f, "top").AddEvent(0.25f, "tick");
    idle->AddTrack("alpha", {{0.f, 0.f}, {1.f, 1.f}});
    auto show = Clip("show", 0.5f, false);
    show->AddEvent(0.5f, "shown");
    show->AddTrack("alpha", {{0.f, 1.f}, {0.5f, 3.f}});

    Animator& a = MakeAnimator();
    a.AddState("Idle", idle).AddState("Show", show).AddTriggerTransition("Idle", "Show", "Show");
    // A value the tracks do not produce, so a binding that is never called would be noticed.
    float alpha = -1.f;
    a.Bind("alpha", [&](float v) { alpha = v; });

    Frames(20);  // 2.5 s of the looping idle
    // At 0.125 s a frame, "top" fires on entry in frame 1 and then at each wrap, at 1 s (frame 8)
    // and 2 s (frame 16). "tick" at 0.25 s falls on frames 2, 10 and 18.
    const Journal idleEvents{{1, "top"}, {2, "tick"}, {8, "top"}, {10, "tick"}, {16, "top"}, {18, "tick"}};
    EXPECT_EQ(journal, idleEvents);
    EXPECT_EQ(a.currentStateName(), "Idle");
    // The normalized time keeps counting whole loops: 2.5 means two cycles and a half, and the
    // track is sampled at the half.
    EXPECT_FLOAT_EQ(a.normalizedTime(), 2.5f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);

    journal.clear();
    a.SetTrigger("Show");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Show");
    EXPECT_FALSE(a.IsTriggerSet("Show"));
    // The trigger is taken before time advances, so the new state already has the whole frame. The
    // track is then a quarter of the way from 1 to 3, which gives 1.5.
    EXPECT_FLOAT_EQ(a.stateTime(), 0.125f);
    EXPECT_FLOAT_EQ(alpha, 1.5f);
    Frames(10);  // well past the end: the event fired once, the pose holds the last key
    // Show was entered in frame 21 and its event sits at 0.5 s, four frames of 0.125 s, so it
    // fires in frame 24.
    EXPECT_EQ(journal, (Journal{{24, "shown"}}));
    EXPECT_FLOAT_EQ(alpha, 3.f);
    // A trigger no transition of this state uses stays set.
    a.SetTrigger("Show");
    Frames(1);
    EXPECT_TRUE(a.IsTriggerSet("Show"));
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndAnyStateNeverReentersItsTarget) {
    Animator& a = MakeAnimator();
    a.AddState("Closed", Clip("closed", 1.f, true)).AddState("Open", Clip("open", 1.f, true));
    a.AddBoolTransition("Closed", "Open", "open", true);
    a.AddBoolTransition(std::string(Animator::kAnyState), "Closed", "open", false);

    // The condition of the any-state transition now holds while its target is already the current
    // state.
    a.SetBool("open", false);
    Frames(4);
    EXPECT_EQ(a.currentStateName(), "Closed");
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f);  // the any-state transition did not restart it

    a.SetBool("open", true);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Open");
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "Open");
    // Three frames since entry, 3 x 0.125 s, so staying in Open with the bool still true does not
    // restart it.
    EXPECT_FLOAT_EQ(a.stateTime(), 0.375f);

    a.SetBool("open", false);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Closed");
    EXPECT_TRUE(a.GetBool("open") == false);
    // A bool that was never set reads as false and does not throw.
    EXPECT_FALSE(a.GetBool("never-set"));
}

TEST_F(AnimatorTest, ExitTimeTransitionHappensAtTheClipEndAndCarriesTheRest) {
    auto show = Clip("show", 0.5f, false);
    show->AddEvent(0.5f, "shown");
    auto visible = Clip("visible", 2.f, true);
    visible->AddEvent(0.f, "visible");
    visible->AddEvent(0.25f, "settled");

    Animator& a = MakeAnimator();
    a.AddState("Show", show).AddState("Visible", visible).AddExitTransition("Show", "Visible");
    Frames(3, 0.25f);  // 0.25, 0.5 → Show ends exactly; 0.75 → 0.25 s into Visible
    EXPECT_EQ(a.currentStateName(), "Visible");
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f);
    // Show ends exactly on frame 2 with nothing left over, yet Visible is entered in that same
    // frame, so its event at time 0 fires there, after "shown".
    EXPECT_EQ(journal, (Journal{{2, "shown"}, {2, "visible"}, {3, "settled"}}));

    // An overshooting frame: the exit lands mid-frame, the remainder plays in Visible.
    a.Play("Show");
    // Cleared after Play, so the journal holds only what the one long frame fires. Its 0.75 s
    // spend 0.5 s in Show and 0.25 s in Visible, just enough to reach "settled".
    journal.clear();
    Frames(1, 0.75f);
    EXPECT_EQ(a.currentStateName(), "Visible");
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f);
    EXPECT_EQ(journal, (Journal{{4, "shown"}, {4, "visible"}, {4, "settled"}}));
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTimeIsStopped) {
    auto clip = Clip("pop", 0.5f, false);
    Animator& scaled = MakeAnimator();
    scaled.AddState("Pop", clip).AddState("Done").AddExitTransition("Pop", "Done");
    Animator& unscaled = MakeAnimator();
    unscaled.AddState("Pop", clip).AddState("Done").AddExitTransition("Pop", "Done");
    unscaled.useUnscaledTime = true;

    // A time scale of 0 stops scaled time only. The unscaled animator gets 2 x 0.125 s = 0.25 s,
    // half of its 0.5 s clip, and reaches the end two frames later.
    world.time().timeScale = 0.f;
    Frames(2);
    EXPECT_EQ(scaled.currentStateName(), "Pop");
    EXPECT_FLOAT_EQ(scaled.stateTime(), 0.f);
    EXPECT_FLOAT_EQ(unscaled.normalizedTime(), 0.5f);
    Frames(2);
    EXPECT_EQ(unscaled.currentStateName(), "Done");
    EXPECT_EQ(scaled.currentStateName(), "Pop");
}

TEST_F(AnimatorTest, PlaySpeedAndDisable) {
    auto idle = Clip("idle", 2.f, true);
    idle->AddEvent(1.f, "mid");
    auto open = Clip("open", 1.f, false);
    open->AddEvent(1.f, "opened");
    Animator& a = MakeAnimator();
    a.AddState("idle", idle).AddState("open_coins", open).AddState("opened");
    a.AddTriggerTransition("idle", "open_coins", "open_coins").AddExitTransition("open_coins", "opened");

    // The second argument is a fraction of the clip: 0.5 of 2 s starts at 1 s.
    a.Play("idle", 0.5f);  // from the middle of the cycle: the event there fires on entry
    EXPECT_FLOAT_EQ(a.stateTime(), 1.f);
    Frames(1);
    EXPECT_EQ(journal, (Journal{{1, "mid"}}));

    // One frame is now 0.125 x 100 = 12.5 s, far beyond the 1 s clip, so the trigger, the event at
    // the end and the exit transition all happen within it.
    a.speed = 100.f;  // plays the whole opening in one frame
    a.SetTrigger("open_coins");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "opened");
    EXPECT_EQ(journal.back(), (std::pair<int, std::string>{2, "opened"}));

    // No transition from the current state uses this trigger, so it would stay set; together with
    // the bool it shows what switching the object off clears.
    a.SetTrigger("open_coins");
    a.SetBool("flag", true);
    a.object().SetActive(false);
    EXPECT_EQ(a.currentStateName(), "");
    a.object().SetActive(true);
    // Switching the object on starts again from the first state added, at once and without a frame
    // being run.
    EXPECT_EQ(a.currentStateName(), "idle");
    EXPECT_FALSE(a.IsTriggerSet("open_coins"));
    EXPECT_FALSE(a.GetBool("flag"));
    EXPECT_THROW(a.Play("nope"), std::invalid_argument);
}

TEST_F(AnimatorTest, TransformBindingsFollowTheirTarget) {
    auto flip = Clip("flip", 1.f, false);
    flip->AddTrack("localScale.x", {{0.f, 1.f}, {0.5f, 0.f}, {1.f, 1.f}});
    flip->AddTrack("localEulerAngles.z", {{0.f, 0.f}, {1.f, 90.f}});
    Animator& a = MakeAnimator();
    a.AddState("Flip", flip);
    Object& card = world.CreateObject("card");
    card.transform().SetLocalScale({1.f, 2.f, 3.f});
    BindTransform(a, card);
    Frames(2);
    // After 0.25 s the scale is halfway from 1 to 0 and the angle is a quarter of 90. The y scale
    // has no track and keeps its 2.
    EXPECT_FLOAT_EQ(card.transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(card.transform().localScale().y, 2.f);
    EXPECT_NEAR(card.transform().localEulerAngles().z, 22.5f, 1e-3f);
    world.Destroy(card);
    Frames(2);  // a destroyed target is skipped
}

TEST(AnimationTrack, Interpolation) {
    struct Case {
        Interpolation mode;
        std::vector<Keyframe> keys;
        float time;
        float value;
    };
    const std::vector<Keyframe> ramp{{0.f, 0.f}, {1.f, 10.f}, {2.f, 20.f}};
    // Outside the keys the end values hold, and a constant track jumps exactly at the next key.
    // Curves are cubic Hermite: with flat tangents at 0.25 the weight is 3 x 0.0625 - 2 x 0.015625
    // = 0.15625, times 10 gives 1.5625. A key's last two numbers are its incoming and outgoing
    // tangent.
    const std::vector<Case> cases{
        {Interpolation::Linear, ramp, -1.f, 0.f},
        {Interpolation::Linear, ramp, 0.25f, 2.5f},
        {Interpolation::Linear, ramp, 1.5f, 15.f},
        {Interpolation::Linear, ramp, 5.f, 20.f},
        {Interpolation::Constant, ramp, 0.99f, 0.f},
        {Interpolation::Constant, ramp, 1.f, 10.f},
        // Flat tangents ease: halfway in value at halfway in time, slower near the keys.
        {Interpolation::Curve, ramp, 0.5f, 5.f},
        {Interpolation::Curve, ramp, 0.25f, 1.5625f},
        // Tangents matching the slope reproduce the straight line.
        {Interpolation::Curve, {{0.f, 0.f, 0.f, 10.f}, {1.f, 10.f, 10.f, 0.f}}, 0.25f, 2.5f},
        // An overshooting tangent goes past the end value before settling.
        {Interpolation::Curve, {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, -4.f, 0.f}}, 0.75f, 1.40625f},
    };
    for (const Case& c : cases) {
        const AnimationTrack track{"p", c.mode, c.keys};
        EXPECT_NEAR(track.Evaluate(c.time), c.value, 1e-5f) << static_cast<int>(c.mode) << " at " << c.time;
    }
}

TEST(AnimationClip, ValidatesWhatItIsBuiltFrom) {
    AnimationClip clip("c");
    EXPECT_THROW(clip.AddTrack("x", {}), std::invalid_argument);
    // Keys have to come in order of time; they are refused and not sorted.
    EXPECT_THROW(clip.AddTrack("x", {{1.f, 0.f}, {0.5f, 1.f}}), std::invalid_argument);
    clip.AddTrack("x", {{0.f, 0.f}, {0.75f, 1.f}}).AddEvent(1.25f, "late").AddEvent(0.5f, "early");
    EXPECT_FLOAT_EQ(clip.length(), 1.25f);  // up to the last key or event
    // Events, unlike keys, may be added in any order and are kept sorted by time.
    EXPECT_EQ(clip.events().front().name, "early");

    World world;
    auto& a = world.CreateObject("a").AddComponent<Animator>();
    a.AddState("A");
    EXPECT_THROW(a.AddState("A"), std::invalid_argument);
    EXPECT_THROW(a.AddState(std::string(Animator::kAnyState)), std::invalid_argument);
    // Both ends of a transition must already be states, and "B" was never added.
    EXPECT_THROW(a.AddTriggerTransition("A", "B", "t"), std::invalid_argument);
    EXPECT_THROW(a.AddTransition(AnimatorTransition{"A", "A", "", {}, std::nullopt}), std::invalid_argument);
}

// Screens hold an animator beside their tweens: a curve's keys serve as a track's keys.
TEST(AnimationKeys, AreSharedWithTweenCurves) {
    // A straight line from 0 at time 0 to 2 at time 1, so the track gives 1 at the middle.
    const AnimationCurve curve = AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f);
    AnimationTrack track{"x", Interpolation::Linear, curve.keys()};
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f), 1.f);
}

// A renamed trigger or event must not fail silently: strict (tests, debug builds) it
// throws, otherwise it is logged and ignored; known names work either way.
TEST_F(AnimatorTest, UnknownTriggerAndEventNamesAreErrors) {
    auto show = Clip("show", 0.5f, false);
    show->AddEvent(0.5f, "shown");
    Animator& a = MakeAnimator();
    a.AddState("hidden").AddState("show", show);
    a.AddTriggerTransition("hidden", "show", "Show");
    int shown = 0;
    Subscription onShown = a.OnEvent("shown", [&shown] { ++shown; });
    ASSERT_TRUE(Animator::strictNames) << "the tests run with strict names";

    EXPECT_THROW(a.SetTrigger("Shw"), std::invalid_argument);
    EXPECT_THROW((void)a.OnEvent("shwn", [] {}), std::invalid_argument);

    // The flag is shared by all animators, so it is set back right after the one call that needs
    // it, before the checks; otherwise later tests would run without strict names.
    Animator::strictNames = false;
    LogCapture log;
    a.SetTrigger("Shw");
    Animator::strictNames = true;
    EXPECT_FALSE(a.IsTriggerSet("Shw"));
    EXPECT_TRUE(log.Contains("Animator of \"animated\": no transition uses the trigger \"Shw\""));

    a.SetTrigger("Show");
    // Five frames are 0.625 s, past the event at 0.5 s, and the clip does not loop, so the handler
    // runs once.
    Frames(5);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace engine
