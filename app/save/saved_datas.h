// The record kept in product.sav, and its JSON text.
//
// The text is compact JSON whose keys are the fields below in declaration order.
// Reading starts from a new record: missing keys keep their new values, unknown keys
// are kept and written back unchanged, a whole number may be spelt 1500.0, and a value of the wrong kind or
// out of its type's range (a number no 32-bit field can hold, 1e999) makes the whole text unreadable
// (SaveFormatError), so a damaged file is never half-applied. Values the type can hold but the game cannot
// use (a negative level, an item outside the catalog) are read as they are and repaired after loading
// (GameDatas::RepairSaveDatas). Every record the writer produces reads back: a float beyond the JSON-writable
// range is written clamped.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zorvan {

class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Fields a newer version wrote that this one does not know: each key with its value
// as compact JSON, in the order read. They are written back after the known fields,
// so a save rewritten by this version loses nothing of the newer one's.
using UnknownSaveFields = std::vector<std::pair<std::string, std::string>>;

struct UnlockableContentData {
    std::int32_t currentUnlockableContentID = 0;
    std::vector<std::int32_t> unlockedContentList{0};

    friend bool operator==(const UnlockableContentData&, const UnlockableContentData&) = default;
};

struct SavedDatas {
    static constexpr const char* FILENAME = "product.sav";

    std::uint32_t lastApplicationLaunchTime = 0;
    std::uint32_t consecutiveDaysLaunches = 0;
    std::uint32_t lastApplicationQuitTime = 0;
    std::uint32_t firstApplicationLaunchTime = 0;
    std::uint32_t sessionCount = 0;
    bool noAds = false;
    bool subscribed = false;
    std::uint32_t lifeTimeCollect = 0;
    std::int32_t rateboxShown = 0;
    bool fakeRVRetryUsed = false;
    bool fakeRVclaimMultiplierUsed = false;
    std::string playerName = "PLAYER";
    std::uint64_t softCurrency = 0;
    std::uint64_t hardCurrency = 0;
    std::int32_t keyCount = 0;
    float levelGiftProgression = 0.f;
    bool haveGotFirstChestSkin = false;
    std::uint32_t lastDailyGiftDate = 0;
    std::int32_t levelProgression = 0;
    std::int32_t postGameLevelDoneCount = 0;
    std::int32_t totalLevelDoneCount = 0;
    bool haveCompleteTutorial = false;
    std::vector<UnlockableContentData> unlockableContentDataList;
    UnknownSaveFields unknownFields;
    // The unknown fields of each list entry, by the entry's index (kept apart so the
    // entries stay plain pairs).
    std::vector<UnknownSaveFields> unknownEntryFields;

    friend bool operator==(const SavedDatas&, const SavedDatas&) = default;

    // The cloud seam has no provider: loading answers at once with no record, and
    // saving keeps nothing.
    static void LoadCloudDatas(const std::function<void(const SavedDatas*)>& callback) { callback(nullptr); }
    static void SaveCloudDatas(const SavedDatas&) {}

    std::string ToJson() const;
    // Throws SaveFormatError with a one-line reason.
    static SavedDatas FromJson(std::string_view text);
};

}  // namespace Zorvan
