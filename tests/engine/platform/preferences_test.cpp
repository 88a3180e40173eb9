/*
 * Checks two preference stores with the same calls: MemoryPreferences, which keeps its values in
 * memory, and JsonFilePreferences, which loads a JSON file when constructed and writes it on
 * Save() or on destruction. The memory tests fix the rules for keys, kinds and refused writes. The
 * file tests build a store in an inner scope, let its destructor run, then look at the disk or
 * open a second store on the same path. What went wrong while loading is read from loadNotes(),
 * while failed writes show as PreferencesWriteError or, from the destructor, as a log entry.
 */
#include "engine/platform/preferences.h"

#include "engine/core/log.h"
#include "tests/engine/platform/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

using engine::testing::ReadRaw;
using engine::testing::TempFolder;
using engine::testing::WriteRaw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Preferences, ReadsOnlyTheKindAKeyHolds) {
    MemoryPreferences prefs;
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 0.25f);
    prefs.SetString("s", "text");

    EXPECT_TRUE(prefs.HasKey("i"));
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetInt("i", -1), 7);
    // No conversion between kinds: the int 7 does not read as 7.0f, the caller's default comes
    // back as if the key were absent.
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("f", -1.0f), 0.25f);
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("s"), "text");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetInt("missing", 9), 9);

    prefs.SetFloat("i", 1.5f);  // a Set of another kind replaces the kind
    // The old int 7 must be gone, not hidden beside 1.5f, since a key holds one kind at a time.
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i"), 1.5f);

    prefs.DeleteKey("i");
    EXPECT_FALSE(prefs.HasKey("i"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("f"));
    EXPECT_FALSE(prefs.HasKey("s"));
}

TEST(Preferences, MemoryFakeCountsSavesAndCanRefuseWrites) {
    MemoryPreferences prefs;
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    // The second Save() has nothing new to store and still counts, so saveCount() counts calls,
    // not changes.
    prefs.Save();
    prefs.Save();
    EXPECT_EQ(prefs.saveCount(), 2);
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    // Refusal must come before the change: after the three throws below, "a" is still 1 and the
    // count still 2.
    prefs.SetRefuseWrites(true);
    EXPECT_THROW(prefs.SetInt("a", 2), PreferencesWriteError);
    EXPECT_THROW(prefs.DeleteAll(), PreferencesWriteError);
    EXPECT_THROW(prefs.Save(), PreferencesWriteError);
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_EQ(prefs.saveCount(), 2);
}

TEST(Preferences, RefusesTextThatIsNotUtf8) {
    MemoryPreferences prefs;
    // C0 AF is an overlong form of "/", which UTF-8 forbids, and FF occurs nowhere in UTF-8. Keys
    // are checked as well as values.
    EXPECT_THROW(prefs.SetString("k", "\xC0\xAF"), std::invalid_argument);
    EXPECT_THROW(prefs.SetInt("\xFF", 1), std::invalid_argument);
    EXPECT_FALSE(prefs.hasUnsavedChanges());
}

TEST(JsonFilePreferences, RoundTripsEveryKindThroughTheFile) {
    TempFolder folder;
    const auto path = folder / "prefs.json";
    {
        // The inner scope ends this store before the second one opens the file, so the reads below
        // see only what reached the disk.
        JsonFilePreferences prefs(path);
        EXPECT_TRUE(prefs.loadNotes().empty());
        prefs.SetInt("muM46mbgv4674mblh353", 1);
        prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("whole", 2.0f);  // must come back a float, not an int
        prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        // JSON has no number for NaN or the infinities, so these values need a form of their own
        // in the file and must still come back as floats.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("-inf", -std::numeric_limits<float>::infinity());
        prefs.SetString("name", "J\xC3\xA9r\xC3\xB4me \"quoted\"\n");
        prefs.SetString("empty", "");
        prefs.Save();
        // Read while the store is alive, so this text comes from Save() and not from the
        // destructor.
        EXPECT_THAT(ReadRaw(path), HasSubstr("\"volume\":0.1"));
        prefs.SetInt("after-save", 5);  // written by the destructor
    }
    JsonFilePreferences prefs(path);
    EXPECT_TRUE(prefs.loadNotes().empty());
    EXPECT_EQ(prefs.GetInt("muM46mbgv4674mblh353"), 1);
    EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_EQ(prefs.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetFloat("-inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetString("name"), "J\xC3\xA9r\xC3\xB4me \"quoted\"\n");
    // Asks for the key, because an empty string read back would not by itself tell a stored value
    // from a missing one.
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetInt("after-save"), 5);
}

