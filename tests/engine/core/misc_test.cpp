/*
 * Covers small engine helpers without running a frame: seeded random numbers, log capture, object
 * templates, per-world services and frame-time quantiles. Each test builds its own objects, so
 * their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Random, RangesAndDeterminism) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is excluded: Range(-2, 3) gives -2 to 2, the five values counted below.
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = r.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range returns the lower argument instead of failing.
    EXPECT_EQ(r.Range(5, 1), 5);
    Random a(7);
    Random b(7);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

TEST(Log, CaptureSeesExactLinesByLevel) {
    // Must exist before the calls whose lines it is to collect.
    LogCapture capture;
    Log::Info("GameConfig ready");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.texts(LogLevel::Warning), (std::vector<std::string>{"careful"}));
    EXPECT_TRUE(capture.Contains("GameConfig ready"));
}

TEST(Templates, LibraryAndInstantiateFailure) {
    World world;
    world.templates().Register(MakeTemplate("Coin", [](Object& o) { o.SetTag("Coin"); }));
    Object& coin = world.Instantiate(*world.templates().Get("Coin"), Vec3(1, 0, 0), IdentityQuat());
    EXPECT_EQ(coin.tag(), "Coin");
    EXPECT_FLOAT_EQ(coin.transform().position().x, 1.f);
    EXPECT_THROW(world.templates().Get("Nope"), std::out_of_range);
    Template bad{"Bad", [](Object&) { throw std::runtime_error("bad content"); }};
    EXPECT_THROW(world.Instantiate(bad), std::runtime_error);
    // The one root is the coin; the root of the failed build is gone.
    EXPECT_EQ(world.activeScene().rootCount(), 1u) << "a failed build leaves nothing behind";
}

struct Counter : WorldService {
    // Get builds a service on first use and hands it the World, so this constructor is needed.
    explicit Counter(World&) {}
    int n = 0;
};

TEST(World, ServicesAreCreatedOnceAndFound) {
    World world;
    // TryGet only looks and creates nothing.
    EXPECT_EQ(world.TryGet<Counter>(), nullptr);
    world.Get<Counter>().n = 3;
    EXPECT_EQ(world.Get<Counter>().n, 3);
    EXPECT_NE(world.TryGet<Counter>(), nullptr);
}

TEST(FrameProfile, QuantilesOfStagesAndOfTheSimulation) {
    FrameProfile p;
    for (int f = 1; f <= 100; ++f) {
        for (int s = 0; s < FrameProfile::Count; ++s) {
            p.frameMicros[s].push_back(s == FrameProfile::Render    ? 1000.f
                                       : s == FrameProfile::Physics ? f
                                                                    : 0.f);
        }
    }
    // The middle lies between 50 and 51, so either neighbour passes.
    EXPECT_NEAR(p.Quantile(FrameProfile::Physics, 0.5), 50.5, 0.5);
    EXPECT_EQ(p.Quantile(FrameProfile::Physics, 0.99), 99.0);
    EXPECT_EQ(p.Quantile(FrameProfile::Render, 0.5), 1000.0);
    // The simulation leaves drawing out.
    EXPECT_EQ(p.Quantile(FrameProfile::Count, 1.0), 100.0);
    EXPECT_EQ(FrameProfile{}.Quantile(FrameProfile::Count, 0.5), 0.0);
}

}  // namespace
}  // namespace engine
