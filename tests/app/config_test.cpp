#include <gtest/gtest.h>

#include "app/config/config_loader.h"
#include "engine/core/log.h"
#include "engine/platform/remote_settings.h"
#include "tests/app/app_fixture.h"

namespace Zorvan {
namespace {

TEST(GameConfig, InitialisesOnceAndRunsCallbacksOnce) {
    engine::LogCapture log;
    engine::RemoteSettings remote;
    GameConfig config;
    config.application.enableRemoteSettings = true;
    config.application.cohortGameplayVersion = 1;
    int calls = 0;
    engine::Subscription s = config.onInitialized.Subscribe([&] { ++calls; });
    EXPECT_FALSE(config.isInitialized());
    config.Inititialize(&remote);
    EXPECT_TRUE(config.isInitialized());
    EXPECT_EQ(config.application.levelArrayUse, 1);
    config.application.cohortGameplayVersion = 0;
    remote.Apply({{"anything", 3}});  // a later update changes nothing
    EXPECT_EQ(config.application.levelArrayUse, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.texts(engine::LogLevel::Info),
              (std::vector<std::string>{"GameConfig - OnRemoteSettingsUpdate()"}));
}

TEST(GameConfig, LevelArrayUseTable) {
    for (auto [cohort, expected] : {std::pair{1, 1}, {0, 0}, {2, 0}, {-1, 0}}) {
        engine::LogCapture quiet;
        GameConfig config;
        config.application.cohortGameplayVersion = cohort;
        int ran = 0;
        engine::Subscription s = config.onInitialized.Subscribe([&] { ++ran; });
        config.Inititialize();
        EXPECT_EQ(config.application.levelArrayUse, expected) << cohort;
        EXPECT_EQ(ran, 1) << "callbacks ran before Inititialize returned";
        config.OnRemoteSettingsUpdate();
        EXPECT_EQ(ran, 1);
    }
}

TEST(GameAssets, ThemeRotationTable) {
    struct Case {
        int selected, perTheme, themes;
        std::vector<int> expectedByLevelsDone;
    };
    const Case cases[] = {
        {-1, 1, 3, {0, 1, 2, 0, 1}},       {-1, 2, 3, {0, 0, 1, 1, 2, 2, 0}},
        {-1, 3, 2, {0, 0, 0, 1, 1, 1, 0}}, {-1, 0, 3, {0, 0, 0}},  // a divisor of 0 gives quotient 0
        {2, 1, 3, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        auto assets = test::SmallCatalog();
        assets->themes.resize(static_cast<std::size_t>(c.themes));
        for (std::size_t done = 0; done < c.expectedByLevelsDone.size(); ++done) {
            const ThemeProfile& t = assets->ThemeFor(c.selected, static_cast<int>(done), c.perTheme);
            EXPECT_EQ(&t, assets->themes[static_cast<std::size_t>(c.expectedByLevelsDone[done])].get())
                << "selected " << c.selected << " per " << c.perTheme << " done " << done;
        }
    }
    EXPECT_THROW(test::SmallCatalog()->ThemeFor(5, 0, 1), std::out_of_range);
}

// Each malformed file names the file, the field and the reason.
TEST(ConfigLoader, MalformedFilesNameFileFieldAndReason) {
    const nlohmann::json good = nlohmann::json::parse(R"({
      "game": {"wheelDetectionLayerMask": 1, "timeBeforeGameOver": 1, "maxTurnAngle": 1, "maxWheelRot": 1,
               "acceleration": 1, "startSpeedRatio": 1, "maxSpeed": 1, "maxLeverRot": 1, "maxSpeedArrowRot": 1,
               "turnRatioForDrifting": 1, "speedForDrifting": 1, "blastValue": 1, "blastTorqueValue": 1,
               "blastPosition": [0, 0, 0], "blastRange": 1}})");
    EXPECT_EQ(ParseGameConfig(good, "config.json")->application.targetFrameRate, 60);

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/application/targetFrameRate", "sixty",
         "config.json: application.targetFrameRate: expected a whole number"},
        {"/application/targetFrameRate", 0, "config.json: application.targetFrameRate: must be above 0"},
        {"/application/enableShopp", true, "config.json: application.enableShopp: unknown field"},
        {"/game/blastPosition", nlohmann::json::array({1, 2}),
         "config.json: game.blastPosition: expected [x, y, z]"},
        {"/ui/softGainWithFreeRV", -5,
         "config.json: ui.softGainWithFreeRV: expected a whole number of 0 or more"},
        {"/ads/banner", "Side", "config.json: ads.banner: expected one of None, Bottom, Top"},
        {"/meta/levelEarning", 3000000000LL, "config.json: meta.levelEarning: out of the 32-bit range"},
    };
    for (const auto& c : cases) {
        nlohmann::json bad = good;
        bad[nlohmann::json::json_pointer(c.pointer)] = c.value;
        try {
            ParseGameConfig(bad, "config.json");
            ADD_FAILURE() << "accepted " << c.pointer;
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    nlohmann::json missing = good;
    missing["game"].erase("maxSpeed");
    EXPECT_THROW(
        {
            try {
                ParseGameConfig(missing, "config.json");
            } catch (const ContentError& e) {
                EXPECT_STREQ(e.what(), "config.json: game.maxSpeed: missing");
                throw;
            }
        },
        ContentError);
}

TEST(ConfigLoader, CatalogChecksThemesCategoriesAndItems) {
    const auto parse = [](const char* text) {
        return ParseGameAssets(nlohmann::json::parse(text), "catalog.json");
    };
    auto assets = parse(R"({"themes": [{"name": "day", "fogColor": "#102030"}],
                           "categories": [{"unlockableContentType": "TYPE1", "items": [{"claimType": "RV"}]},
                                          {"unlockableContentType": 1, "items": [{}, {"claimType": "Shop"}]}]})");
    ASSERT_EQ(assets->unlockableContentInfoArray.size(), 2u);
    EXPECT_EQ(assets->unlockableContentInfoArray[1]->unlockableContentArray[0]->unlockableContentType,
              UnlockableContentType::TYPE2);
    EXPECT_NEAR(assets->themes[0]->fogColor.g, 0x20 / 255.f, 1e-6);

    const std::pair<const char*, const char*> bad[] = {
        {R"({"categories": []})", "catalog.json: themes: missing"},
        {R"({"themes": [], "categories": []})", "catalog.json: themes: needs at least one theme"},
        {R"({"themes": [{"name": "a", "fogColor": "#12"}], "categories": []})",
         "catalog.json: themes[0].fogColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"themes": [{"name": "a"}], "categories": [{"unlockableContentType": "TYPE2", "items": [{}]}]})",
         "catalog.json: categories[0].unlockableContentType: must equal the category's position 0 in the "
         "list"},
        {R"({"themes": [{"name": "a"}], "categories": [{"items": []}]})",
         "catalog.json: categories[0].items: needs at least one item (item 0 is unlocked from the start)"},
        {R"({"themes": [{"name": "a"}], "categories": [{"items": [{"claimType": "COUNT"}]}]})",
         "catalog.json: categories[0].items[0].claimType: expected one of Shop, RV, Tournament, Mission, "
         "Premium, "
         "VIP"},
    };
    for (const auto& [text, message] : bad) {
        try {
            parse(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(ConfigLoader, UnreadableFiles) {
    engine::testing::TempFolder folder;
    engine::testing::WriteRaw(folder / "config.json", "{\"application\": ");
    try {
        LoadGameConfig(folder / "config.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (folder / "config.json").string());
        EXPECT_EQ(e.reason(), "is not valid JSON (at byte 17)");
    }
    EXPECT_THROW(LoadGameAssets(folder / "absent.json"), ContentError);
}

}  // namespace
}  // namespace Zorvan
