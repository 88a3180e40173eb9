// Everything the game remembers between launches, and the only code that reads or
// writes it: the file record (product.sav) and the settings in the preference store.
//
// Every change goes through a setter, which marks the data changed; SaveDatas()
// writes both records only when something changed. The application manager decides
// when that happens (a second after a change, at pause, at quit).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/config/game_assets.h"
#include "app/config/game_config.h"
#include "app/save/player_pref_datas.h"
#include "app/save/saved_datas.h"
#include "engine/core/event.h"

namespace engine {
class Platform;
class Random;
}  // namespace engine

namespace Zorvan {

class GameDatas {
  public:
    static engine::Event<> onLoadComplete;
    static engine::Event<const UnlockableContent&> onEquipUnlockableContent;

    std::int32_t currentStage = 0;

    // What the data needs from the rest of the game; set before LoadDatas.
    void Bind(const GameAssets& assets, const GameConfig& config, engine::Platform& platform,
              engine::Random& random);

    // ---- loading and saving ----
    void LoadDatas();
    void SaveDatas();
    void LoadSettings();
    bool dirty() const { return dirty_; }
    // Set by a change the player earned (an item unlocked or equipped, the daily gift
    // taken): the application writes it at once instead of a second later.
    bool rewardPending() const { return rewardPending_; }
    // True once LoadDatas has run. Before that the records hold new values that are
    // not the player's, and SaveDatas writes nothing.
    bool loaded() const { return loaded_; }
    // Writes of the file record since loading, for the run's report.
    int writesSucceeded() const { return writesSucceeded_; }
    int writesFailed() const { return writesFailed_; }
    std::filesystem::path savePath() const;

    // ---- the file record ----
    const SavedDatas& saved() const { return saved_; }
    std::uint32_t lastApplicationLaunchTime() const { return saved_.lastApplicationLaunchTime; }
    void SetLastApplicationLaunchTime(std::uint32_t v) { Set(saved_.lastApplicationLaunchTime, v); }
    std::uint32_t consecutiveDaysLaunches() const { return saved_.consecutiveDaysLaunches; }
    void SetConsecutiveDaysLaunches(std::uint32_t v) { Set(saved_.consecutiveDaysLaunches, v); }
    std::uint32_t firstApplicationLaunchTime() const { return saved_.firstApplicationLaunchTime; }
    void SetFirstApplicationLaunchTime(std::uint32_t v) { Set(saved_.firstApplicationLaunchTime, v); }
    std::uint32_t lastApplicationQuitTime() const { return saved_.lastApplicationQuitTime; }
    void SetLastApplicationQuitTime(std::uint32_t v) { Set(saved_.lastApplicationQuitTime, v); }
    std::uint32_t sessionCount() const { return saved_.sessionCount; }
    void SetSessionCount(std::uint32_t v) { Set(saved_.sessionCount, v); }
    bool noAds() const { return saved_.noAds; }
    void SetNoAds(bool v) { Set(saved_.noAds, v); }
    bool subscribed() const { return saved_.subscribed; }
    void SetSubscribed(bool v) { Set(saved_.subscribed, v); }
    std::int32_t rateboxShown() const { return saved_.rateboxShown; }
    void SetRateboxShown(std::int32_t v) { Set(saved_.rateboxShown, v); }
    std::uint32_t lifeTimeCollect() const { return saved_.lifeTimeCollect; }
    void SetLifeTimeCollect(std::uint32_t v) { Set(saved_.lifeTimeCollect, v); }
    bool fakeRVRetryUsed() const { return saved_.fakeRVRetryUsed; }
    void SetFakeRVRetryUsed(bool v) { Set(saved_.fakeRVRetryUsed, v); }
    bool fakeRVclaimMultiplierUsed() const { return saved_.fakeRVclaimMultiplierUsed; }
    void SetFakeRVclaimMultiplierUsed(bool v) { Set(saved_.fakeRVclaimMultiplierUsed, v); }
    const std::string& playerName() const { return saved_.playerName; }
    void SetPlayerName(std::string v) { Set(saved_.playerName, std::move(v)); }
    std::uint64_t softCurrency() const { return saved_.softCurrency; }
    void SetSoftCurrency(std::uint64_t v) { Set(saved_.softCurrency, v); }
    std::uint64_t hardCurrency() const { return saved_.hardCurrency; }
    void SetHardCurrency(std::uint64_t v) { Set(saved_.hardCurrency, v); }
    std::int32_t keyCount() const { return saved_.keyCount; }
    void SetKeyCount(std::int32_t v) { Set(saved_.keyCount, v); }
    float levelGiftProgression() const { return saved_.levelGiftProgression; }
    void SetLevelGiftProgression(float v) { Set(saved_.levelGiftProgression, v); }
    bool haveGotFirstChestSkin() const { return saved_.haveGotFirstChestSkin; }
    void SetHaveGotFirstChestSkin(bool v) { Set(saved_.haveGotFirstChestSkin, v); }
    std::int32_t levelProgression() const { return saved_.levelProgression; }
    void SetLevelProgression(std::int32_t v) { Set(saved_.levelProgression, v); }
    bool haveCompleteTutorial() const { return saved_.haveCompleteTutorial; }
    void SetHaveCompleteTutorial(bool v) { Set(saved_.haveCompleteTutorial, v); }
    std::int32_t postGameLevelDoneCount() const { return saved_.postGameLevelDoneCount; }
    void SetPostGameLevelDoneCount(std::int32_t v) { Set(saved_.postGameLevelDoneCount, v); }
    std::int32_t totalLevelDoneCount() const { return saved_.totalLevelDoneCount; }
    void SetTotalLevelDoneCount(std::int32_t v) { Set(saved_.totalLevelDoneCount, v); }
    const std::vector<UnlockableContentData>& unlockableContentDataArray() const {
        return saved_.unlockableContentDataList;
    }
    void SetUnlockableContentDataArray(std::vector<UnlockableContentData> v) {
        Set(saved_.unlockableContentDataList, std::move(v));
    }

