// Loading a typical saved game: read, decode, parse, repair and the write-back that
// follows every successful load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/save/game_datas.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/save_slot.h"

namespace {

// Builds three categories, with types 0 to 2, of twelve default items each.
std::shared_ptr<Zorvan::GameAssets> Catalog() {
    auto assets = std::make_shared<Zorvan::GameAssets>();
    for (int c = 0; c < 3; ++c) {
        auto info = std::make_shared<Zorvan::UnlockableContentInfo>();
        info->unlockableContentType = static_cast<Zorvan::UnlockableContentType>(c);
        for (int i = 0; i < 12; ++i) {
            info->unlockableContentArray.push_back(std::make_shared<Zorvan::UnlockableContent>());
        }
        assets->unlockableContentInfoArray.push_back(info);
    }
    return assets;
}

// Prepares a save file and a catalog outside the timed loop, then measures the load alone. Console
// logging is turned off so that printing does not count in the result.
void LoadAndRepairTypicalSave(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zorvan-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Zorvan::SavedDatas typical;
    typical.sessionCount = 42;
    typical.softCurrency = 123456;
    typical.playerName = "Racer";
    typical.unlockableContentDataList = {{3, {0, 3, 5, 7, 1}},
                                         {1, {0, 1, 2}}};  // one category short: repaired
    // The name has to equal SavedDatas::FILENAME, and the file must exist before the first timed
    // load.
    engine::SaveSlot(folder / "product.sav").Save(typical.ToJson());

    engine::World world;
    engine::Platform& platform = world.Get<engine::Platform>();
    platform.dataFolder = folder;
    auto assets = Catalog();
    Zorvan::GameConfig config;
    for (auto _ : state) {
        // A new object for each pass carries no state over; its construction and Bind are timed
        // along with the load.
        Zorvan::GameDatas datas;
        datas.Bind(*assets, config, platform, world.random());
        datas.LoadDatas();
        // Keeps the compiler from discarding the loaded value as unused.
        benchmark::DoNotOptimize(datas.softCurrency());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadAndRepairTypicalSave)->Unit(benchmark::kMicrosecond);

}  // namespace
