// A running application object on a manual clock: a world, an inert platform with a
// temporary data folder and a settable UTC clock, and a small catalog.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/application_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/nrbf_string.h"
#include "engine/platform/platform.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::test {

constexpr float kFrame = 1.f / 60.f;

// 2026-03-10 12:00:00 UTC, a Tuesday well inside a year.
constexpr std::int64_t kMarch10Noon = 1773144000;
constexpr std::int64_t kDay = 86400;

inline std::shared_ptr<GameAssets> SmallCatalog(int categories = 3) {
    auto assets = std::make_shared<GameAssets>();
    for (const char* name : {"day", "sunset", "night"}) {
        auto theme = std::make_shared<ThemeProfile>();
        theme->name = name;
        assets->themes.push_back(theme);
    }
    for (int c = 0; c < categories; ++c) {
        auto info = std::make_shared<UnlockableContentInfo>();
        info->unlockableContentType = static_cast<UnlockableContentType>(c);
        info->firstBuyPrice = 250;
        info->classicBuyPrice = 500;
        // Items 0 (Shop), 1 (RV), 2 (Shop), 3 (Shop); categories are deliberately listed
        // with a wrong item category, which the start-up fix-up corrects.
        for (ClaimType claim : {ClaimType::Shop, ClaimType::RV, ClaimType::Shop, ClaimType::Shop}) {
            auto item = std::make_shared<UnlockableContent>();
            item->claimType = claim;
            info->unlockableContentArray.push_back(item);
        }
        assets->unlockableContentInfoArray.push_back(info);
    }
    return assets;
}

struct AppFixture : ::testing::Test {
    engine::testing::TempFolder folder;
    engine::AudioMixer mixer;
    std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
    std::shared_ptr<GameAssets> assets = SmallCatalog();
    std::shared_ptr<GameDatas> datas = std::make_shared<GameDatas>();
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    engine::ManualUtcClock* clock = nullptr;
    engine::LogCapture log;
    // Whether the application reports rewarded videos as available.
    bool rewardedAvailable = true;

    AppFixture() { ResetPlatform(); }

    engine::Platform& platform() { return world->Get<engine::Platform>(); }

    void ResetPlatform(std::int64_t now = kMarch10Noon) {
        engine::Platform& p = platform();
        p.dataFolder = folder.path();
        auto c = std::make_unique<engine::ManualUtcClock>(now);
        clock = c.get();
        p.utcClock = std::move(c);
        assets->audioMixer = &mixer;
    }

    // Creates the application object as its scene would, runs creation and start.
    ApplicationManager& Launch() {
        engine::Template t{"ApplicationManager", [&](engine::Object& o) {
                               auto& app = o.AddComponent<ApplicationManager>();
                               app.m_gameConfig = config;
                               app.m_gameAssets = assets;
                               app.m_gameDatas = datas;
                               app.m_isRewardedAvailable = rewardedAvailable;
                           }};
        return *world->Instantiate(t).GetComponent<ApplicationManager>();
    }

    // The game goes to the background and comes back as the app loop sends it there,
    // the background time measured on the (manual) wall clock.
    void Background() { engine::SendToBackground(*world); }
    void Foreground() { engine::BringToForeground(*world); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kFrame);
        }
    }

    // Quits as the app loop does and starts a fresh process-like world on the same folder.
    void Relaunch(std::int64_t now) {
        Quit();
        StartNewProcess(now);
    }
    void Quit() {
        world->SendApplicationQuit();
        world.reset();
    }
    void StartNewProcess(std::int64_t now) {
        world = std::make_unique<engine::World>();
        config = std::make_shared<GameConfig>();
        datas = std::make_shared<GameDatas>();
        ResetPlatform(now);
        Launch();
        Frames(3);
    }

    std::string SavedText() const {
        auto bytes = engine::testing::ReadRaw(folder / "product.sav");
        auto decoded = engine::nrbf::DecodeString(bytes);
        return decoded.text.value_or("<unreadable: " + decoded.error + ">");
    }
    SavedDatas SavedRecord() const { return SavedDatas::FromJson(SavedText()); }
};

}  // namespace Zorvan::test