TEST(JsonFilePreferences, MalformedFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Each content is paired with the reason expected in the note. 1.5 is no integer, and
    // 3000000000 is above the int32 maximum of 2147483647. A key under both "ints" and "strings"
    // would hold two kinds, so it is refused as well.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"ints\":{\"a\":1", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {"{\"ints\":[1]}", "\"ints\" is not an object"},
        {"{\"ints\":{\"a\":1.5}}", "\"ints\" holds a bad value for key \"a\""},
        {"{\"ints\":{\"a\":3000000000}}", "\"ints\" holds a bad value for key \"a\""},
        {"{\"floats\":{\"a\":\"loud\"}}", "\"floats\" holds a bad value for key \"a\""},
        {"{\"strings\":{\"a\":1}}", "\"strings\" holds a bad value for key \"a\""},
        {"{\"ints\":{\"a\":1},\"strings\":{\"a\":\"b\"}}", "key \"a\" appears twice"},
        {"{\"strings\":{\"a\":\"\xC0\xAF\"}}", "not valid JSON"},
    };
    for (const auto& [content, reason] : cases) {
        SCOPED_TRACE(content);
        TempFolder folder;
        const auto path = folder / "prefs.json";
        WriteRaw(path, content);
        {
            JsonFilePreferences prefs(path);
            // Loading is all or nothing: a good entry next to a bad one, as in the duplicate case,
            // is not kept.
            EXPECT_FALSE(prefs.HasKey("a"));
            // ASSERT rather than EXPECT, since front() on the next line needs a note to be there.
            ASSERT_THAT(prefs.loadNotes(), ElementsAre(HasSubstr("(" + reason + ")")));
            EXPECT_THAT(prefs.loadNotes().front(), HasSubstr("moved aside as prefs.json.corrupt-"));
        }
        // The bad file survives beside the folder's fresh state.
        int kept = 0;
        // The end of the new name is not fixed in this test, so the file is found by its prefix.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) {
                EXPECT_EQ(ReadRaw(entry.path()), content);
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1);
        EXPECT_FALSE(std::filesystem::exists(path));  // unchanged store: nothing written
    }
}

TEST(JsonFilePreferences, UnknownSectionsAreIgnored) {
    TempFolder folder;
    WriteRaw(folder / "prefs.json", "{\"ints\":{\"a\":2},\"future\":{\"x\":[]}}");
    JsonFilePreferences prefs(folder / "prefs.json");
    EXPECT_TRUE(prefs.loadNotes().empty());
    EXPECT_EQ(prefs.GetInt("a"), 2);
}

TEST(JsonFilePreferences, NumbersBeyondTheFloatRangeReadAsInfinities) {
    TempFolder folder;
    // 1e300 fits a double but not a float, whose maximum is about 3.4e38. Out of range floats
    // become infinities, whereas an int out of range spoils the file.
    WriteRaw(folder / "prefs.json", "{\"floats\":{\"big\":1e300,\"small\":-1e300,\"fine\":0.5}}");
    JsonFilePreferences prefs(folder / "prefs.json");
    EXPECT_TRUE(prefs.loadNotes().empty());
    EXPECT_EQ(prefs.GetFloat("big"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("small"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs.GetFloat("fine"), 0.5f);
}

TEST(JsonFilePreferences, DestructorLogsAFailedWriteInsteadOfThrowing) {
    TempFolder folder;
    LogCapture log;
    {
        // The folder "gone" does not exist. Construction accepts that as a store without a file,
        // and the trouble starts only with the write.
        JsonFilePreferences prefs(folder / "gone" / "prefs.json");
        prefs.SetInt("a", 1);
        // The failed Save() leaves the change pending, so the destructor tries again. An exception
        // leaving a destructor would end the process, hence the log; the single entry below shows
        // that the throwing call does not log too.
        EXPECT_THROW(prefs.Save(), PreferencesWriteError);
    }
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_THAT(log.texts(LogLevel::Error).front(), HasSubstr("preferences not saved: cannot create"));
}

}  // namespace
}  // namespace engine
