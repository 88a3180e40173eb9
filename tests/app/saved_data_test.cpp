/*
 * Takes the saved game from its JSON text up to the running application. The SavedDatas tests
 * separate what reading refuses with SaveFormatError from what it accepts and
 * GameDatas::RepairSaveDatas then puts right. The fixture tests work through datas in a launched
 * application, after a few frames that let loading finish, and some quit or relaunch so that the
 * record passes through the file. The PlayerPrefDatas tests cover the settings, which live apart
 * from the saved game in a preferences store under fixed keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/save/save_bounds.h"
#include "engine/core/random.h"
#include "engine/platform/save_slot.h"
#include "tests/app/app_fixture.h"

namespace Zorvan {
namespace {

using test::AppFixture;

TEST(SavedDatas, JsonKeepsDeclarationOrderAndRoundTrips) {
    SavedDatas d;
    // 2^64 - 1 has more digits than a double can hold, so the round trip fails if the number
    // passes through one on the way.
    d.softCurrency = 18446744073709551615ull;
    // 0.3f has to be written as a float: widened to double first, it would come out as
    // 0.30000001192092896.
    d.levelGiftProgression = 0.3f;
    d.playerName = "Zoë \"Z\"";
    d.unlockableContentDataList = {{2, {0, 2}}};
    const std::string json = d.ToJson();
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(json.rfind("{\"lastApplicationLaunchTime\":0,\"consecutiveDaysLaunches\":0,", 0), 0u);
    EXPECT_NE(json.find("\"levelGiftProgression\":0.3,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"unlockableContentDataList\":[{\"currentUnlockableContentID\":2,"
                        "\"unlockedContentList\":[0,2]}]}"),
              std::string::npos);
    // "Zoë" takes 4 bytes in UTF-8, as ë needs two, so the space of the name follows at offset 4.
    EXPECT_EQ(json.find(' '), json.find("Zoë") + 4) << "compact: the only space is inside the name";
    EXPECT_EQ(SavedDatas::FromJson(json), d);
}

TEST(SavedDatas, ReadingKeepsNewValuesAndRejectsWrongKinds) {
    // An unknown key is no error, and a null or absent field keeps its default: playerName stays
    // "PLAYER" and levelProgression 0.
    SavedDatas d = SavedDatas::FromJson(R"({"softCurrency": 12, "unknownKey": [1, 2], "playerName": null})");
    EXPECT_EQ(d.softCurrency, 12u);
    EXPECT_EQ(d.playerName, "PLAYER");
    EXPECT_EQ(d.levelProgression, 0);

    // The reason depends on how far a number gets. 1e999 does not fit a double and fails as
    // "number out of range"; 1e300 fits and is whole, so it is only "out of range" for its field;
    // 1.5 is not whole at all. 3.5e+38 fits a double but not a float. 4294967296 is 2^32, one more
    // than a 32-bit unsigned field holds, in either spelling. The unfinished playerName text is 18
    // bytes long, so byte 19 is the first one past its end.
    const std::pair<const char*, const char*> bad[] = {
        {"[1]", "the text is not a JSON object"},
        {"{\"softCurrency\": -1}", "field softCurrency: out of range"},
        {"{\"sessionCount\": 4294967296}", "field sessionCount: out of range"},
        {"{\"keyCount\": 1.5}", "field keyCount: expected a whole number"},
        {"{\"sessionCount\": 4294967296.0}", "field sessionCount: out of range"},
        {"{\"softCurrency\": -1e0}", "field softCurrency: out of range"},
        {"{\"rateboxShown\": 1e300}", "field rateboxShown: out of range"},
        {"{\"noAds\": 1}", "field noAds: expected true or false"},
        {"{\"unlockableContentDataList\": [{\"unlockedContentList\": \"0\"}]}",
         "field unlockableContentDataList[0].unlockedContentList: expected an array"},
        {"{\"playerName\": \"x\"", "malformed JSON at byte 19"},
        {"{\"softCurrency\": 1e999}", "field softCurrency: number out of range"},
        // A key from the file is quoted with its control characters escaped: one line.
        {"{\"a\\nb\": 1e999}", "field a\\x0ab: number out of range"},
        {"{\"unlockableContentDataList\": [{\"unlockedContentList\": [0, 18446744073709551615]}]}",
         "field unlockableContentDataList[0].unlockedContentList: out of range"},
        {"{\"levelGiftProgression\": 3.5e+38}", "field levelGiftProgression: out of range"},
    };
    for (const auto& [text, reason] : bad) {
        try {
            SavedDatas::FromJson(text);
            // Reached only when the bad text was accepted. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << text;
        } catch (const SaveFormatError& e) {
            EXPECT_STREQ(e.what(), reason);
        }
    }
}

// A newer version's file: its own fields survive this version's rewrite, and whole
// numbers in another spelling read as whole.
TEST(SavedDatas, ANewerVersionsFieldsAndNumberSpellingsSurviveARewrite) {
    // Each number sits in a spelling with a point or an exponent but has a whole value: 1.5e3 is
    // 1500, and 4294967295.0 is the largest value sessionCount can take.
    const SavedDatas d = SavedDatas::FromJson(
        R"({"softCurrency": 1.5e3, "levelProgression": 7.0, "sessionCount": 4294967295.0, "keyCount": -2e0,
            "season": {"pass": [1, 2], "tier": "gold"}, "unlockableContentDataList":
            [{"currentUnlockableContentID": 1.0, "unlockedContentList": [0, 1e0], "rarity": 3}]})");
    EXPECT_EQ(d.softCurrency, 1500u);
    EXPECT_EQ(d.levelProgression, 7);
    EXPECT_EQ(d.sessionCount, 4294967295u);
    EXPECT_EQ(d.keyCount, -2);
    ASSERT_EQ(d.unlockableContentDataList.size(), 1u);
    EXPECT_EQ(d.unlockableContentDataList[0].unlockedContentList, (std::vector<std::int32_t>{0, 1}));

    const std::string written = d.ToJson();
    EXPECT_NE(written.find("\"totalLevelDoneCount\":0,"), std::string::npos) << "known keys first, in order";
    // Unknown keys stay with the object they came from: rarity follows the known keys of its own
    // list entry, and season follows the last known key of the record. Both are written compactly,
    // whatever spacing they were read with.
    EXPECT_NE(written.find(R"("unlockedContentList":[0,1],"rarity":3})"), std::string::npos) << written;
    EXPECT_TRUE(written.ends_with(R"(}],"season":{"pass":[1,2],"tier":"gold"}})")) << written;
    EXPECT_EQ(SavedDatas::FromJson(written), d);
}

TEST(SavedDatas, TheDefaultRecordIsStoredWithEveryKeyInOrder) {
    SavedDatas d;
    // A catalog of two categories makes the repair add two entries, each with item 0 unlocked and
    // equipped; they end the text below.
    GameDatas::RepairSaveDatas(d, *test::SmallCatalog(2));
    // The whole text is compared, so renaming, moving or adding a field, or changing a default,
    // shows up here. levelGiftProgression is written as 0.0 and so still looks like a fraction.
    EXPECT_EQ(
        d.ToJson(),
        "{\"lastApplicationLaunchTime\":0,\"consecutiveDaysLaunches\":0,\"lastApplicationQuitTime\":0,"
        "\"firstApplicationLaunchTime\":0,\"sessionCount\":0,\"noAds\":false,\"subscribed\":false,"
        "\"lifeTimeCollect\":0,\"rateboxShown\":0,\"fakeRVRetryUsed\":false,"
        "\"fakeRVclaimMultiplierUsed\":false,\"playerName\":\"PLAYER\",\"softCurrency\":0,"
        "\"hardCurrency\":0,\"keyCount\":0,\"levelGiftProgression\":0.0,\"haveGotFirstChestSkin\":false,"
        "\"lastDailyGiftDate\":0,\"levelProgression\":0,\"postGameLevelDoneCount\":0,"
        "\"totalLevelDoneCount\":0,\"haveCompleteTutorial\":false,\"unlockableContentDataList\":["
        "{\"currentUnlockableContentID\":0,\"unlockedContentList\":[0]},"
        "{\"currentUnlockableContentID\":0,\"unlockedContentList\":[0]}]}");
}

TEST(SavedDatas, EveryRecordTheWriterProducesReadsBack) {
    SavedDatas d;
    // The extremes test the edges of the reader's range checks. A short spelling of this float,
    // 3.4028235e+38, is slightly larger than the float when read as a double, so a check on the
    // unrounded double would refuse a record the writer itself produced.
    d.levelGiftProgression = std::numeric_limits<float>::max();
    d.softCurrency = std::numeric_limits<std::uint64_t>::max();
    d.keyCount = std::numeric_limits<std::int32_t>::min();
    d.unlockableContentDataList = {
        {std::numeric_limits<std::int32_t>::max(), {std::numeric_limits<std::int32_t>::min()}}};
    EXPECT_EQ(SavedDatas::FromJson(d.ToJson()), d) << d.ToJson();
    // JSON has no spelling for NaN or infinity, yet a record holding one must still give readable
    // text. The test asks only for a finite number back, not for a particular one.
    for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        d.levelGiftProgression = odd;
        const float back = SavedDatas::FromJson(d.ToJson()).levelGiftProgression;
        EXPECT_TRUE(std::isfinite(back)) << d.ToJson();
    }
}

// Values the field's type cannot hold make the file unreadable; values it can hold
// but the game cannot use are repaired on loading to the nearest usable one.
TEST(SavedDatas, RepairTable) {
    struct Case {
        const char* json;
        // Sets the size of the test catalog, and with it how many list entries are repaired: those
        // at or past this index are surplus.
        std::size_t categories;
        std::vector<UnlockableContentData> expected;
        const char* name;
    };
    // An empty {} among the expected entries means item 0 unlocked and equipped. In the last row
    // the list [0, 99, -3, 2, 2] loses 99 and -3, which the catalog lacks, and the second 2,
    // leaving {0, 2}; the equipped 99 falls back to 0. [4, -1] loses both items and gets item 0.
    // In the row before it, 77 survives although no category has such an item, because its entry
    // is the fourth and the catalog has two categories.
    const Case cases[] = {
        {"{}", 3, {{}, {}, {}}, "PLAYER"},
        {R"({"playerName": "", "unlockableContentDataList": [{"currentUnlockableContentID": 1,
            "unlockedContentList": [0, 1]}]})",
         2,
         {{1, {0, 1}}, {}},
         "PLAYER"},
        {R"({"playerName": "Ana", "unlockableContentDataList": [{}, {"unlockedContentList": []}, {}, {"unlockedContentList": [77]}]})",
         2,
         {{}, {}, {}, {0, {77}}},
         "Ana"},  // surplus entries stay as they are; empty lists get item 0
        {R"({"unlockableContentDataList": [{"currentUnlockableContentID": 99, "unlockedContentList": [0, 99, -3, 2, 2]},
            {"currentUnlockableContentID": -1, "unlockedContentList": [4, -1]}]})",
         2,
         {{0, {0, 2}}, {0, {0}}},
         "PLAYER"},  // the catalog's categories hold items 0..3
    };
    for (const auto& c : cases) {
        SavedDatas d = SavedDatas::FromJson(c.json);
        GameDatas::RepairSaveDatas(d, *test::SmallCatalog(static_cast<int>(c.categories)));
        EXPECT_EQ(d.unlockableContentDataList, c.expected) << c.json;
        EXPECT_EQ(d.playerName, c.name);
    }

    struct Counters {
        const char* json;
        std::int32_t levelProgression, postGame, total, keys, rated;
        float gift;
    };
    // Negative values become 0. Above, only some fields have a limit: keyCount 2147483647 comes
    // down to 3 and the gift progress to 1, while levelProgression and totalLevelDoneCount keep
    // the largest 32-bit value. The last row is within range and must come through unchanged.
    const Counters counters[] = {
        {R"({"levelProgression": -4, "postGameLevelDoneCount": -2147483648, "totalLevelDoneCount": -1,
             "keyCount": -3, "rateboxShown": -9, "levelGiftProgression": -0.5})",
         0, 0, 0, 0, 0, 0.f},
        {R"({"levelProgression": 2147483647, "postGameLevelDoneCount": 6, "totalLevelDoneCount": 2147483647,
             "keyCount": 2147483647, "rateboxShown": 2, "levelGiftProgression": 3.4028235e+38})",
         2147483647, 6, 2147483647, 3, 2, 1.f},
        {R"({"keyCount": 2, "levelGiftProgression": 0.25})", 0, 0, 0, 2, 0, 0.25f},
    };
    for (const auto& c : counters) {
        SavedDatas d = SavedDatas::FromJson(c.json);
        GameDatas::RepairSaveDatas(d, *test::SmallCatalog());
        EXPECT_EQ(d.levelProgression, c.levelProgression) << c.json;
        EXPECT_EQ(d.postGameLevelDoneCount, c.postGame) << c.json;
        EXPECT_EQ(d.totalLevelDoneCount, c.total) << c.json;
        EXPECT_EQ(d.keyCount, c.keys) << c.json;
        EXPECT_EQ(d.rateboxShown, c.rated) << c.json;
        EXPECT_EQ(d.levelGiftProgression, c.gift) << c.json;
    }
}

// A damaged configuration (a negative theme period) and a damaged count must not
// reach the one 32-bit division that overflows.
TEST(SavedDatas, ThemeRotationSurvivesTheExtremeCounts) {
    const auto catalog = test::SmallCatalog();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Dividing the smallest 32-bit value by -1 gives 2^31, which a 32-bit integer cannot hold, so
    // the division has to be done in a wider type.
    EXPECT_EQ(catalog->ThemeFor(-1, kMin, -1).name, "night");  // 2^31 levels: 2^31 % 3 = 2
    // With a period of 1 the count stays negative, and a C++ remainder takes the sign of the
    // dividend: -2^31 % 3 is -2.
    EXPECT_THROW(catalog->ThemeFor(-1, kMin, 1), std::out_of_range) << "a negative index is no theme";
    // 2147483647 % 3 is 1, the theme before "night".
    EXPECT_EQ(catalog->ThemeFor(-1, std::numeric_limits<std::int32_t>::max(), 1).name, "sunset");
}

// Launches before the test body runs. A test that has to put a save file in place first uses
// AppFixture directly.
struct DataFixture : AppFixture {
    void SetUp() override {
        Launch();
        Frames(3);
    }
};

TEST_F(DataFixture, UnlockingAndTheFirstChestItem) {
    // Type index 1 means TYPE2, so the chest item is item 2 of TYPE2; unlocking item 2 of TYPE1
    // must not set the flag. The configuration changes after launch, so UnlockContent has to read
    // it at the time of the call.
    config->ui.firstChestItemTypeIndex = 1;
    config->ui.firstChestItemIndex = 2;
    EXPECT_TRUE(datas->UnlockContent(UnlockableContentType::TYPE1, 2));
    EXPECT_FALSE(datas->haveGotFirstChestSkin());
    // A repeated unlock returns false and adds no second entry, as the list on the next line
    // shows.
    EXPECT_FALSE(datas->UnlockContent(UnlockableContentType::TYPE1, 2));
    EXPECT_EQ(datas->unlockableContentDataArray()[0].unlockedContentList, (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(datas->UnlockContent(UnlockableContentType::TYPE2, 2));
    EXPECT_TRUE(datas->haveGotFirstChestSkin());
    // The category exists but has no item 9, and that throws instead of returning false.
    EXPECT_THROW(datas->UnlockContent(UnlockableContentType::TYPE3, 9), std::out_of_range);

    std::vector<std::string> equipped;
    engine::Subscription s = GameDatas::onEquipUnlockableContent.Subscribe(
        [&](const UnlockableContent& c) { equipped.push_back(std::to_string(datas->GetContentIndex(c))); });
    datas->SetCurrentUnlockableContent(UnlockableContentType::TYPE1, 3);
    // Compares addresses: both calls must return the same catalog object, not an equal copy.
    EXPECT_EQ(&datas->GetCurrentUnlockableContent(UnlockableContentType::TYPE1),
              &datas->GetUnlockableContent(UnlockableContentType::TYPE1, 3));
    EXPECT_EQ(equipped, (std::vector<std::string>{"3"}));
}

TEST_F(DataFixture, RandomSelectionSkipsIneligibleItems) {
    // Items: 0 Shop (unlocked), 1 RV, 2 Shop, 3 Shop: the eligible ones are 2 and 3.
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(UnlockableContentType::TYPE1), 2);
    for (int trial = 0; trial < 20; ++trial) {
        // The copy is taken before the call, so it makes the same draw the game is about to make
        // and leaves the world's own generator untouched.
        engine::Random copy = world->random();
        // The draw is 0 or 1, a position among the two eligible items, not an item index: 0 stands
        // for item 2 and 1 for item 3. This holds only while the selection draws first with these
        // same bounds.
        const int draw = copy.Range(0, 2);
        // Selecting unlocks nothing, so all twenty trials see the same two candidates.
        auto [item, index] = datas->SelectRandomUnlockableContent(UnlockableContentType::TYPE1, 0);
        EXPECT_EQ(index, draw == 0 ? 2 : 3);
        EXPECT_EQ(item, &datas->GetUnlockableContent(UnlockableContentType::TYPE1, index));
    }
    // Two unlocks for two eligible items: whichever the first takes, the second has to find the
    // other.
    datas->UnlockRandomUnlockableContent(UnlockableContentType::TYPE1, 0);
    datas->UnlockRandomUnlockableContent(UnlockableContentType::TYPE1, 0);
    EXPECT_EQ(datas->RandomUnlockableContentRemainingCount(UnlockableContentType::TYPE1), 0);
    EXPECT_TRUE(datas->HasRandomUnlockableContentRemaining());
    // Items 2 and 3 are the eligible ones in these categories too, so unlocking them leaves
    // nothing in the whole catalog.
    for (auto type : {UnlockableContentType::TYPE2, UnlockableContentType::TYPE3}) {
        datas->UnlockContent(type, 2);
        datas->UnlockContent(type, 3);
    }
    EXPECT_FALSE(datas->HasRandomUnlockableContentRemaining());
}

TEST_F(DataFixture, ShopPurchaseAvailability) {
    // Sets the balance before each question, so the checks do not depend on one another.
    const auto with = [&](std::uint64_t coins) {
        datas->SetSoftCurrency(coins);
        return datas->HasShopPurchaseAvailable(UnlockableContentType::TYPE1);
    };
    EXPECT_FALSE(with(249));
    EXPECT_TRUE(with(250)) << "the first purchase costs firstBuyPrice";
    // Item 0 is a shop item unlocked from the start and does not count as a purchase. Item 2 does,
    // which moves the limit from 250 to 500.
    datas->UnlockContent(UnlockableContentType::TYPE1, 2);
    EXPECT_FALSE(with(499));
    EXPECT_TRUE(with(500));
    // The balance is compared at its full width: past 2^31 and 2^32 it still buys.
    EXPECT_TRUE(with(2'147'483'648ull));
    // Cut to 32 bits this balance would be 10 coins, too few for 500; the one above would turn
    // negative as a signed number.
    EXPECT_TRUE(with(0x1'0000'0000ull + 10));
}

TEST_F(DataFixture, DailyGiftNeedsAWholeDay) {
    EXPECT_TRUE(datas->hasDailyGiftAvailable()) << "a gift never given is available";
    datas->UpdateLastDailyGiftDate();
    EXPECT_FALSE(datas->hasDailyGiftAvailable());
    Background();
    clock->Advance(test::kDay - 60);
    Foreground();
    EXPECT_FALSE(datas->hasDailyGiftAvailable()) << "23 h 59 min later";
    Background();
    // Brings the time since the gift to exactly one day, so the limit itself already counts as a
    // whole day.
    clock->Advance(60);
    Foreground();
    EXPECT_TRUE(datas->hasDailyGiftAvailable()) << "24 h later";
    datas->UpdateLastDailyGiftDate();
    Relaunch(clock->NowUnixSeconds() - 3 * test::kDay);  // the device clock now reads before the last gift
    // The gift now lies about three days in the future. Subtracted as unsigned numbers, that gap
    // would wrap to a huge one and look like more than a day.
    EXPECT_FALSE(datas->hasDailyGiftAvailable());
}

TEST_F(DataFixture, AClockBefore1970StampsTheEpochAndHoldsNoGiftOnceItIsRight) {
    const std::int64_t rightNow = clock->NowUnixSeconds();
    // Thirty days before the epoch, so the clock reads a negative number of seconds, which the
    // unsigned gift date cannot hold.
    Relaunch(-86400 * 30);
    datas->UpdateLastDailyGiftDate();
    EXPECT_EQ(datas->lastDailyGiftDate(), 0u) << "not wrapped to a date far ahead";
    Relaunch(rightNow);
    // 0 is also the date of a gift never given, so with the clock right again the gift is
    // available at once.
    EXPECT_TRUE(datas->hasDailyGiftAvailable());
}

// What the game never writes is cut on load, and reading stays linear in the size:
// 100,000 list entries read in a moment.
TEST_F(AppFixture, ALoadedSaveIsCutToWhatTheGameWouldWrite) {
    // Builds 100,000 entries. The first has a list of 100,000 items, one 0 and then 99,999 times
    // 1; the other 99,999 entries are empty objects.
    std::string entries;
    for (int i = 0; i < 100'000; ++i) {
        entries += i ? ",{}" : "{\"unlockedContentList\":[" + std::string(1, '0');
        if (i == 0) {
            for (int k = 1; k < 100'000; ++k) {
                entries += ",1";
            }
            entries += "]}";
        }
    }
    const std::string name(64, 'W');
    // The slot must be written before Launch, which loads it.
    engine::SaveSlot(folder / "product.sav")
        .Save(R"({"softCurrency":9,"playerName":")" + name + R"(","unlockableContentDataList":[)" + entries +
              "]}");
    Launch();
    Frames(3);
    EXPECT_EQ(datas->softCurrency(), 9u);
    EXPECT_EQ(datas->playerName(), std::string(16, 'W'));
    const auto& list = datas->unlockableContentDataArray();
    // The limit is the catalog's own count plus kSaveListSlack, which is 64 going by the warnings
    // below: 3 categories allow 67 entries, and the 4 items of a category allow 68 in its list.
    EXPECT_EQ(list.size(), 3 + kSaveListSlack);
    // After the cut to 68 the list still holds one 0 and 67 times 1; dropping the duplicates
    // leaves {0, 1}.
    EXPECT_EQ(list[0].unlockedContentList, (std::vector<std::int32_t>{0, 1}));
    const std::vector<std::string> warnings = log.texts(engine::LogLevel::Warning);
    for (const char* cut :
         {"saved game: playerName of 64 bytes was cut to 16 characters",
          "saved game: unlockableContentDataList of 100000 entries was cut to 67",
          "saved game: unlockableContentDataList[0].unlockedContentList of 100000 entries was "
          "cut to 68"}) {
        // Looks for each text among the warnings instead of comparing the whole list, so other
        // warnings may appear as well.
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), cut), warnings.end())
            << cut << "\n"
            << ::testing::PrintToString(warnings);
    }
}

TEST_F(DataFixture, VolumesAndSoundGoToTheMixer) {
    float db = 0.f;
    // NaN makes every ordered comparison false, so a plain clamp can let it through; it needs a
    // case of its own.
    datas->SetSfxVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(datas->sfxVolume(), 1.f) << "a NaN volume changes nothing";
    datas->SetSfxVolume(7.f);
    EXPECT_EQ(datas->sfxVolume(), 1.f);
    datas->SetMusicVolume(0.5f);
    ASSERT_TRUE(mixer.GetFloat("Music", db));
    // Half volume gives -40 dB, midway between the 0 dB of full volume and the -80 dB used for
    // silence. A logarithmic conversion would give about -6 dB.
    EXPECT_FLOAT_EQ(db, -40.f);
    datas->SetIsSoundActive(false);
    mixer.GetFloat("Master", db);
    EXPECT_FLOAT_EQ(db, -80.f);
    mixer.GetFloat("Sfx", db);
    EXPECT_FLOAT_EQ(db, 0.f) << "sound off leaves the other parameters alone";
    EXPECT_TRUE(datas->dirty());
}

TEST(PlayerPrefDatas, TheStoredKeyNames) {
    // Settings already on a device are stored under these exact texts. Changing a constant would
    // leave them unread, and the player would get the defaults.
    const std::pair<const char*, const char*> keys[] = {
        {PlayerPrefKey::SoundActive, "muM46mbgv4674mblh353"},
        {PlayerPrefKey::VibrationActive, "kb457hfj343jbj3535l2"},
        {PlayerPrefKey::SfxVolume, "35ljnmh3546754jkbj078jh"},
        {PlayerPrefKey::MusicVolume, "387649jvukg3563jv2gvhjkh"},
        {PlayerPrefKey::EnableOENotifications, "mihsd5fg74df2gh1df5g7h"},
        {PlayerPrefKey::FirstTimeOEPopup, "sfg57d3g496z8edf32g1sdhs"},
        {PlayerPrefKey::Language, "lhzgr8762lkhgL254386hkkdf"},
    };
    engine::MemoryPreferences store;
    PlayerPrefDatas{}.SaveDatas(store);
    for (const auto& [constant, stored] : keys) {
        EXPECT_STREQ(constant, stored);
        // Default settings write every key in the table except Language. The comparison is between
        // pointers, not texts, and works because the table holds the constant itself.
        EXPECT_EQ(store.HasKey(stored), constant != PlayerPrefKey::Language) << stored;
    }
}

TEST(PlayerPrefDatas, VolumesAreBroughtWithinTheirRange) {
    const std::pair<float, float> cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1.f},
        {std::numeric_limits<float>::infinity(), 1.f},
        {-std::numeric_limits<float>::infinity(), 0.f},
        {1e30f, 1.f},
        {-0.5f, 0.f},
        {0.5f, 0.5f},
    };
    for (const auto& [stored, expected] : cases) {
        engine::MemoryPreferences store;
        // Written straight to the store, past the setters, as a damaged value would be.
        store.SetFloat(PlayerPrefKey::MusicVolume, stored);
        store.SetFloat(PlayerPrefKey::SfxVolume, stored);
        const PlayerPrefDatas d = PlayerPrefDatas::LoadDatas(store);
        EXPECT_EQ(d.musicVolume, expected) << stored;
        EXPECT_EQ(d.sfxVolume, expected) << stored;
    }
}

TEST(PlayerPrefDatas, DefaultsAndStoredKinds) {
    engine::MemoryPreferences store;
    PlayerPrefDatas d = PlayerPrefDatas::LoadDatas(store);
    EXPECT_TRUE(d.soundActive);
    EXPECT_TRUE(d.vibrationActive);
    EXPECT_FLOAT_EQ(d.musicVolume, 1.f);
    EXPECT_FLOAT_EQ(d.sfxVolume, 1.f);
    EXPECT_FALSE(d.enableOENotifications);
    EXPECT_TRUE(d.firstTimeOEPopup);
    d.vibrationActive = false;
    d.sfxVolume = 0.25f;
    d.SaveDatas(store);
    // The fallback of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt(PlayerPrefKey::VibrationActive, 7), 0);
    EXPECT_FLOAT_EQ(store.GetFloat(PlayerPrefKey::SfxVolume), 0.25f);
    store.SetInt(PlayerPrefKey::SoundActive, 5);
    EXPECT_TRUE(PlayerPrefDatas::LoadDatas(store).soundActive) << "any non-zero integer reads as on";
    EXPECT_FALSE(PlayerPrefDatas::LoadDatas(store).vibrationActive);
}

// Items a newer catalog may know stay in the file: the game plays with what it knows,
// equips a known item instead of an unknown one, says what it set aside, and writes
// the rest back with every save (the backup included).
TEST_F(AppFixture, UnlockedItemsTheCatalogDoesNotKnowAreKeptInTheFile) {
    Launch();
    Frames(3);
    // Items 9 and 15 are beyond the catalog's 0..3, and 9 is also the equipped one.
    datas->SetUnlockableContentDataArray({{9, {0, 2, 9, 15}}, {}, {}});  // as a newer game wrote it
    Quit();

    // Loading in a new process makes the record come from the file and not from memory.
    StartNewProcess(test::kMarch10Noon + 60);
    const UnlockableContentData& paints = datas->unlockableContentDataArray().at(0);
    EXPECT_EQ(paints.unlockedContentList, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(paints.currentUnlockableContentID, 0);
    EXPECT_TRUE(
        log.Contains("saved game: category 0 has unlocked items the catalog does not know (9, 15); they are "
                     "kept in the file"));

    // A change made in play causes a fresh save, which has to write the set-aside items along with
    // the new one.
    datas->UnlockContent(UnlockableContentType::TYPE1, 3);
    Frames(1);
    Quit();
    const auto unlocked = [](const std::string& text) {
        return SavedDatas::FromJson(text).unlockableContentDataList.at(0).unlockedContentList;
    };
    // The items in play come first and those set aside follow, so 3 stands before 9 and 15.
    EXPECT_EQ(unlocked(SavedText()), (std::vector<std::int32_t>{0, 2, 3, 9, 15}));
    const auto backup = engine::nrbf::DecodeString(engine::testing::ReadRaw(folder / "product.sav.bak"));
    // Stops the test here if the backup cannot be decoded, since the text is used just below.
    ASSERT_TRUE(backup.text.has_value());
    const std::vector<std::int32_t> before = unlocked(*backup.text);
    for (const std::int32_t kept : {9, 15}) {
        EXPECT_NE(std::find(before.begin(), before.end(), kept), before.end()) << kept << " in the backup";
    }
    // Only the unlocked items are kept for a newer game: the equipped 9 was replaced by 0 on
    // loading, and 0 is what the file now holds.
    EXPECT_EQ(SavedRecord().unlockableContentDataList.at(0).currentUnlockableContentID, 0);
}

}  // namespace
}  // namespace Zorvan
