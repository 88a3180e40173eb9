/*
 * Drives a whole application object through launches, pauses, quits and relaunches, and checks the
 * state it keeps in memory against what it leaves on disk. A launch creates the object, the first
 * frame loads the data and the second ends the load routine, so tests that need loaded data run
 * three frames before acting. Changes go through the application's static functions or straight to
 * the data object, then reach product.sav at once, a second later, or on pause or quit. Processes
 * are imitated by replacing the world and data object while keeping the folder, so the files are
 * all that carries over. Wall time moves only when a test sets or advances the manual clock;
 * frames supply the running time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "tests/app/app_fixture.h"

namespace Zorvan {
namespace {

using test::AppFixture;
using test::kDay;
using test::kMarch10Noon;

TEST_F(AppFixture, StartUpSequenceAndTheLoadRoutineEndingOnTheSecondFrame) {
    ApplicationManager& app = Launch();
    EXPECT_EQ(ApplicationManager::singleton(), &app);
    EXPECT_TRUE(config->isInitialized()) << "configuration is ready at creation";
    EXPECT_EQ(platform().analytics.initializeCalls(), 1);
    EXPECT_EQ(platform().social.activations(), 1);
    EXPECT_EQ(app.object().scene(), &world->persistentScene());
    Frames(1);  // start: data loaded, load routine started and waiting a frame
    EXPECT_FALSE(app.loadRoutineDone());
    Frames(1);
    EXPECT_TRUE(app.loadRoutineDone()) << "purchasing off: the routine ends on the second frame";
    EXPECT_EQ(datas->sessionCount(), 1u);
    // Dirty here means changed but not yet written: the stamp waits for the delayed save, so a
    // first launch has no file after only a few frames.
    EXPECT_TRUE(datas->dirty()) << "the first launch time was stamped after the settings were loaded";
    EXPECT_EQ(platform().display.targetFrameRate, 60);
    EXPECT_FLOAT_EQ(world->time().fixedDeltaTime, 1.f / 60.f);
    EXPECT_TRUE(platform().ratingPrompt.initialized());
    // The delay is held in hours, so two minutes is 2/60 of an hour; multiplying by 60 brings back
    // minutes, within float rounding.
    EXPECT_NEAR(platform().ratingPrompt.settings().delayAfterLaunchHours * 60.f, 2.f, 1e-5f);
    EXPECT_TRUE(ApplicationManager::utcInitialized);
}

TEST_F(AppFixture, ASecondApplicationObjectDestroysItself) {
    ApplicationManager& first = Launch();
    Frames(3);
    datas->SetSoftCurrency(40);
    // The second object gets its own data, so the final balance check would not read 40 if it had
    // taken over the static access before going away.
    auto otherDatas = std::make_shared<GameDatas>();
    engine::Template t{"Again", [&](engine::Object& o) {
                           auto& app = o.AddComponent<ApplicationManager>();
                           app.m_gameConfig = config;
                           app.m_gameAssets = assets;
                           app.m_gameDatas = otherDatas;
                       }};
    // A Ref tests false once its object is destroyed, which is how the next check sees the removal
    // after a single frame.
    engine::Ref<engine::Object> second(world->Instantiate(t));
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(ApplicationManager::singleton(), &first);
    EXPECT_EQ(ApplicationManager::datas().softCurrency(), 40u);
}

// The delay restarts with each addition. The last one comes 30 frames in; 58 frames later is 88
// frames after the first but only 0.97 s after the last, so there is still no file. Two more
// frames complete the second. A delay counted from the first addition would already have written
// by then.
TEST_F(AppFixture, CoinAdditionsWithinASecondMakeOneWriteASecondAfterTheLast) {
    Launch();
    Frames(3);
    ASSERT_FALSE(std::filesystem::exists(folder / "product.sav")) << "a first launch writes nothing yet";
    std::vector<std::uint64_t> announced;
    engine::Subscription s =
        ApplicationManager::onSoftChange.Subscribe([&](std::uint64_t v) { announced.push_back(v); });
    ApplicationManager::AddSoftCurrency(10);
    Frames(15);
    ApplicationManager::AddSoftCurrency(10);
    Frames(15);
    ApplicationManager::AddSoftCurrency(10);
    Frames(58);
    EXPECT_FALSE(std::filesystem::exists(folder / "product.sav"));
    Frames(2);
    ASSERT_TRUE(std::filesystem::exists(folder / "product.sav"));
    EXPECT_EQ(SavedRecord().softCurrency, 30u);
    EXPECT_EQ(announced, (std::vector<std::uint64_t>{10, 20, 30}));
    // Taken before the next change, so that a differing time afterwards proves a second write took
    // place.
    const auto written = std::filesystem::last_write_time(folder / "product.sav");
    world->time().timeScale = 0.f;  // a paused game still writes on time
    ApplicationManager::RemoveSoftCurrency(5);
    Frames(61);
    EXPECT_EQ(SavedRecord().softCurrency, 25u);
    EXPECT_NE(std::filesystem::last_write_time(folder / "product.sav"), written);
}

TEST_F(AppFixture, SpendingThenQuittingAtOnceStillWritesAndOverspendingEmptiesThePurse) {
    Launch();
    Frames(3);
    ApplicationManager::AddSoftCurrency(100);
    ApplicationManager::RemoveSoftCurrency(30);
    // Sends only the quit event rather than calling Quit(), which would also destroy the world the
    // following removal still needs.
    world->SendApplicationQuit();
    EXPECT_EQ(SavedRecord().softCurrency, 70u);
    // Balances are unsigned, so 70 - 500 has to stop at 0; plain subtraction would wrap to a huge
    // purse.
    ApplicationManager::RemoveSoftCurrency(500);
    EXPECT_EQ(datas->softCurrency(), 0u);
}

TEST_F(AppFixture, RewardedVideoAvailabilityFollowsTheNetwork) {
    std::vector<bool> raised;
    // Subscribed before the launch because the first value is raised while the object is being
    // created; a later subscription would miss it.
    engine::Subscription s =
        ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe([&](bool v) { raised.push_back(v); });
    ApplicationManager& app = Launch();
    EXPECT_EQ(raised, (std::vector<bool>{true})) << "the first check runs during creation";
    platform().reachability.Set(engine::NetworkReachability::NotReachable);
    // Just over a second of frames, enough for the periodic check to notice the lost network.
    Frames(61);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ApplicationManager::canWatchRewardedVideo());
    // Switched off before the network returns, so availability stays false throughout. Only
    // changes are raised, so five seconds of further checks add nothing to the list.
    app.m_isRewardedAvailable = false;
    platform().reachability.Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(300);
    EXPECT_EQ(raised.size(), 2u) << "never available: nothing more is raised";
}

TEST_F(AppFixture, CultureFallsBackToTheFirstEnglishCulture) {
    platform().systemLanguage = "Klingon";
    Launch();
    EXPECT_EQ(ApplicationManager::currentCulture().name, "en-AU");
    // A new world brings a new platform, so the folder and clock are installed again and the
    // language is set after that, but before the launch that reads it.
    world = std::make_unique<engine::World>();
    datas = std::make_shared<GameDatas>();
    ResetPlatform();
    platform().systemLanguage = "French";
    Launch();
    EXPECT_EQ(ApplicationManager::currentCulture().name, "fr-FR");
}

TEST_F(AppFixture, FirstLaunchClock) {
    Launch();
    Frames(3);
    EXPECT_EQ(datas->firstApplicationLaunchTime(), static_cast<std::uint32_t>(kMarch10Noon));
    EXPECT_EQ(ApplicationManager::timeSinceFirstLaunch().count(), 0);
    // No quit has been recorded yet, and that yields zero elapsed time rather than the whole span
    // since 1970, even though the day still counts as new.
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit().count(), 0);
    EXPECT_TRUE(ApplicationManager::newDay) << "10 March differs from the day of a zero quit time";
    EXPECT_EQ(ApplicationManager::utcLaunchTime(), static_cast<std::uint32_t>(kMarch10Noon));
}

// The count compares days of the year: 10 March is day 69, so a launch on day 70 adds one and a
// launch on day 72 restarts at 1. From 31 December (day 365) to 2 January (day 2) the difference
// is negative, and the count keeps its value.
TEST_F(AppFixture, ConsecutiveDaysCountedByDayOfYear) {
    // 2026-12-31 10:00 UTC and 2027-01-02 10:00 UTC
    constexpr std::int64_t kDec31 = 1798711200;
    constexpr std::int64_t kJan2 = kDec31 + 2 * kDay;
    struct Case {
        // The time written as the last launch by the resume, then the time at which the next
        // process starts.
        std::int64_t resume, launch;
        std::uint32_t before, after;
    };
    const Case cases[] = {
        {kMarch10Noon, kMarch10Noon + kDay, 4, 5},      // the next day: one more
        {kMarch10Noon, kMarch10Noon + 3 * kDay, 4, 1},  // three days later: starts again
        {kDec31, kJan2, 4, 4},                          // across the new year: left alone
        {kMarch10Noon, kMarch10Noon + 3600, 4, 4},      // the same day
    };
    for (const auto& c : cases) {
        world = std::make_unique<engine::World>();
        datas = std::make_shared<GameDatas>();
        // The cases share one folder, so both files must go; otherwise this launch would load the
        // previous case's save, or its backup.
        std::filesystem::remove(folder / "product.sav");
        std::filesystem::remove(folder / "product.sav.bak");
        ResetPlatform(c.resume);
        Launch();
        Frames(3);
        // Set once the launch bookkeeping has run, since that bookkeeping adjusts the count
        // itself.
        datas->SetConsecutiveDaysLaunches(c.before);
        world->SendApplicationPause(true);
        world->SendApplicationPause(false);  // the resume writes lastApplicationLaunchTime
        EXPECT_EQ(datas->lastApplicationLaunchTime(), static_cast<std::uint32_t>(c.resume));
        Relaunch(c.launch);
        EXPECT_EQ(datas->consecutiveDaysLaunches(), c.after) << c.resume << " -> " << c.launch;
    }
}

TEST_F(AppFixture, PauseRecordsTheQuitTimeOnlyAfterTheLaunchBookkeeping) {
    Launch();
    Frames(1);  // started: the data is loaded, the load routine waits a frame
    Background();
    EXPECT_EQ(datas->lastApplicationQuitTime(), 0u) << "before the bookkeeping nothing is recorded";
    Foreground();
    EXPECT_TRUE(ApplicationManager::utcInitialized)
        << "a resume before the load routine runs the launch bookkeeping";
    // 452 frames are about 7.53 s. The test never advances the manual clock, so the quit time
    // moves on by the frames alone, cut to whole seconds: launch time + 7.
    Frames(60 * 7 + 32);  // 7.5 s and a bit since the start
    Background();
    EXPECT_TRUE(log.Contains("OnApplicationPause : True"));
    EXPECT_EQ(datas->lastApplicationQuitTime(), ApplicationManager::utcLaunchTime() + 7);
    EXPECT_EQ(SavedRecord().lastApplicationQuitTime, ApplicationManager::utcLaunchTime() + 7) << "and saved";
    EXPECT_TRUE(log.Contains("OnApplicationPause : False"));
}

// Events queued before the first frame reach the application object before its
// start has loaded the data.
TEST_F(AppFixture, PauseAndResumeBeforeTheStartLeaveThePlayersSaveAlone) {
    // The first process leaves a save of 70 coins with a single write. A backup appears only when
    // a write replaces an existing save, so in the second process a missing backup, along with
    // identical bytes, shows that nothing was written.
    Launch();
    Frames(3);
    ApplicationManager::AddSoftCurrency(70);
    Quit();
    const std::string saved = engine::testing::ReadRaw(folder / "product.sav");
    ASSERT_FALSE(std::filesystem::exists(folder / "product.sav.bak"));

    world = std::make_unique<engine::World>();
    config = std::make_shared<GameConfig>();
    datas = std::make_shared<GameDatas>();
    ResetPlatform(kMarch10Noon + 60);
    Launch();  // created; the start runs with the first frame
    Background();
    Foreground();
    Background();
    EXPECT_EQ(engine::testing::ReadRaw(folder / "product.sav"), saved);
    EXPECT_FALSE(std::filesystem::exists(folder / "product.sav.bak"));
    EXPECT_FALSE(ApplicationManager::utcInitialized) << "the clock waits for the data";
    // Ends the last pause before frames run, so that the start can load the data and launch the
    // clock.
    Foreground();
    Frames(3);
    EXPECT_EQ(datas->softCurrency(), 70u);
    EXPECT_TRUE(ApplicationManager::utcInitialized);
    Quit();
    EXPECT_EQ(SavedRecord().softCurrency, 70u);
}

TEST_F(AppFixture, TheClockKeepsCountingWhileTheGameIsInTheBackground) {
    Launch();
    Frames(3);
    datas->UpdateLastDailyGiftDate();
    EXPECT_FALSE(datas->hasDailyGiftAvailable());
    Background();
    clock->Advance(2 * kDay);
    Foreground();
    Frames(2);
    const auto resumedAt = static_cast<std::uint32_t>(kMarch10Noon + 2 * kDay);
    EXPECT_EQ(datas->lastApplicationLaunchTime(), resumedAt);
    EXPECT_EQ(ApplicationManager::utcTime(), resumedAt);
    // The quit was recorded less than a second after noon, which truncates to noon, so the time
    // away is exactly the two days advanced.
    EXPECT_EQ(ApplicationManager::timeSinceLastAppQuit().count(), 2 * kDay);
    EXPECT_TRUE(datas->hasDailyGiftAvailable());
    Background();
    EXPECT_EQ(datas->lastApplicationQuitTime(), resumedAt) << "never before the resume it follows";

    // A wall clock set back while away counts as no time: real time never runs backwards.
    clock->Advance(-5 * kDay);
    // Following the wall clock here would give three days after noon less the first two, that is
    // 10 March minus three days; instead the time stays at the previous resume.
    Foreground();
    EXPECT_EQ(ApplicationManager::utcTime(), resumedAt);
}

TEST_F(AppFixture, UnreadableSaveIsKeptAsideAndTheBackupIsUsed) {
    Launch();
    Frames(3);
    ApplicationManager::AddSoftCurrency(50);
    Relaunch(kMarch10Noon + 60);
    ApplicationManager::AddSoftCurrency(25);
    Quit();  // product.sav holds 75, its backup 50

    // Written after the quit and before the next start, so that no save of the old process can
    // replace the damaged bytes.
    engine::testing::WriteRaw(folder / "product.sav", "garbage that is not a stream");
    StartNewProcess(kMarch10Noon + 120);
    EXPECT_EQ(datas->softCurrency(), 50u) << "the backup's coins, not a new game";
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test
        // that leaves the ending open.
        keptAside |= entry.path().filename().string().rfind("product.sav.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);
    EXPECT_FALSE(log.texts(engine::LogLevel::Warning).empty());

    // Both files unreadable: a new game, with nothing deleted.
    Quit();
    engine::testing::WriteRaw(folder / "product.sav", "x");
    engine::testing::WriteRaw(folder / "product.sav.bak", "y");
    StartNewProcess(kMarch10Noon + 180);
    EXPECT_EQ(datas->softCurrency(), 0u);
    EXPECT_EQ(datas->levelProgression(), 0);
}

TEST_F(AppFixture, ADamagedSettingsFileIsReportedAndItsVolumesClamped) {
    engine::testing::WriteRaw(folder / "prefs.json", "{\"ints\":");
    // The preferences object is replaced before the launch, because the settings are loaded during
    // the start.
    platform().preferences = std::make_unique<engine::JsonFilePreferences>(folder / "prefs.json");
    Launch();
    Frames(3);
    const std::vector<std::string> warnings = log.texts(engine::LogLevel::Warning);
    const std::string expected = "settings: " + (folder / "prefs.json").string() + " is malformed";
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& w) {
        return w.starts_with(expected);
    })) << ::testing::PrintToString(warnings);

    // This file is well-formed JSON with unusable values: one is the text "nan", the other lies
    // far beyond the range of a float. Both volumes must still come out as 1.
    engine::testing::WriteRaw(
        folder / "prefs.json",
        "{\"floats\":{\"387649jvukg3563jv2gvhjkh\":\"nan\",\"35ljnmh3546754jkbj078jh\":1e300}}");
    world = std::make_unique<engine::World>();
    datas = std::make_shared<GameDatas>();
    ResetPlatform();
    platform().preferences = std::make_unique<engine::JsonFilePreferences>(folder / "prefs.json");
    Launch();
    Frames(3);
    EXPECT_EQ(datas->musicVolume(), 1.f);
    EXPECT_EQ(datas->sfxVolume(), 1.f);
    // Changing a setting and saving rewrites the file, which shows that the bad value is not
    // carried back to disk.
    datas->SetIsVibrationActive(false);
    datas->SaveDatas();
    const std::string written = engine::testing::ReadRaw(folder / "prefs.json");
    EXPECT_EQ(written.find("nan"), std::string::npos) << written;
}

TEST_F(AppFixture, MuteAndUnmute) {
    Launch();
    Frames(3);
    // Starts at a value that neither state produces, so a read that failed to fill it in could not
    // pass.
    float db = 1.f;
    ApplicationManager::MuteSound();
    mixer.GetFloat("Master", db);
    EXPECT_FLOAT_EQ(db, -80.f);
    ApplicationManager::UnMuteSound();
    mixer.GetFloat("Master", db);
    EXPECT_FLOAT_EQ(db, 0.f);
    datas->SetIsSoundActive(false);
    ApplicationManager::UnMuteSound();
    mixer.GetFloat("Master", db);
    EXPECT_FLOAT_EQ(db, -80.f) << "unmuting respects the saved sound setting";
}

}  // namespace
}  // namespace Zorvan

namespace Zorvan {
namespace {

TEST_F(AppFixture, AFailedWriteIsLoggedAndRetriedLater) {
    Launch();
    Frames(3);
    // A plain file stands where the data folder should be, so nothing can be created beneath it
    // and the write fails on the platform's own terms.
    engine::testing::WriteRaw(folder / "not-a-folder", "");
    platform().dataFolder = folder / "not-a-folder";
    ApplicationManager::AddSoftCurrency(9);
    // The world outlives this event, so the same data object can be saved again once the folder is
    // valid.
    world->SendApplicationQuit();
    EXPECT_TRUE(datas->dirty()) << "still marked changed, so the next save tries again";
    EXPECT_FALSE(log.texts(engine::LogLevel::Error).empty());
    platform().dataFolder = folder.path();
    datas->SaveDatas();
    EXPECT_FALSE(datas->dirty());
    EXPECT_EQ(SavedRecord().softCurrency, 9u);
}

}  // namespace
}  // namespace Zorvan

namespace Zorvan {
namespace {

TEST_F(AppFixture, BalancesStopAtTheLargestCountInsteadOfWrapping) {
    Launch();
    Frames(3);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        std::uint64_t balance, added, expected;
    };
    // Unchecked, kMax - 50 + 100 would wrap to 49. The third case lands exactly on the limit
    // without overflowing, and the last shows that ordinary sums are untouched.
    for (const Case& c :
         {Case{kMax - 50, 100, kMax}, Case{kMax, 1, kMax}, Case{kMax - 100, 100, kMax}, Case{10, 5, 15}}) {
        datas->SetSoftCurrency(c.balance);
        ApplicationManager::AddSoftCurrency(c.added);
        EXPECT_EQ(datas->softCurrency(), c.expected) << c.balance << " + " << c.added;
        datas->SetHardCurrency(c.balance);
        ApplicationManager::AddHardCurrency(c.added);
        EXPECT_EQ(datas->hardCurrency(), c.expected) << c.balance << " + " << c.added << " (hard)";
    }
}

// What a player earns is on disk in the frame it is given; any other change, even one
// that asked for no save, within a second.
TEST_F(AppFixture, RewardsAreWrittenAtOnceAndEveryOtherChangeWithinASecond) {
    Launch();
    Frames(3);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool reward;
        std::function<bool(const SavedDatas&)> inFile;
    };
    // Looks in the first category's list, the one the TYPE1 changes below are expected to reach.
    const auto item = [](const SavedDatas& d, std::int32_t i) {
        const auto& list = d.unlockableContentDataList.at(0).unlockedContentList;
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    const Case cases[] = {
        {"an unlocked item", [&] { datas->UnlockContent(UnlockableContentType::TYPE1, 2); }, true,
         [&](const SavedDatas& d) { return item(d, 2); }},
        {"an equipped item", [&] { datas->SetCurrentUnlockableContent(UnlockableContentType::TYPE1, 2); },
         true,
         [](const SavedDatas& d) {
             return d.unlockableContentDataList.at(0).currentUnlockableContentID == 2;
         }},
        {"the daily gift taken", [&] { datas->UpdateLastDailyGiftDate(); }, true,
         [](const SavedDatas& d) { return d.lastDailyGiftDate != 0; }},
        {"the next level", [&] { datas->SetLevelProgression(4); }, false,
         [](const SavedDatas& d) { return d.levelProgression == 4; }},
        {"the gift gauge", [&] { datas->SetLevelGiftProgression(0.5f); }, false,
         [](const SavedDatas& d) { return d.levelGiftProgression == 0.5f; }},
    };
    // The cases run in order on one world and build on each other: the item equipped second is the
    // one unlocked first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Frames(1);
        if (c.reward) {
            EXPECT_TRUE(c.inFile(SavedRecord())) << "in the frame it was given";
        } else {
            // The file already exists from the reward cases, so what matters is that this change
            // is not in it yet; the existence test keeps a missing file from being read.
            EXPECT_FALSE(std::filesystem::exists(folder / "product.sav") && c.inFile(SavedRecord()));
            Frames(61);
            EXPECT_TRUE(c.inFile(SavedRecord())) << "a second later";
        }
    }
    EXPECT_FALSE(datas->dirty());
}

}  // namespace
}  // namespace Zorvan
