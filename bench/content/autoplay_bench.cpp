// The whole frame of the game as the executable runs it headless without rendering, with
// the bot playing three levels through the real screens (home, HUD, win panel): each
// iteration is one such run, and the counters are taken from its report over the frames
// spent driving (the HUD up). The canvas's own passes are set beside the physics step's.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/game_runner.h"

namespace {

void BM_AutoplayFrameWithHud(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zorvan-bench-autoplay-" + std::to_string(::getpid()));
    nlohmann::json play;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const int code = Zorvan::Content::RunGame({"--headless", "--no-render", "--autoplay=3", "--seed", "1",
                                                   "--data-dir", (folder / "data").string(), "--report",
                                                   (folder / "report.json").string()});
        if (code != 0) {
            state.SkipWithError("the autoplay run failed");
            break;
        }
        std::ifstream in(folder / "report.json");
        play = nlohmann::json::parse(in).at("framesInPlay");
    }
    std::filesystem::remove_all(folder);
    if (play.is_null()) {
        return;
    }
    state.counters["frames"] = play["count"].get<double>();
    state.counters["median_us"] = play["medianMicroseconds"].get<double>();
    state.counters["p99_us"] = play["p99Microseconds"].get<double>();
    state.counters["canvas_us"] = play["canvasMedianMicroseconds"].get<double>();
    state.counters["physics_us"] = play["phaseMedianMicroseconds"]["physics"].get<double>();
}
BENCHMARK(BM_AutoplayFrameWithHud)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
