// The cost of one save (encode, backup link, write, fsync, rename, folder fsync)
// and of one load of a typical 2 KB saved game.
//
// Files go to a folder under the working directory (the build folder when run by
// scripts/bench), not /tmp, which may be memory-backed and make fsync free.
// ZORVAN_BENCH_DIR overrides the place.
#include "engine/platform/save_slot.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path BenchFolder() {
    const char* override = std::getenv("ZORVAN_BENCH_DIR");
    std::filesystem::path base = override ? override : std::filesystem::current_path();
    std::filesystem::path folder = base / ("bench-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A saved game of about 2 KB: the record's fields and a few item categories.
std::string TypicalSave(int counter) {
    std::string text =
        "{\"lastApplicationLaunchTime\":1718000000,\"consecutiveDaysLaunches\":3,"
        "\"lastApplicationQuitTime\":1718000500,\"firstApplicationLaunchTime\":1717000000,"
        "\"sessionCount\":" +
        std::to_string(counter) +
        ",\"noAds\":false,\"subscribed\":false,\"lifeTimeCollect\":0,\"rateboxShown\":1,"
        "\"fakeRVRetryUsed\":false,\"fakeRVclaimMultiplierUsed\":true,\"playerName\":\"PLAYER\","
        "\"softCurrency\":123456,\"hardCurrency\":12,\"keyCount\":2,\"levelGiftProgression\":0.35,"
        "\"haveGotFirstChestSkin\":true,\"lastDailyGiftDate\":1718000000,\"levelProgression\":42,"
        "\"postGameLevelDoneCount\":0,\"totalLevelDoneCount\":57,\"haveCompleteTutorial\":true,"
        "\"unlockableContentDataList\":[";
    for (int category = 0; category < 6; ++category) {
        text += category ? ",{" : "{";
        text += "\"currentUnlockableContentID\":";
        text += std::to_string(category);
        text += ",\"unlockedContentList\":[";
        for (int item = 0; item < 60; ++item) {
            text += item ? "," : "";
            text += std::to_string(item);
        }
        text += "]}";
    }
    text += "]}";
    return text;
}

double Max(const std::vector<double>& values) {
    return *std::max_element(values.begin(), values.end());
}

void BM_SaveWithFsync(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder();
    engine::SaveSlot slot(folder / "product.sav");
    slot.Save(TypicalSave(0));
    int counter = 1;
    const std::string sample = TypicalSave(counter);
    for (auto _ : state) {
        slot.Save(TypicalSave(counter++));
    }
    state.counters["text_bytes"] = static_cast<double>(sample.size());
    std::filesystem::remove_all(folder);
}
// One save per repetition, so the median and the max are those of single saves.
BENCHMARK(BM_SaveWithFsync)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);

void BM_Load(benchmark::State& state) {
    const std::filesystem::path folder = BenchFolder();
    engine::SaveSlot slot(folder / "product.sav");
    slot.Save(TypicalSave(0));
    slot.Save(TypicalSave(1));
    const auto accept = [](std::string_view text) { return text.empty() ? "empty" : ""; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(slot.Load(accept));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Load)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ComputeStatistics("max", Max)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
