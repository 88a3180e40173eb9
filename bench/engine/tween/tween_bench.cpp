// One frame of the tween player with 2,000 running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

constexpr int kTweens = 2000;
constexpr float kFrame = 1.f / 60.f;

void FloatTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(kTweens, 0.f);
    for (int i = 0; i < kTweens; ++i) {
        // The tween's lambdas keep this raw pointer, so the vector gets its full size up front and
        // must not grow afterwards.
        float* v = &values[static_cast<std::size_t>(i)];
        // Durations run from 0.5 s to about 2.5 s in 1 ms steps, which spreads the turning points
        // over many frames. Endless loops keep all the tweens alive however many iterations run.
        Tween::To(
            world, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.001f * i)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // The first frame after creation runs untimed, which keeps any one-off start work out of the
    // measurement.
    world.RunFrame(kFrame);
    for (auto _ : state) {
        world.RunFrame(kFrame);
    }
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FloatTweens);

void TransformTweens(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = world.CreateObject("o").transform();
        // Alternates two kinds of tween, each on its own object, with different periods: 0.7 s is
        // 42 frames and 0.9 s is 54.
        if (i % 2 == 0) {
            ScaleTo(t, 2.f, 0.7f).SetLoops(-1, LoopType::Yoyo);
        } else {
            LocalRotateTo(t, Vec3(0.f, 90.f, 0.f), 0.9f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    world.RunFrame(kFrame);
    for (auto _ : state) {
        world.RunFrame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TransformTweens);

// 500 looping sequences of four tweens each: 2,000 tweens in all.
void Sequences(benchmark::State& state) {
    World world;
    for (int i = 0; i < kTweens / 4; ++i) {
        Transform& t = world.CreateObject("o").transform();
        Sequence s = Sequence::Create(world);
        // One pass lasts 0.1 + 0.3 + 0.2 + 0.1 = 0.7 s, since the joined move shares the elastic
        // scale's 0.3 s. At most two of the four tweens overlap.
        s.Append(ScaleTo(t, 0.f, 0.1f))
            .Append(ScaleTo(t, 1.f, 0.3f, Ease::OutElastic))
            .Join(LocalMoveYTo(t, 1.f, 0.3f))
            .Append(LocalMoveYTo(t, 0.f, 0.2f))
            .AppendInterval(0.1f);
        s.SetLoops(-1);
    }
    world.RunFrame(kFrame);
    for (auto _ : state) {
        world.RunFrame(kFrame);
    }
    // Counts every tween in the sequences, including those waiting for their turn, so the rate is
    // not per active tween.
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(Sequences);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
