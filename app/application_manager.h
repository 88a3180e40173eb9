// The one long-lived object of the game.
//
// A component on a root object that survives scene loads. It starts the outside
// SDKs, owns the configuration, the catalog and the saved data, runs the start-up
// sequence, keeps the game's notion of real time, decides when the saved data is
// written, and offers the static services every other part uses (currencies with
// their change events, sound muting, scene loading, rewarded-video availability and
// the clock values). The statics reach the single instance through singleton().
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ads_management.h"
#include "app/app_state.h"
#include "app/config/game_assets.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/platform/culture.h"

namespace engine {
class Platform;
class RatingPrompt;
}  // namespace engine

namespace Zorvan {

class ASceneManager;

class ApplicationManager : public engine::Component {
  public:
    using Duration = std::chrono::seconds;
    struct UtcDate {
        std::int32_t year = 1970;
        std::int32_t dayOfYear = 1;  // 1 = 1 January
        std::int64_t unixSeconds = 0;
    };

    // ---- set by the scene that holds the application object ----
    std::shared_ptr<GameConfig> m_gameConfig;
    std::shared_ptr<GameAssets> m_gameAssets;
    std::shared_ptr<GameDatas> m_gameDatas;
    engine::RatingPrompt* m_rateBoxPrefab = nullptr;  // the platform's prompt when left empty
    bool m_isRewardedAvailable = false;
    engine::Ref<engine::Object> m_GDPRParent;
    engine::Ref<engine::Object> m_mainCamera;
    bool m_purchasingInitialised = false;
    bool m_purchasingInitializationComplete = false;
    bool lastNetworkReachable = false;
    bool lastRewardedVideoAvailable = false;

    // ---- static state ----
    static inline bool canTakeOfflineEarning = true;
    static inline bool oeNeedToBeClaimed = false;
    static inline std::uint64_t xpMax = 0;
    static inline bool playerLostVIP = false;
    static inline bool utcInitialized = false;
    static inline bool newDay = false;

    static inline engine::Event<bool> onNetworkReachabilityChange;
    static inline engine::Event<bool> onRewardedVideoAvailabilityChange;
    static inline engine::Event<bool> onInAppPurchaseAvailabilityChange;
    static inline engine::Event<> onVipBought;
    static inline engine::Event<> onUTCTimeUpdated;
    static inline engine::Event<std::uint64_t> onSoftChange;
    static inline engine::Event<std::uint64_t> onHardChange;

    // ---- static accessors ----
    static ApplicationManager* singleton() { return s_singleton.get(); }
    static bool isInitialized() { return singleton() != nullptr; }
    // The three assets of the instance; std::logic_error when there is no instance.
    static GameConfig& config();
    static GameAssets& assets();
    static GameDatas& datas();
    static ASceneManager* currentSceneManager() { return s_currentSceneManager; }
    static void SetCurrentSceneManager(ASceneManager* current) { s_currentSceneManager = current; }
    static std::string currentScene();
    static engine::Object* mainCamera();
    static const std::string& applicationVersion() { return config().application.version; }
    static bool networkReachable();
    static bool isAdsEnabled() { return config().application.enableAds; }
    static bool canWatchInterstitial() { return false; }
    static bool canWatchRewardedVideo();
    // Plays a rewarded video for `placement` through the attached provider; without one
    // the reward is granted at once (`onResult` gets Rewarded before this returns).
    static void ShowRewardedVideo(const std::string& placement, AdsManagement::RewardedVideoResult onResult);
    // The provider outlives every application object it serves; null detaches it.
    static void SetRewardedVideoProvider(AdsManagement::RewardedVideoProvider* provider) {
        s_rewardedVideoProvider = provider;
    }
    static AdsManagement::RewardedVideoProvider* rewardedVideoProvider() { return s_rewardedVideoProvider; }
    static bool isPurchasingEnabled() { return config().application.enablePurchasing; }
    static bool PurchasingInitialised() { return isInitialized() && singleton()->m_purchasingInitialised; }
    static const engine::CultureInfo& currentCulture() { return s_currentCulture; }

    // ---- clock values (UTC Unix seconds) ----
    static std::uint32_t utcTime();
    static std::uint32_t utcLaunchTime() { return s_utcLaunchTime; }
    static std::uint32_t lastUtcLaunchTime() { return s_lastUtcLaunchTime; }
    static std::uint32_t utcTomorrow() { return s_utcTomorrow; }
    static Duration timeSinceFirstLaunch() { return s_timeSinceFirstLaunch; }
    static Duration timeSinceLastAppQuit() { return s_timeSinceLastAppQuit; }
    static UtcDate ConvertTimeStampToDateTime(std::uint32_t timeStamp);

    // ---- static operations ----
    static void AddSoftCurrency(std::uint64_t value);
    static void RemoveSoftCurrency(std::uint64_t value);
    static void AddHardCurrency(std::uint64_t value);
    static void RemoveHardCurrency(std::uint64_t value);
    static void SaveGameDatas();
    // Writes the changed data at once (a won level, which must survive a kill).
    static void SaveGameDatasNow();
    static void LoadScene(std::string_view name);
    static void MuteSound();
    static void UnMuteSound();
    static void Quit();
    static void OnPurchasingManagerInitializationComplete(bool isInitialized);
    static void OnProductBought(const std::string& productId);
    static void UnlockNoAds();

    static constexpr const char* kNoAdsProductId = "com.zorvancrew.gametemplate.noads";

    // Seconds left before the requested save is written (0 when none is pending).
    static float timeBeforeSave() { return s_timeBeforeSave; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Set when the load routine has run to its end.
    bool loadRoutineDone() const { return loadRoutineDone_; }

  private:
    void DetectCulture();
    void OnGameDatasLoaded();
    engine::Routine LoadCR();
    engine::Routine RewardedVideoPollCR();
    engine::Routine NetworkPollCR();
    void LaunchBookkeeping();
    void ResumeBookkeeping();
    void SetupOffineEarningValues();
    engine::Platform& platform() const;
    static std::uint32_t Now();
    static void ResetStatics();

    static inline engine::Ref<ApplicationManager> s_singleton;
    static inline ASceneManager* s_currentSceneManager = nullptr;
    static inline AdsManagement::RewardedVideoProvider* s_rewardedVideoProvider = nullptr;
    static inline float s_timeBeforeSave = 0.f;
    static inline engine::CultureInfo s_currentCulture;
    static inline std::uint32_t s_utcLaunchTime = 0;
    static inline std::uint32_t s_lastUtcLaunchTime = 0;
    static inline std::uint32_t s_utcTomorrow = 0;
    static inline Duration s_timeSinceFirstLaunch{0};
    static inline Duration s_timeSinceLastAppQuit{0};

    // What level play reads of this manager, given to the world (app/app_state.h).
    class State;
    std::unique_ptr<AppState> state_;

    bool isDuplicate_ = false;
    bool loadRoutineDone_ = false;
    engine::Subscription sceneLoaded_;
};

}  // namespace Zorvan
