/*
 * Steps coroutine routines, delayed calls and timed destruction through frames of 0.1 s and checks
 * in which frame, and at which point of it, each continues or ends. The fixture gives each test a
 * World with one host component and a physics step as long as the frame, so at time scale 1 a
 * frame brings one step. Routines and delayed calls started on the host end when it is disabled or
 * destroyed. They hold references to the test's variables, which must stay alive as long as they
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kDt = 0.1f;

class Host : public Component {
  public:
    std::vector<std::string> log;
    void OnFrame() override { log.push_back("frame"); }
    void OnLateFrame() override { log.push_back("late"); }
};

struct Fixture : ::testing::Test {
    World world;
    Host* host = nullptr;
    void SetUp() override {
        world.time().fixedDeltaTime = kDt;
        host = &world.CreateObject("host").AddComponent<Host>();
    }
    // Runs frames until `pred` holds; returns the frame count reached.
    std::int64_t FramesUntil(const std::function<bool()>& pred, int limit = 1000) {
        // Tests the condition before each frame, so it may run none. Reaching the limit is no
        // failure here; the caller's check must notice. The result counts all frames of the World,
        // which is why one caller subtracts 30.
        for (int i = 0; i < limit && !pred(); ++i) {
            world.RunFrame(kDt);
        }
        return world.time().frameCount;
    }
};

Routine WaitThenMark(float seconds, bool realtime, bool& done) {
    if (realtime) {
        co_await WaitRealtime(seconds);
    } else {
        co_await Wait(seconds);
    }
    done = true;
}

TEST_F(Fixture, WaitFollowsScaledTimeAndRealtimeIgnoresScale) {
    bool scaled = false;
    bool real = false;
    host->StartRoutine(WaitThenMark(1.f, false, scaled));
    host->StartRoutine(WaitThenMark(1.f, true, real));
    world.time().timeScale = 0.f;
    // 3 s of real time, but none of scaled time.
    for (int i = 0; i < 30; ++i) {
        world.RunFrame(kDt);
    }
    EXPECT_FALSE(scaled) << "scaled waits stand still at time scale 0";
    EXPECT_TRUE(real);
    world.time().timeScale = 2.f;
    EXPECT_EQ(FramesUntil([&] { return scaled; }) - 30, 5)
        << "1 s of scaled time at scale 2 is 5 frames of 0.1 s";
}

Routine Sequence(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("next");
    co_await EndOfFrame();
    log.push_back("end-of-frame");
    co_await NextPhysicsStep();
    log.push_back("physics");
}

TEST_F(Fixture, AwaitablesResumeAtTheirPointsOfTheFrame) {
    // The routine writes to the list the host's hooks write to, so the order of the two can be
    // compared.
    host->StartRoutine(Sequence(host->log));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}))
        << "a routine runs at once up to its first wait";
    world.RunFrame(kDt);
    world.RunFrame(kDt);
    // The physics step comes before OnFrame within a frame, so "physics" opens the second frame.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "frame", "next", "late", "end-of-frame",
                                                   "physics", "frame", "late"}));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await Wait(0.25f);
    log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
    // The parent goes on in the same frame in which the child ends.
    co_await Child(log);
    log.push_back("parent-after");
    co_await Until([&] { return log.size() > 6; });
    log.push_back("until");
}

TEST_F(Fixture, NestedRoutineAndUntil) {
    std::vector<std::string> log;
    host->StartRoutine(Parent(log));
    world.RunFrame(kDt);
    world.RunFrame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"child-start"}));
    // Two frames make 0.2 s, short of the 0.25 s wait; the third passes it.
    world.RunFrame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
    // Three lines are present, so the fourth "pad" makes seven and meets the condition "more than
    // 6" in the last frame.
    for (int i = 0; i < 4; ++i) {
        log.push_back("pad");
        world.RunFrame(kDt);
    }
    EXPECT_EQ(log.back(), "until");
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

TEST_F(Fixture, RoutinesStopOnDisableDestroyAndStop) {
    int a = 0;
    int b = 0;
    auto handle = host->StartRoutine(Forever(a));
    world.RunFrame(kDt);
    // One tick when started and one from the frame.
    EXPECT_EQ(a, 2);
    host->SetEnabled(false);
    EXPECT_FALSE(world.routines().IsRunning(handle));
    world.RunFrame(kDt);
    EXPECT_EQ(a, 2);

    host->SetEnabled(true);
    auto h2 = host->StartRoutine(Forever(b));
    host->StopRoutine(h2);
    world.RunFrame(kDt);
    // The single tick comes from the start; the routine was stopped before any frame.
    EXPECT_EQ(b, 1);

    host->StartRoutine(Forever(b));
    world.Destroy(host->object());
    world.RunFrame(kDt);
    EXPECT_EQ(world.routines().count(), 0u);

    LogCapture capture;
    // A new component is needed, as host points to a destroyed one by now.
    Host& idle = world.CreateObject("idle").AddComponent<Host>();
    idle.SetEnabled(false);
    // A disabled component refuses the routine: it returns an empty handle, logs one error and
    // doesn't throw.
    EXPECT_FALSE(idle.StartRoutine(Forever(b)));
    EXPECT_EQ(capture.texts(LogLevel::Error).size(), 1u);
}

Routine DisableSelf(Component& c, int& after) {
    co_await NextFrame();
    c.SetEnabled(false);  // stops this very routine once it suspends
    ++after;
    co_await NextFrame();
    ++after;
}

TEST_F(Fixture, RoutineThatDisablesItsOwnerEndsAtItsNextWait) {
    int after = 0;
    host->StartRoutine(DisableSelf(*host, after));
    world.RunFrame(kDt);
    world.RunFrame(kDt);
    // The second frame would make this 2 if the routine were still resumed.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.routines().count(), 0u);
}

Routine Throws() {
    // Waiting first makes the exception arise inside RunFrame, not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(Fixture, ExceptionInRoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    host->StartRoutine(Throws());
    world.RunFrame(kDt);
    EXPECT_TRUE(capture.Contains("routine stopped by an exception: boom"));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(Fixture, DelayedCallsRunOnceAndDieWithTheirComponent) {
    int calls = 0;
    host->Invoke([&] { ++calls; }, 0.3f);
    EXPECT_TRUE(host->IsInvoking());
    FramesUntil([&] { return calls > 0; });
    EXPECT_EQ(world.time().frameCount, 3);
    host->Invoke([&] { ++calls; }, 0.3f);
    host->CancelInvokes();
    host->Invoke([&] { ++calls; }, 0.3f);
    // Drops the call still pending. The ten frames after it last 1 s, well past the 0.3 s delay,
    // so calls stays at 1.
    host->object().SetActive(false);
    for (int i = 0; i < 10; ++i) {
        world.RunFrame(kDt);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, TimedDestroy) {
    Object& o = world.CreateObject("temp");
    Ref<Object> ref(&o);
    world.Destroy(o, 0.5f);
    // 0.5 s at 0.1 s a frame empties the reference in the fifth frame.
    FramesUntil([&] { return !ref; });
    EXPECT_EQ(world.time().frameCount, 5);
}

}  // namespace
}  // namespace engine
