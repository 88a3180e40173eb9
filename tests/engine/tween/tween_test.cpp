/*
 * Checks single tweens from creation to their end: values over time, callbacks, loops, kills,
 * targets, the transform helpers and waiting in routines. The fixture's world is stepped by hand,
 * 0.1 s a frame unless a test says otherwise, and the tweens write to locals or transforms that
 * the test reads between frames. Note adds a word to the journal when a callback runs, so
 * comparing the journal checks which callbacks ran and in what order. ValueAt asks for the value
 * at a given time without stepping the world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/tween/punch.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_player.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine {
namespace {

using test::kDt;
using Tweens = test::TweenFixture;

TEST_F(Tweens, ValueFollowsTimeFromTheFrameOfCreationAndEndsExactly) {
    float v = 2.f;
    // From 2 to 7 in 0.5 s is one unit a frame, which gives the 3, 5, 6 and 7 below.
    Tween t = FloatTween(v, 7.f, 0.5f).SetEase(Ease::Linear);
    t.OnStart(Note("start")).OnComplete(Note("complete")).OnKill(Note("kill"));
    // Made between frames at time 0: the next frame is at 0.1 s.
    Run(1);
    EXPECT_NEAR(v, 3.f, 1e-5f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    Run(2);
    EXPECT_NEAR(v, 5.f, 1e-5f);
    Run(1);
    EXPECT_NEAR(v, 6.f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    Run(1);
    EXPECT_EQ(v, 7.f) << "exactly the end value";
    // By default a finished tween is killed, so OnKill follows OnComplete and the handle goes
    // dead.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t);

    // A dead handle ignores everything.
    t.SetDelay(3.f).SetLoops(-1).OnComplete(Note("again"));
    t.Restart();
    t.Play();
    t.Kill(true);
    t.Complete();
    Run(3);
    EXPECT_EQ(v, 7.f);
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(Tweens, DefaultEaseIsOutQuadAndTheStartIsReadWhenTheDelayEnds) {
    float v = 0.f;
    Tween t = FloatTween(v, 10.f, 1.f).SetDelay(0.3f).OnStart(Note("start"));
    // ValueAt counts the delay, so 0.8 is 0.5 s into the tween. Asking this early does not fix the
    // start value, which is read as 4 further down.
    EXPECT_NEAR(*t.ValueAt<float>(0.8f), 7.5f, 1e-4f) << "OutQuad at half way is 0.75";
    Run(2);
    v = 4.f;  // changed during the delay: the tween starts from here
    Run(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_FLOAT_EQ(v, 4.f);
    Run(5);
    // At 0.8 s the result is 4 + 6 * 0.75 = 8.5.
    EXPECT_NEAR(v, 4.f + 6.f * EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
    // The duration includes the delay unless false is passed.
    EXPECT_FLOAT_EQ(t.Duration(), 1.3f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.f);
}

TEST_F(Tweens, LoopsRestartAndYoyoAtSampleTimes) {
    float a = 0.f;
    float b = 0.f;
    Tween restart = FloatTween(a, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    Tween yoyo = FloatTween(b, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    struct Sample {
        double t;
        float restart;
        float yoyo;
    };
    // At 1.25 Restart is a quarter into its second play and gives 2.5, while Yoyo is on its way
    // back and gives 7.5. An odd number of Yoyo plays ends at the end value, and later times stay
    // there.
    const Sample samples[] = {{0.25, 2.5f, 2.5f}, {1.25, 2.5f, 7.5f}, {1.75, 7.5f, 2.5f},
                              {2.5, 5.f, 5.f},    {3.0, 10.f, 10.f},  {9.0, 10.f, 10.f}};
    for (const Sample& s : samples) {
        EXPECT_NEAR(*restart.ValueAt<float>(s.t), s.restart, 1e-4f) << "restart at " << s.t;
        EXPECT_NEAR(*yoyo.ValueAt<float>(s.t), s.yoyo, 1e-4f) << "yoyo at " << s.t;
    }
    EXPECT_FALSE(yoyo.IsDoneAt(2.9));
    EXPECT_TRUE(yoyo.IsDoneAt(3.0));
    EXPECT_FLOAT_EQ(yoyo.Duration(), 3.f);

    // The player writes the same function of time.
    Run(12);
    // At 1.2 s Restart is 0.2 into its second play and Yoyo has come back to 0.8.
    EXPECT_NEAR(a, 2.f, 1e-4f);
    EXPECT_NEAR(b, 8.f, 1e-4f);

    // Two Yoyo plays go there and back; eased plays run the ease backwards.
    float c = 0.f;
    Tween back = FloatTween(c, 1.f, 1.f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // The way back reads the ease at 0.75, which gives 0.5625. Easing the return afresh would give
    // 1 - 0.0625 = 0.9375.
    EXPECT_NEAR(*back.ValueAt<float>(1.25), EaseValue(Ease::InQuad, 0.75f), 1e-5f);
    EXPECT_EQ(*back.ValueAt<float>(2.0), 0.f);

    float d = 0.f;
    Tween forever = FloatTween(d, 1.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("never"));
    Run(100);
    EXPECT_TRUE(forever.IsActive());
    // Endless loops have no length, which is reported as -1, and OnComplete does not run.
    EXPECT_FLOAT_EQ(forever.Duration(), -1.f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Tweens, EveryValueTypeInterpolatesAndRotationsTakeTheShortWay) {
    float f = 0.f;
    Vec2 v2{0.f};
    Vec3 v3{0.f};
    Vec4 v4{0.f};
    Color color = Color::Black();
    Quat q = FromEuler(0.f, 350.f, 0.f);
    // clang-format off
    Tween tf = Tween::To(world, [&] { return f; }, [&](float x) { f = x; }, 4.f, 1.f);
    Tween t2 = Tween::To(world, [&] { return v2; }, [&](const Vec2& x) { v2 = x; }, Vec2(2.f, -2.f), 1.f);
    Tween t3 = Tween::To(world, [&] { return v3; }, [&](const Vec3& x) { v3 = x; }, Vec3(1.f, 2.f, 3.f), 1.f);
    Tween t4 = Tween::To(world, [&] { return v4; }, [&](const Vec4& x) { v4 = x; }, Vec4(4.f), 1.f);
    Tween tc = Tween::To(world, [&] { return color; }, [&](const Color& x) { color = x; }, Color(1.f, 0.5f, 0.f, 0.f), 1.f);
    Tween tq = Tween::To(world, [&] { return q; }, [&](const Quat& x) { q = x; }, FromEuler(0.f, 10.f, 0.f), 1.f);
    // clang-format on
    for (Tween* t : {&tf, &t2, &t3, &t4, &tc, &tq}) {
        t->SetEase(Ease::Linear);
    }
    // Half of the one second, so each value should be midway between its start and its end.
    Run(5);
    EXPECT_NEAR(f, 2.f, 1e-5f);
    EXPECT_NEAR(v2.x, 1.f, 1e-5f);
    EXPECT_NEAR(v2.y, -1.f, 1e-5f);
    EXPECT_NEAR(v3.z, 1.5f, 1e-5f);
    EXPECT_NEAR(v4.w, 2.f, 1e-5f);
    EXPECT_NEAR(color.g, 0.25f, 1e-5f);
    // Black starts opaque, so alpha is half way from 1 to 0.
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
    EXPECT_LT(AngleBetween(q, IdentityQuat()), 0.01f) << "350 to 10 degrees passes through 0, not 180";
    Run(5);
    EXPECT_LT(AngleBetween(q, FromEuler(0.f, 10.f, 0.f)), 0.01f);
    EXPECT_EQ(color, Color(1.f, 0.5f, 0.f, 0.f));
}

TEST_F(Tweens, RelativeEndsAreOffsetsFromTheStart) {
    float v = 3.f;
    // The handle is dropped at once. The tween belongs to the world's player and runs on without
    // it.
    FloatTween(v, 2.f, 0.2f).SetRelative();
    Vec3 e{10.f, 0.f, 0.f};
    Tween::To(
        world, [&] { return e; }, [&](const Vec3& x) { e = x; }, Vec3(0.f, 0.f, -370.f), 0.2f)
        .SetRelative();
    Run(3);
    EXPECT_FLOAT_EQ(v, 5.f);
    EXPECT_FLOAT_EQ(e.x, 10.f);
    // The offset is added component by component and not wrapped to a full turn.
    EXPECT_FLOAT_EQ(e.z, -370.f);
}

TEST_F(Tweens, KillLeavesTheValueAndKillWithCompletionJumpsToTheEnd) {
    float a = 0.f;
    float b = 0.f;
    Tween ta =
        FloatTween(a, 1.f, 1.f).SetEase(Ease::Linear).OnComplete(Note("a done")).OnKill(Note("a kill"));
    Tween tb =
        FloatTween(b, 1.f, 1.f).SetEase(Ease::Linear).OnComplete(Note("b done")).OnKill(Note("b kill"));
    Run(4);
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a, 0.4f, 1e-5f);
    EXPECT_EQ(b, 1.f);
    // A plain kill runs OnKill alone. A kill with completion first writes the end value and runs
    // OnComplete, then OnKill.
    EXPECT_EQ(journal, (std::vector<std::string>{"a kill", "b done", "b kill"}));
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    Run(5);
    EXPECT_NEAR(a, 0.4f, 1e-5f) << "no write after a kill";

    // Complete on an endless tween ends the loop in progress.
    float c = 0.f;
    // Endless looping has no last play, so Complete cannot go to a final loop.
    Tween tc = FloatTween(c, 1.f, 1.f).SetLoops(-1).OnComplete(Note("c done"));
    Run(3);
    tc.Complete();
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(journal.back(), "c done");
    EXPECT_FALSE(tc.IsActive());
}

TEST_F(Tweens, PausePlayRestartAndKeepingACompletedTween) {
    float v = 0.f;
    // Without automatic killing the tween stays in the player after its end, which is what lets it
    // be restarted below. It then lasts until it is killed.
    Tween t = FloatTween(v, 1.f, 1.f).SetEase(Ease::Linear).SetAutoKill(false).OnStart(Note("start"));
    Run(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(5);
    // The five paused frames do not count: 0.3 before the pause and two more frames make 0.5.
    EXPECT_NEAR(v, 0.3f, 1e-5f);
    t.Play();
    Run(2);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
    t.Restart();
    EXPECT_EQ(v, 0.f) << "a restart puts the start value back at once";
    Run(1);
    EXPECT_NEAR(v, 0.1f, 1e-5f) << "and counts its time from the restart";
    Run(15);
    EXPECT_EQ(v, 1.f);
    EXPECT_TRUE(t.IsActive()) << "kept alive at its end";
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    Run(6);
    EXPECT_NEAR(v, 0.6f, 1e-5f);
    // OnStart runs again after each restart: once for the first play and twice for the two
    // restarts.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "start", "start"}));
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    float scaled = 0.f;
    float unscaled = 0.f;
    FloatTween(scaled, 1.f, 1.f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time.
    FloatTween(unscaled, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    world.time().timeScale = 0.f;
    Run(6);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_NEAR(unscaled, 0.6f, 1e-5f);
    world.time().timeScale = 2.f;
    Run(2);
    // Two frames of 0.1 s at double speed add 0.4 to the scaled tween, while the other goes from
    // 0.6 to 0.8.
    EXPECT_NEAR(scaled, 0.4f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.8f, 1e-5f);
}

// Gives the next test a value that lives inside a component and goes away with its object.
struct Gauge : Component {
    float fill = 0.f;
};

TEST_F(Tweens, ATweenDiesWithItsTargetAndNeverWritesToItAfterwards) {
    Object& o = world.CreateObject("gauge");
    Gauge* g = &o.AddComponent<Gauge>();
    int writes = 0;
    // The getter and setter hold a raw pointer to the component. SetTarget ties the tween to the
    // owner's life, so that they are not called once the component is gone.
    Tween t = Tween::To(
                  world, [g] { return g->fill; },
                  [g, &writes](float v) {
                      g->fill = v;
                      ++writes;
                  },
                  1.f, 1.f)
                  .SetTarget(o)
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Run(3);
    ASSERT_EQ(writes, 3);
    world.Destroy(o);
    EXPECT_FALSE(t.IsActive()) << "dead from the moment its target is destroyed";
    Run(5);
    EXPECT_EQ(writes, 3);
    EXPECT_TRUE(journal.empty()) << "callbacks may touch the target: none runs";
    // The player has let go of the tween as well, not just the handle.
    EXPECT_EQ(world.Get<TweenPlayer>().activeCount(), 0u);
}

TEST_F(Tweens, KillAllByTarget) {
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    // The helpers set the transform's object as the target themselves, which is how KillAll finds
    // these tweens.
    ScaleTo(a.transform(), 2.f, 1.f).OnKill(Note("a1"));
    LocalMoveTo(a.transform(), Vec3(1.f), 1.f).OnComplete(Note("a2 done"));
    Tween onB = ScaleTo(b.transform(), 2.f, 1.f);
    Run(2);
    // Passing true completes the tweens before killing them, so both end values are written. The
    // count is of tweens killed, and a second call finds none.
    EXPECT_EQ(Tween::KillAll(a, true), 2);
    EXPECT_EQ(a.transform().localScale(), Vec3(2.f));
    EXPECT_EQ(a.transform().localPosition(), Vec3(1.f));
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2 done"}));
    EXPECT_TRUE(onB.IsActive());
    EXPECT_EQ(Tween::KillAll(a), 0);
}

TEST_F(Tweens, TransformHelpers) {
    Object& parent = world.CreateObject("parent");
    parent.transform().SetLocalPosition(Vec3(10.f, 0.f, 0.f));
    Object& o = world.CreateObject("o", &parent);
    Transform& t = o.transform();
    Transform& slider = world.CreateObject("slider").transform();
    slider.SetLocalPosition(Vec3(5.f, 0.f, 7.f));
    ScaleTo(t, 0.f, 0.4f, Ease::Linear);
    // The goal is in world space. With the parent at x = 10, the local x has to become 2.
    MoveTo(t, Vec3(12.f, 0.f, 4.f), 0.4f, Ease::Linear);
    LocalRotateTo(t, Vec3(0.f, 0.f, 30.f), 0.4f, Ease::Linear);
    LocalMoveYTo(slider, 2.f, 0.4f, Ease::Linear);
    Run(2);
    EXPECT_NEAR(t.localScale().x, 0.5f, 1e-5f);
    Run(2);
    EXPECT_EQ(t.localScale(), Vec3(0.f));
    EXPECT_NEAR(t.position().x, 12.f, 1e-4f) << "world position, through the parent";
    EXPECT_NEAR(t.position().z, 4.f, 1e-4f);
    EXPECT_NEAR(t.localEulerAngles().z, 30.f, 1e-3f);
    EXPECT_EQ(slider.localPosition(), Vec3(5.f, 2.f, 7.f)) << "one axis moves, the others stay";

    // Beyond 360: -370 degrees relative to 0 spins past a full turn.
    Object& spinner = world.CreateObject("spinner");
    // The turn is taken as a plain number of degrees. The short way to -370 would be only -10, and
    // would show -5 at half time instead of -185.
    Tween spin = LocalRotateTo(spinner.transform(), Vec3(0.f, 0.f, -370.f), 1.f, Ease::Linear,
                               RotateMode::FastBeyond360)
                     .SetRelative();
    Run(5);
    // Angles read back from a transform may be a full turn off, so the difference is compared:
    // -185 and 175 are the same.
    EXPECT_NEAR(DeltaAngle(spinner.transform().localEulerAngles().z, -185.f), 0.f, 1e-2f);
    Run(5);
    EXPECT_NEAR(DeltaAngle(spinner.transform().localEulerAngles().z, -10.f), 0.f, 1e-2f);
    EXPECT_FALSE(spin.IsActive());
}

TEST_F(Tweens, PunchKicksOutSwingsAndReturnsExactlyToItsStart) {
    Object& button = world.CreateObject("button");
    Transform& t = button.transform();
    const Vec3 start(1.25f, 0.75f, 1.f);
    t.SetLocalScale(start);
    Tween punch = PunchScale(t, Vec3(0.2f), 0.5f, 10, 0.5f);
    float highest = 0.f;
    float lowest = 10.f;
    // Steps of 0.01 s are fine enough to catch the swings, and 60 of them go past the end at 0.5
    // s.
    for (int i = 0; i < 60; ++i) {
        Run(1, 0.01f);
        highest = std::max(highest, t.localScale().x);
        lowest = std::min(lowest, t.localScale().x);
    }
    EXPECT_EQ(t.localScale(), start) << "exactly where it was";
    EXPECT_FALSE(punch.IsActive());
    // The punch is 0.2 strong, and at least half of it must show.
    EXPECT_GT(highest, start.x + 0.1f);
    EXPECT_LT(lowest, start.x) << "elastic: swings back past the start";

    // The wave itself: out to 1, back past 0 by the elasticity at most, 0 at both ends.
    for (float e : {0.f, 0.5f, 1.f}) {
        float lo = 0.f;
        float hi = 0.f;
        for (int k = 0; k <= 1000; ++k) {
            // The second argument is the number of swings and the third the elasticity.
            const float w = PunchWave(k / 1000.f, 5, e);
            lo = std::min(lo, w);
            hi = std::max(hi, w);
        }
        EXPECT_NEAR(hi, 1.f, 1e-3f);
        EXPECT_GE(lo, -e - 1e-6f);
        // With elasticity 0 both limits come down to 0, so the wave must not go below its start at
        // all.
        EXPECT_LE(lo, -e * 0.5f) << "elasticity " << e;
        EXPECT_EQ(PunchWave(0.f, 5, e), 0.f);
        EXPECT_EQ(PunchWave(1.f, 5, e), 0.f);
    }
    EXPECT_EQ(PunchSwings(0.5f, 0), 1) << "vibrato 0 still punches once";
    // Vibrato counts swings per second: 0.3 s at 10 gives 3, with one swing as the least.
    EXPECT_EQ(PunchSwings(0.3f, 10), 3);
}

TEST_F(Tweens, ACallbackThatThrowsIsLoggedAndKillsItsTween) {
    LogCapture log;
    float v = 0.f;
    Tween t = FloatTween(v, 1.f, 1.f).OnUpdate([] { throw std::runtime_error("boom"); });
    // The exception stays inside the frame, so Run returns normally and the tween alone is
    // stopped.
    Run(2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("tween stopped by an exception: boom"));
}

// Lets a test run code once from inside a frame's OnFrame step.
struct OnFrameCall : Component {
    std::function<void()> fn;
    void OnFrame() override {
        if (fn) {
            // The function is taken out before it is called, so it runs only once and may store a
            // new one while running.
            std::exchange(fn, {})();
        }
    }
};

TEST_F(Tweens, TheFrameATweenIsMadeInIsItsTimeZero) {
    float a = 0.f;
    float b = 0.f;
    auto& caller = world.CreateObject("caller").AddComponent<OnFrameCall>();
    caller.fn = [&] { FloatTween(a, 1.f, 0.2f).SetEase(Ease::Linear).OnStart(Note("a start")); };
    Run(1);
    EXPECT_EQ(a, 0.f) << "made in OnFrame, played at time 0 in the same frame";
    EXPECT_EQ(journal, (std::vector<std::string>{"a start"}));
    // One frame of 0.1 s later the tween is half way through its 0.2 s.
    Run(1);
    EXPECT_NEAR(a, 0.5f, 1e-5f);

    // Made inside the Tweens phase: first moved by the next frame, by that frame's time.
    FloatTween(a, 2.f, 0.1f).OnComplete([&] { FloatTween(b, 1.f, 0.2f).SetEase(Ease::Linear); });
    Run(1);
    // The second tween is made while the first completes in this frame, so b has not moved yet.
    // The next frame brings it to 0.1 / 0.2 = 0.5.
    EXPECT_EQ(b, 0.f);
    Run(1);
    EXPECT_NEAR(b, 0.5f, 1e-5f);

    // No length: the end value on the first frame, then gone.
    float c = 0.f;
    Tween instant = FloatTween(c, 5.f, 0.f).OnComplete(Note("instant"));
    Run(1);
    EXPECT_EQ(c, 5.f);
    EXPECT_FALSE(instant.IsActive());
    EXPECT_EQ(journal.back(), "instant");
}

// ---- co_await ---------------------------------------------------------------------------

struct Host : Component {};

// Waiting yields true when the tween completed and false when it was killed. The handle is copied
// into the routine, but the clock and the journal are references and must outlive it.
Routine AwaitTween(Tween t, const Time& time, std::vector<std::string>& out) {
    const bool completed = co_await t;
    out.push_back((completed ? "completed at " : "killed at ") + std::to_string(time.frameCount));
}

Routine ScaleInThenMark(Transform& t, const Time& time, std::vector<std::string>& out) {
    co_await ScaleTo(t, 2.f, 0.3f);
    out.push_back("scaled at " + std::to_string(time.frameCount));
    co_await Wait(0.2f);
    out.push_back("waited at " + std::to_string(time.frameCount));
}

TEST_F(Tweens, RoutinesAwaitCompletionOrKill) {
    Host& host = world.CreateObject("host").AddComponent<Host>();
    float v = 0.f;
    Tween done = FloatTween(v, 1.f, 0.3f);
    Tween killed = FloatTween(v, 1.f, 5.f);
    // StartRoutine runs the routine at once up to its first wait, so the scale tween in the third
    // one also begins at time 0.
    host.StartRoutine(AwaitTween(done, world.time(), journal));
    host.StartRoutine(AwaitTween(killed, world.time(), journal));
    host.StartRoutine(ScaleInThenMark(host.transform(), world.time(), journal));
    // Created between frames: the tweens end in frame 3, seen by routines in frame 4.
    Run(5);
    killed.Kill();
    Run(3);
    // The wait of 0.2 s starts in frame 4 and ends in frame 6. The kill comes after frame 5 and is
    // also seen in frame 6, where the routine started earlier goes first.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"completed at 4", "scaled at 4", "killed at 6", "waited at 6"}));
    EXPECT_EQ(host.transform().localScale(), Vec3(2.f));

    // Awaiting a tween that is already gone does not suspend.
    journal.clear();
    host.StartRoutine(AwaitTween(done, world.time(), journal));
    // No frame is run before this check. The tween had completed, yet waiting on its dead handle
    // yields false, so the entry says killed.
    EXPECT_EQ(journal, (std::vector<std::string>{"killed at 8"}));
}

TEST_F(Tweens, AnAwaitedTweenKilledWithItsTargetReleasesTheRoutine) {
    Host& host = world.CreateObject("host").AddComponent<Host>();
    Object& coin = world.CreateObject("coin");
    // The routine runs on another object than the tween's target, so destroying the coin ends the
    // tween but not the routine, which goes on in the next frame.
    host.StartRoutine(AwaitTween(ScaleTo(coin.transform(), 0.f, 1.f), world.time(), journal));
    Run(2);
    world.Destroy(coin);
    Run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"killed at 3"}));
}

}  // namespace
}  // namespace engine