    // ---- the settings record ----
    bool isSoundActive() const { return prefs_.soundActive; }
    void SetIsSoundActive(bool v);
    bool isVibrationActive() const { return prefs_.vibrationActive; }
    void SetIsVibrationActive(bool v) { Set(prefs_.vibrationActive, v); }
    float musicVolume() const { return prefs_.musicVolume; }
    void SetMusicVolume(float v);
    float sfxVolume() const { return prefs_.sfxVolume; }
    void SetSfxVolume(float v);
    bool enableOENotifications() const { return prefs_.enableOENotifications; }
    void SetEnableOENotifications(bool v) { Set(prefs_.enableOENotifications, v); }
    bool firstTimeOEPopup() const { return prefs_.firstTimeOEPopup; }
    const PlayerPrefDatas& settings() const { return prefs_; }

    // ---- daily gift ----
    bool hasDailyGiftAvailable() const;
    std::uint32_t lastDailyGiftDate() const { return saved_.lastDailyGiftDate; }
    void UpdateLastDailyGiftDate();

    // ---- unlockable content (type = category index, index = item index) ----
    const UnlockableContent& GetUnlockableContent(UnlockableContentType type, std::int32_t index) const;
    const std::vector<std::shared_ptr<UnlockableContent>>& GetUnlockableContentArray(
        UnlockableContentType type) const;
    std::int32_t GetContentIndex(const UnlockableContent& content) const;
    const UnlockableContent& GetCurrentUnlockableContent(UnlockableContentType type) const;
    void SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index);
    void SetCurrentUnlockableContent(const UnlockableContent& content);
    bool IsContentUnlocked(UnlockableContentType type, std::int32_t index) const;
    bool IsContentUnlocked(UnlockableContentType type, std::int32_t index, ClaimType claimType) const;
    bool IsContentUnlocked(const UnlockableContent& content) const;
    bool UnlockContent(UnlockableContentType type, std::int32_t index);
    bool UnlockContent(const UnlockableContent& content);
    std::int32_t RandomUnlockableContentRemainingCount(UnlockableContentType type) const;
    bool HasRandomUnlockableContentRemaining() const;
    const UnlockableContent& SelectRandomUnlockableContent();
    std::pair<const UnlockableContent*, std::int32_t> SelectRandomUnlockableContent(
        UnlockableContentType type, std::int32_t remaining);
    const UnlockableContent& UnlockRandomUnlockableContent(UnlockableContentType type,
                                                           std::int32_t remaining);
    bool HasWeeklyVIPUnlockableContentRemaining() const { return false; }
    bool HasShopPurchaseAvailable(UnlockableContentType type) const;
    bool HasShopPurchaseAvailable() const;

    // Brings a record read from the file (or the cloud) within what the game can use:
    // the default name for an empty one, one entry per catalog category, counters
    // that cannot be negative raised to 0, the key count within 0..3, the gift gauge
    // within 0..1, and item indexes within the catalog (an unknown equipped item
    // becomes item 0, item 0 stays unlocked). Unlocked items past the catalog's end
    // (which a newer catalog may know) go to `setAside`, one list per category, when
    // it is given, and are dropped otherwise; negative indexes are dropped. Entries
    // beyond the catalog's categories are kept as they are. Exposed for the save tool.
    static void RepairSaveDatas(SavedDatas& data, const GameAssets& assets,
                                std::vector<std::vector<std::int32_t>>* setAside = nullptr);
    // The unlocked items of each category that the catalog does not know; they are
    // written back with the record so that a newer catalog finds them again.
    const std::vector<std::vector<std::int32_t>>& unknownUnlockedItems() const { return setAside_; }

  private:
    // Only a real change marks the data changed, so that a value written again every
    // frame does not keep a save pending.
    template <class T, class V>
    void Set(T& field, V&& value) {
        if (field == value) {
            return;
        }
        field = std::forward<V>(value);
        dirty_ = true;
    }
    void MarkReward() {
        dirty_ = true;
        rewardPending_ = true;
    }
    void LoadSavedDatas();
    void WriteSavedDatas();
    bool TryWriteSavedDatas();  // logs a failure instead of throwing
    void ApplyMixer(const char* parameter, float decibels) const;
    const UnlockableContentInfo& Category(UnlockableContentType type) const;
    UnlockableContentData& SaveEntry(UnlockableContentType type);
    const UnlockableContentData& SaveEntry(UnlockableContentType type) const;

    SavedDatas saved_;
    PlayerPrefDatas prefs_;
    bool dirty_ = false;
    bool rewardPending_ = false;
    bool loaded_ = false;
    std::vector<std::vector<std::int32_t>> setAside_;
    int writesSucceeded_ = 0;
    int writesFailed_ = 0;

    const GameAssets* assets_ = nullptr;
    const GameConfig* config_ = nullptr;
    engine::Platform* platform_ = nullptr;
    engine::Random* random_ = nullptr;
};

}  // namespace Zorvan
