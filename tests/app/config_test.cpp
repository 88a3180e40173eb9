/*
 * Checks how GameConfig initialises, how a level's theme is picked, and how JSON content is read
 * or refused. ParseJsonText turns text into JSON, ParseGameConfig and ParseGameAssets turn JSON
 * into objects, and the Load functions start from a path. A refusal is a ContentError whose text
 * gives the file, the field and the reason. The tables compare that text, so rewording a message
 * breaks them, and an ADD_FAILURE after the call reports input that was wrongly accepted.
 */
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
    // Remote settings are enabled but none have arrived, and initialisation still completes within
    // this call.
    config.Inititialize(&remote);
    EXPECT_TRUE(config.isInitialized());
    EXPECT_EQ(config.application.levelArrayUse, 1);
    // A second pass would now compute 0 for levelArrayUse, so the value staying at 1 shows that
    // the later update did not recompute it.
    config.application.cohortGameplayVersion = 0;
    remote.Apply({{"anything", 3}});  // a later update changes nothing
    EXPECT_EQ(config.application.levelArrayUse, 1);
    EXPECT_EQ(calls, 1);
    // A single line is expected: a second run of the update would log the same text again.
    EXPECT_EQ(log.texts(engine::LogLevel::Info),
              (std::vector<std::string>{"GameConfig - OnRemoteSettingsUpdate()"}));
}

TEST(GameConfig, LevelArrayUseTable) {
    // Cohort 1 gives 1, while 0, 2 and the negative value give 0. The first entry is spelled
    // std::pair because bare braces alone would leave the loop no element type to deduce.
    for (auto [cohort, expected] : {std::pair{1, 1}, {0, 0}, {2, 0}, {-1, 0}}) {
        engine::LogCapture quiet;
        GameConfig config;
        config.application.cohortGameplayVersion = cohort;
        int ran = 0;
        engine::Subscription s = config.onInitialized.Subscribe([&] { ++ran; });
        config.Inititialize();
        EXPECT_EQ(config.application.levelArrayUse, expected) << cohort;
        EXPECT_EQ(ran, 1) << "callbacks ran before Inititialize returned";
        // Calling the update directly after initialisation must not run the callbacks again.
        config.OnRemoteSettingsUpdate();
        EXPECT_EQ(ran, 1);
    }
}

