// Costs of the core's per-frame machinery: event dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"

namespace {

void EventWith100Subscribers(benchmark::State& state) {
    engine::Event<int> event;
    std::vector<engine::Subscription> subs;
    long long sum = 0;
    for (int i = 0; i < 100; ++i) {
        subs.push_back(event.Subscribe([&sum](int v) { sum += v; }));
    }
    for (auto _ : state) {
        event.Invoke(1);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(EventWith100Subscribers);

engine::Routine EveryFrame(long long& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame();
    }
}

class Host : public engine::Component {};

// One frame of a world whose only work is 1,000 routines each resumed once.
void ThousandRoutinesResumedInOneFrame(benchmark::State& state) {
    engine::World world;
    Host& host = world.CreateObject("host").AddComponent<Host>();
    long long ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        host.StartRoutine(EveryFrame(ticks));
    }
    for (auto _ : state) {
        world.RunFrame(1.f / 60.f);
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(ThousandRoutinesResumedInOneFrame);

}  // namespace