TEST(GameAssets, ThemeRotationTable) {
    struct Case {
        int selected, perTheme, themes;
        std::vector<int> expectedByLevelsDone;
    };
    // With nothing selected (-1) the index is levels done / levels per theme, modulo the number of
    // themes. With 2 per theme and 3 themes, 6 levels done give 6 / 2 = 3 and 3 % 3 = 0, back to
    // the first. A selected index such as 2 wins over the progress.
    const Case cases[] = {
        {-1, 1, 3, {0, 1, 2, 0, 1}},       {-1, 2, 3, {0, 0, 1, 1, 2, 2, 0}},
        {-1, 3, 2, {0, 0, 0, 1, 1, 1, 0}}, {-1, 0, 3, {0, 0, 0}},  // a divisor of 0 gives quotient 0
        {2, 1, 3, {2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        auto assets = test::SmallCatalog();
        // The catalog has three themes, so this can only shrink it. A case asking for more would
        // be given null pointers.
        assets->themes.resize(static_cast<std::size_t>(c.themes));
        for (std::size_t done = 0; done < c.expectedByLevelsDone.size(); ++done) {
            const ThemeProfile& t = assets->ThemeFor(c.selected, static_cast<int>(done), c.perTheme);
            // Compares addresses: ThemeFor must return the catalog's own theme, not an equal one.
            EXPECT_EQ(&t, assets->themes[static_cast<std::size_t>(c.expectedByLevelsDone[done])].get())
                << "selected " << c.selected << " per " << c.perTheme << " done " << done;
        }
    }
    // A selection past the end throws; it is not wrapped round as the rotation is.
    EXPECT_THROW(test::SmallCatalog()->ThemeFor(5, 0, 1), std::out_of_range);
}

// Each malformed file names the file, the field and the reason.
TEST(ConfigLoader, MalformedFilesNameFileFieldAndReason) {
    const nlohmann::json good = nlohmann::json::parse(R"({
      "game": {"wheelDetectionLayerMask": 1, "timeBeforeGameOver": 1, "maxTurnAngle": 1, "maxWheelRot": 1,
               "acceleration": 1, "startSpeedRatio": 1, "maxSpeed": 1, "maxLeverRot": 1, "maxSpeedArrowRot": 1,
               "turnRatioForDrifting": 1, "speedForDrifting": 1, "blastValue": 1, "blastTorqueValue": 1,
               "blastPosition": [0, 0, 0], "blastRange": 1}})");
    // The application section is absent from the JSON above and its frame rate falls back to 60.
    // Fields of the game section have no such fallback, as the missing maxSpeed below shows.
    EXPECT_EQ(ParseGameConfig(good, "config.json")->application.targetFrameRate, 60);

    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // 3000000000 exceeds the 32-bit limit of 2147483647. It appears signed and unsigned because
    // the JSON library stores the two as different number types, and the negative one tests the
    // lower limit. A misspelt key such as enableShopp is refused, not ignored.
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
        {"/meta/levelEarning", 3000000000ULL, "config.json: meta.levelEarning: out of the 32-bit range"},
        {"/meta/levelEarning", -3000000000LL, "config.json: meta.levelEarning: out of the 32-bit range"},
    };
    for (const auto& c : cases) {
        nlohmann::json bad = good;
        // Each case starts from a fresh copy and so has a single fault. Assigning through the
        // pointer also creates parents that the good JSON lacks, such as application.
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
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still see the
    // exception. If nothing is thrown, EXPECT_THROW itself fails.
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
    // The category type may be a name or a number, but it must match the position in the list:
    // TYPE1 stands at 0, and the number 1 stands at 1.
    auto assets = parse(R"({"themes": [{"name": "day", "fogColor": "#102030"}],
                           "categories": [{"unlockableContentType": "TYPE1", "items": [{"claimType": "RV"}]},
                                          {"unlockableContentType": 1, "items": [{}, {"claimType": "Shop"}]}]})");
    ASSERT_EQ(assets->unlockableContentInfoArray.size(), 2u);
    // The items name no category of their own; the parser gives them the type of the category they
    // are listed in.
    EXPECT_EQ(assets->unlockableContentInfoArray[1]->unlockableContentArray[0]->unlockableContentType,
              UnlockableContentType::TYPE2);
    // Green is the middle pair of #102030: 0x20 is 32, and 32 / 255 is about 0.125.
    EXPECT_NEAR(assets->themes[0]->fogColor.g, 0x20 / 255.f, 1e-6);

    // The prefix of each message is the path to the fault, with list positions counted from 0.
    // TYPE2 is refused at position 0, and COUNT is not accepted as a claim type.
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

// Text straight from a file: numbers beyond a double, bad syntax and absurd nesting are
// refused with the field where they stand, never with a library exception.
TEST(ConfigLoader, JsonTextProblemsNameTheirField) {
    // Bytes are counted from 1 and point at the last character read. In the first text 1e999 fills
    // bytes 23 to 27, so 27 is reported; in the third the brace after the comma is byte 25, and
    // the field is still maxSpeed, the last key seen.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"game": {"maxSpeed": 1e999}})",
         "config.json: game.maxSpeed: the number 1e999 is too large (at byte 27)"},
        {R"({"ui": {"chestSmallCoinsGainArray": [1, 2, -1e999]}})",
         "config.json: ui.chestSmallCoinsGainArray[2]: the number -1e999 is too large (at byte 49)"},
        {R"({"game": {"maxSpeed": 1,})", "config.json: game.maxSpeed: is not valid JSON (at byte 25)"},
        {R"({"a\nb": 1e999})", "config.json: a\\nb: the number 1e999 is too large (at byte 14)"},
        {std::string(200, '[') + std::string(200, ']'), "config.json: " +
                                                            [] {
                                                                std::string path;
                                                                // The path gets one [0] for each level allowed, so
                                                                // it follows kMaxJsonDepth, but the 64 in the
                                                                // message is written out and has to be changed along
                                                                // with it.
                                                                for (int i = 0; i < kMaxJsonDepth; ++i) {
                                                                    path += "[0]";
                                                                }
                                                                return path;
                                                            }() +
                                                            ": nests deeper than 64 levels"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseJsonText(text, "config.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // A key the reader does not know is quoted in the message on one printable line.
    try {
        // The doubled backslashes leave the escapes for the JSON reader, so the parsed key holds a
        // real control character and a real line break. The text itself is valid JSON; it is
        // ParseGameConfig that refuses the key.
        ParseGameConfig(ParseJsonText("{\"application\": {\"ver\\u0001sion\\n\": 1}}", "config.json"),
                        "config.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_STREQ(e.what(), "config.json: application.ver\\x01sion\\n: unknown field");
    }
}

TEST(ConfigLoader, CatalogRefusesNegativePricesAndPathsOutOfTheAssetFolder) {
    const auto catalog = [](const std::string& levels, const std::string& category) {
        return R"({"levels": )" + levels + R"(, "themes": [{"name": "a"}], "categories": [)" + category +
               "]}";
    };
    // The smallest category that is accepted: one empty item, with the type, the prices and the
    // claim type left out.
    const std::string item = R"({"items": [{}]})";
    // Absolute paths, empty names and paths that climb with ".." are refused, also when the ".."
    // comes after a harmless first folder. In the second case the good first entry does not hide
    // the bad one, which is reported as levels[1].
    const std::pair<std::string, std::string> bad[] = {
        {catalog(R"(["../../../../../etc/passwd"])", item),
         "catalog.json: levels[0]: \"../../../../../etc/passwd\" must name a file inside the asset folder (a "
         "relative path without \"..\")"},
        {catalog(R"(["levels/a.json", "/etc/passwd"])", item),
         "catalog.json: levels[1]: \"/etc/passwd\" must name"},
        {catalog(R"(["levels/../../x.json"])", item),
         "catalog.json: levels[0]: \"levels/../../x.json\" must name"},
        {catalog(R"([""])", item), "catalog.json: levels[0]: \"\" must name"},
        {catalog("[]", R"({"firstBuyPrice": -1, "items": [{}]})"),
         "catalog.json: categories[0].firstBuyPrice: must be 0 or more"},
        {catalog("[]", R"({"classicBuyPrice": -250, "items": [{}]})"),
         "catalog.json: categories[0].classicBuyPrice: must be 0 or more"},
        {catalog("[]", ""), "catalog.json: categories: needs at least one category"},
    };
    for (const auto& [text, message] : bad) {
        try {
            ParseGameAssets(nlohmann::json::parse(text), "catalog.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& e) {
            // Only the start of the message is compared, which lets most of the path cases above
            // stop at "must name".
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
    // A plain relative path is accepted and kept exactly as written.
    EXPECT_EQ(ParseGameAssets(nlohmann::json::parse(catalog(R"(["levels/01-a.json"])", item)), "catalog.json")
                  ->gameLevelFiles,
              std::vector<std::string>{"levels/01-a.json"});
}

TEST(ConfigLoader, UnreadableFiles) {
    engine::testing::TempFolder folder;
    engine::testing::WriteRaw(folder / "config.json", "{\"application\": ");
    try {
        LoadGameConfig(folder / "config.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        // The error carries the full path that was passed in, where the parse tests see just the
        // short name they supplied.
        EXPECT_EQ(e.file(), (folder / "config.json").string());
        // The text is 16 characters long, so byte 17 is the position just past its end, where a
        // value was still expected.
        EXPECT_EQ(e.reason(), "is not valid JSON (at byte 17)");
    }
    // A file that is absent raises the same exception type as a malformed one, so a caller needs
    // one handler for both.
    EXPECT_THROW(LoadGameAssets(folder / "absent.json"), ContentError);

    // A file far larger than any content is refused before it is read whole.
    std::string huge = "{\"application\": {\"version\": \"";
    // The filler alone reaches the limit, and the text around it takes the file over. The JSON is
    // closed properly when written, so its size is what gets it refused, not its syntax.
    huge.append(kMaxContentFileBytes, 'x');
    engine::testing::WriteRaw(folder / "config.json", huge + "\"}}");
    try {
        LoadGameConfig(folder / "config.json");
        ADD_FAILURE();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.reason(), "is larger than 4 MiB, too large for a content file");
    }
}

}  // namespace
}  // namespace Zorvan
