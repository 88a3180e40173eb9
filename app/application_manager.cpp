/*
 * Runs the game's one long-lived component through creation, loading, per-frame saving and
 * shutdown, and offers static services that reach that instance. OnCreate claims the singleton and
 * binds the saved data, OnStart loads it, and the load-complete event starts LoadCR, which sets up
 * the store, the rating prompt and the display before LaunchBookkeeping fills in the clock values.
 * Changes to the saved data share one countdown, s_timeBeforeSave: SaveGameDatas arms it, and
 * OnFrame runs it down and writes. A second instance marks itself as a duplicate, and its later
 * callbacks return early so that they leave the first one's state alone.
 */
#include "app/application_manager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/purchasing/purchasing_manager.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace Zorvan {

namespace {

constexpr float kSaveDelaySeconds = 1.0f;
constexpr float kPollSeconds = 1.0f;
constexpr float kSaveTolerance = 1e-5f;
constexpr float kStoreAnswerLimitSeconds = 2.0f;

// Turns a missing instance into a std::logic_error, so the services built on it never dereference
// null. Code that may run before the manager exists tests isInitialized() first, as
// canWatchRewardedVideo and utcTime do.
ApplicationManager& Instance() {
    ApplicationManager* app = ApplicationManager::singleton();
    if (app == nullptr) {
        throw std::logic_error("the application manager does not exist yet");
    }
    return *app;
}

// A balance stops at the largest count instead of wrapping round to a few coins.
std::uint64_t SaturatingAdd(std::uint64_t balance, std::uint64_t value) {
    // The room left is worked out by subtraction because the sum itself could wrap. With a balance
    // 5 below the maximum, adding 5 reaches the maximum exactly and adding 6 is cut to it.
    return value > std::numeric_limits<std::uint64_t>::max() - balance
               ? std::numeric_limits<std::uint64_t>::max()
               : balance + value;
}

}  // namespace

// ---- accessors -----------------------------------------------------------------------

GameConfig& ApplicationManager::config() {
    return *Instance().m_gameConfig;
}
GameAssets& ApplicationManager::assets() {
    return *Instance().m_gameAssets;
}
GameDatas& ApplicationManager::datas() {
    return *Instance().m_gameDatas;
}

// Adapts the manager to the narrow interface that level play sees. It keeps a plain reference to
// the manager, which is sound because the manager owns it through state_ and OnDestroy withdraws
// the world's link to it.
class ApplicationManager::State final : public AppState {
  public:
    explicit State(ApplicationManager& app) : app_(app) {}

    GameConfig& config() override { return *app_.m_gameConfig; }
    GameAssets& assets() override { return *app_.m_gameAssets; }
    GameDatas& datas() override { return *app_.m_gameDatas; }
    // Goes through the static call and hence the singleton, while the other members read app_
    // directly. OnCreate builds a State only for the instance it has just made the singleton, so
    // both lead to the same object.
    void SaveGameDatasNow() override { ApplicationManager::SaveGameDatasNow(); }
    engine::Object* mainCamera() override { return app_.m_mainCamera.get(); }

  private:
    ApplicationManager& app_;
};

std::string ApplicationManager::currentScene() {
    return Instance().world().activeScene().name();
}

engine::Object* ApplicationManager::mainCamera() {
    return Instance().m_mainCamera.get();
}

engine::Platform& ApplicationManager::platform() const {
    return world().Get<engine::Platform>();
}

bool ApplicationManager::networkReachable() {
    return Instance().platform().reachability.reachable();
}

// Either the instance's own flag or an attached provider can make a video available, but both need
// the network: with the flag set and the network down the answer is still false.
bool ApplicationManager::canWatchRewardedVideo() {
    if (!isInitialized()) {
        return false;
    }
    const bool available =
        singleton()->m_isRewardedAvailable ||
        (s_rewardedVideoProvider != nullptr && s_rewardedVideoProvider->IsRewardedVideoAvailable());
    return available && networkReachable();
}

// Availability is not checked here, so a caller that depends on it asks canWatchRewardedVideo
// first. Without a provider the callback runs inside this call, and the caller's state must be
// ready for the reward by then.
void ApplicationManager::ShowRewardedVideo(const std::string& placement,
                                           AdsManagement::RewardedVideoResult onResult) {
    if (s_rewardedVideoProvider != nullptr) {
        s_rewardedVideoProvider->ShowRewardedVideo(placement, std::move(onResult));
    } else if (onResult) {
        onResult(AdsManagement::RewardedVideoEvent::Rewarded);
    }
}

// ---- clock ---------------------------------------------------------------------------

std::uint32_t ApplicationManager::Now() {
    // Stamps are unsigned 32-bit seconds: a clock set before 1970 reads as the epoch
    // rather than wrapping to a date decades ahead (which would hold every daily timer).
    const std::int64_t now = Instance().platform().utcClock->NowUnixSeconds();
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(now, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Adds the time since startup to the launch stamp instead of reading the device clock again, so a
// clock changed in mid-session does not move it. A launch stamp of 1000 and 12.9 elapsed seconds
// give 1012. Until LaunchBookkeeping has run the stamp is 0 and the result is only the elapsed
// seconds.
std::uint32_t ApplicationManager::utcTime() {
    const double elapsed = isInitialized() ? Instance().platform().realtimeSinceStartup() : 0.0;
    return s_utcLaunchTime + static_cast<std::uint32_t>(elapsed);
}

ApplicationManager::UtcDate ApplicationManager::ConvertTimeStampToDateTime(std::uint32_t timeStamp) {
    using namespace std::chrono;
    const sys_seconds t{seconds{timeStamp}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const sys_days newYear{ymd.year() / January / 1};
    // The difference counts from 0 on 1 January, so one is added: stamp 86400 lies one day after
    // the start of 1970 and gives dayOfYear 2, while stamp 0 gives 1.
    return UtcDate{static_cast<int>(ymd.year()), static_cast<std::int32_t>((day - newYear).count()) + 1,
                   static_cast<std::int64_t>(timeStamp)};
}

// Derives the launch values from the stamps in the saved data, which must therefore be loaded.
// LoadCR calls it as its last step, and OnApplicationPause calls it for a resume that arrives
// while the clock is not yet initialised.
void ApplicationManager::LaunchBookkeeping() {
    GameDatas& d = datas();
    const std::uint32_t n = Now();
    const UtcDate L = ConvertTimeStampToDateTime(d.lastApplicationLaunchTime());
    const UtcDate Q = ConvertTimeStampToDateTime(d.lastApplicationQuitTime());
    const UtcDate N = ConvertTimeStampToDateTime(n);
    // A stored 0 means that no first launch has been recorded. Filling it in before the
    // subtraction makes a first run report zero seconds instead of the whole time since 1970.
    if (d.firstApplicationLaunchTime() == 0) {
        d.SetFirstApplicationLaunchTime(n);
    }
    s_timeSinceFirstLaunch =
        Duration(N.unixSeconds - ConvertTimeStampToDateTime(d.firstApplicationLaunchTime()).unixSeconds);
    s_utcLaunchTime = n;
    if (Q.dayOfYear != N.dayOfYear) {
        newDay = true;
    }
    const std::int32_t dayDelta = N.dayOfYear - L.dayOfYear;
    if (dayDelta == 1) {
        d.SetConsecutiveDaysLaunches(d.consecutiveDaysLaunches() + 1);
    } else if (dayDelta >= 2) {
        d.SetConsecutiveDaysLaunches(1);
    }
    // With no recorded quit the difference would count from 1970, so the duration is left as it
    // was, which is zero after ResetStatics.
    if (d.lastApplicationQuitTime() != 0) {
        s_timeSinceLastAppQuit = Duration(N.unixSeconds - Q.unixSeconds);
    }
    // Set before the event is raised, so a handler that tests it finds it true. It also sends
    // later resumes to ResumeBookkeeping.
    utcInitialized = true;
    onUTCTimeUpdated.Invoke();
}

// Measures the absence from the stored quit stamp: a stamp of 1000 and a current time of 1600 give
// 600 seconds. The launch streak and s_utcLaunchTime are left alone, because the same run of the
// application goes on.
void ApplicationManager::ResumeBookkeeping() {
    GameDatas& d = datas();
    const std::uint32_t n = Now();
    const UtcDate Q = ConvertTimeStampToDateTime(d.lastApplicationQuitTime());
    const UtcDate N = ConvertTimeStampToDateTime(n);
    d.SetLastApplicationLaunchTime(n);
    if (Q.dayOfYear != N.dayOfYear) {
        newDay = true;
    }
    s_timeSinceLastAppQuit = Duration(N.unixSeconds - Q.unixSeconds);
    onUTCTimeUpdated.Invoke();
}

// Stamps the moment from which the next launch or resume measures the absence, and saves it at
// once. It waits for the clock and the data, since utcTime() would otherwise be only the seconds
// since startup. Callers skip it while oeNeedToBeClaimed is set, which leaves the earlier stamp in
// place until the earning is claimed.
void ApplicationManager::SetupOffineEarningValues() {
    if (!utcInitialized || !datas().loaded()) {
        return;
    }
    canTakeOfflineEarning = true;
    datas().SetLastApplicationQuitTime(utcTime());
    datas().SaveDatas();
    (void)platform().remoteSettings.GetInt("OfflineEarningNotificationTime", 48);
}

// ---- operations ----------------------------------------------------------------------

void ApplicationManager::AddSoftCurrency(std::uint64_t value) {
    GameDatas& d = datas();
    d.SetSoftCurrency(SaturatingAdd(d.softCurrency(), value));
    SaveGameDatas();
    // Listeners get the new balance, not the amount added: 100 plus 50 sends 150. They run last,
    // when the record has changed and a save is already pending; the other currency operations
    // keep the same order.
    onSoftChange.Invoke(d.softCurrency());
}

void ApplicationManager::RemoveSoftCurrency(std::uint64_t value) {
    GameDatas& d = datas();
    // Spending more than the balance would wrap a 64-bit count to a fortune; it
    // empties the purse instead.
    d.SetSoftCurrency(value > d.softCurrency() ? 0 : d.softCurrency() - value);
    SaveGameDatas();
    onSoftChange.Invoke(d.softCurrency());
}

void ApplicationManager::AddHardCurrency(std::uint64_t value) {
    GameDatas& d = datas();
    d.SetHardCurrency(SaturatingAdd(d.hardCurrency(), value));
    SaveGameDatas();
    onHardChange.Invoke(d.hardCurrency());
}

// Nothing tells the caller that the balance fell short: taking 30 from 20 simply leaves 0. Code
// that sells something has to compare the price with the balance beforehand.
void ApplicationManager::RemoveHardCurrency(std::uint64_t value) {
    GameDatas& d = datas();
    d.SetHardCurrency(value > d.hardCurrency() ? 0 : d.hardCurrency() - value);
    SaveGameDatas();
    onHardChange.Invoke(d.hardCurrency());
}

// Writes nothing itself. Each request sets the countdown back to its full second, so a burst of
// changes ends in one write a second after the last of them, and a steady stream of requests keeps
// putting the write off.
void ApplicationManager::SaveGameDatas() {
    s_timeBeforeSave = kSaveDelaySeconds;
}

void ApplicationManager::SaveGameDatasNow() {
    GameDatas& d = datas();
    d.SaveDatas();
    // If the record is still dirty after the write, the countdown keeps its value and OnFrame
    // tries again.
    if (!d.dirty()) {
        s_timeBeforeSave = 0.f;  // nothing left for a pending request to write
    }
}

// The countdown is static and the manager survives scene loads, so the save requested here can
// still be written after the scene has changed.
void ApplicationManager::LoadScene(std::string_view name) {
    SaveGameDatas();
    Instance().world().LoadScene(name);
}

void ApplicationManager::MuteSound() {
    if (engine::AudioMixer* mixer = assets().audioMixer) {
        mixer->SetFloat("Master", -80.f);
    }
}

// Restores the player's setting rather than full sound: when isSoundActive() is false the level
// stays at -80, so the end of a temporary mute cannot switch on sound the player turned off.
void ApplicationManager::UnMuteSound() {
    if (engine::AudioMixer* mixer = assets().audioMixer) {
        mixer->SetFloat("Master", datas().isSoundActive() ? 0.f : -80.f);
    }
}

void ApplicationManager::Quit() {
    Instance().world().RequestQuit();
}

// May arrive after LoadCR has stopped waiting. The completion flag records that the store answered
// at all and ends that wait even when the answer is a failure; m_purchasingInitialised holds the
// answer itself.
void ApplicationManager::OnPurchasingManagerInitializationComplete(bool initialised) {
    engine::Log::Info(std::string("ApplicationManager - Purchasing Manager initialized [") +
                      (initialised ? "True" : "False") + "]");
    ApplicationManager& app = Instance();
    app.m_purchasingInitialised = initialised;
    app.m_purchasingInitializationComplete = true;
    onInAppPurchaseAvailabilityChange.Invoke(initialised);
}

void ApplicationManager::OnProductBought(const std::string& productId) {
    engine::Log::Info("ApplicationManager - IAP Product bought [" + productId + "]");
    if (productId == kNoAdsProductId) {
        UnlockNoAds();
    } else {
        // An unknown id unlocks nothing, so each product added to the store needs its own branch
        // here.
        engine::Log::Error("ApplicationManager - Unrecognized product id");
    }
}

// Delivering the same purchase twice leaves the record as it was, but onVipBought is raised each
// time, so its handlers must bear repetition.
void ApplicationManager::UnlockNoAds() {
    datas().SetNoAds(true);
    SaveGameDatas();
    onVipBought.Invoke();
}

// ---- lifecycle -----------------------------------------------------------------------

void ApplicationManager::ResetStatics() {
    // The attached video provider, the detected culture and the events with their subscribers are
    // not reset, so a provider or listener registered before the manager exists keeps working.
    canTakeOfflineEarning = true;
    oeNeedToBeClaimed = false;
    xpMax = 0;
    playerLostVIP = false;
    utcInitialized = false;
    newDay = false;
    s_currentSceneManager = nullptr;
    s_timeBeforeSave = 0.f;
    s_utcLaunchTime = 0;
    s_lastUtcLaunchTime = 0;
    s_utcTomorrow = 0;
    s_timeSinceFirstLaunch = Duration(0);
    s_timeSinceLastAppQuit = Duration(0);
}

void ApplicationManager::OnCreate() {
    // Covers a scene that brings a second application object. The flag is needed besides the
    // Destroy call because OnStart, OnFrame and OnDestroy test it, and the last would otherwise
    // save the data and unhook the load handler.
    if (singleton() != nullptr) {
        isDuplicate_ = true;
        world().Destroy(object());
        return;
    }
    engine::Platform& p = platform();
    p.analytics.Initialize();
    p.social.Initialize([&p] { p.social.ActivateApp(); });

    // The statics describe the process's one application object; a new one (a
    // relaunch in the same process, as tests do) starts them afresh.
    ResetStatics();
    // Has to come before the steps below that use the static services: config() throws without a
    // singleton, and the poll routine would report no video.
    s_singleton = this;
    object().DontDestroyOnLoad();
    state_ = std::make_unique<State>(*this);
    world().Get<AppStateLink>().state = state_.get();

    // Both notifications are listened to for parity with the scene flow; neither needs work.
    sceneLoaded_ = world().onSceneLoaded.Subscribe([](engine::Scene&) {});

    DetectCulture();
    // The record receives its assets, configuration, platform and random source here, ahead of the
    // LoadDatas call in OnStart.
    m_gameDatas->Bind(*m_gameAssets, *m_gameConfig, p, world().random());
    config().Inititialize(&p.remoteSettings);
    StartRoutine(RewardedVideoPollCR());
}

// Takes the first culture whose English name contains the system language, so "French" selects the
// first French entry in the list whatever its region. The empty test matters because find("")
// matches every name. Failing that, the first English culture is used, and if there is none the
// previous value stays.
void ApplicationManager::DetectCulture() {
    const std::string& language = platform().systemLanguage;
    const auto& cultures = engine::SpecificCultures();
    for (const auto& c : cultures) {
        if (!language.empty() && c.englishName.find(language) != std::string::npos) {
            s_currentCulture = c;
            return;
        }
    }
    for (const auto& c : cultures) {
        if (c.englishName.find("English") != std::string::npos) {
            s_currentCulture = c;
            return;
        }
    }
}

void ApplicationManager::OnStart() {
    if (isDuplicate_) {
        return;
    }
    // Subscribed before the load starts, so a completion raised inside LoadDatas itself is not
    // missed.
    GameDatas::onLoadComplete.Add(this, &ApplicationManager::OnGameDatasLoaded);
    datas().LoadDatas();
}

void ApplicationManager::OnGameDatasLoaded() {
    StartRoutine(LoadCR());
}

// The start-up sequence that follows the loaded data. Both purchasing paths yield at least one
// frame, and loadRoutineDone_ is set last, so whoever sees it true finds the display settings,
// session count and clock values in place.
engine::Routine ApplicationManager::LoadCR() {
    engine::Platform& p = platform();
    p.haptics.SetEnabled(datas().isVibrationActive());

    if (isPurchasingEnabled()) {
        PurchasingManager::Initialize([](bool ok) { OnPurchasingManagerInitializationComplete(ok); },
                                      [](const std::string& id) { OnProductBought(id); });
        co_await engine::NextFrame();
        // A store that never answers must not hold the launch: a late answer is
        // still recorded by its callback.
        float waited = 0.f;
        // Ends on an answer, on a lost network or at the time limit. The wait is counted in
        // unscaled time so that a paused or slowed game clock cannot stretch it.
        while (!m_purchasingInitializationComplete && networkReachable() &&
               waited < kStoreAnswerLimitSeconds) {
            co_await engine::NextFrame();
            waited += time().unscaledDeltaTime;
        }
        // Silence from the store is expected when there is no network, so only a reachable device
        // logs it.
        if (!m_purchasingInitializationComplete && networkReachable()) {
            engine::Log::Warning("ApplicationManager - the store did not answer; launching without it");
        }
    } else {
        co_await engine::NextFrame();
    }

    engine::RatingPrompt& prompt = m_rateBoxPrefab ? *m_rateBoxPrefab : p.ratingPrompt;
    // Both times are in hours: 1/30 of an hour is 2 minutes.
    prompt.Configure(
        {.minimumCustomEvents = 0, .postponeCooldownHours = 8.0f, .delayAfterLaunchHours = 1.f / 30.f});
    prompt.Initialize();

    assets().FixUpItemCategories();
    datas().SetSessionCount(datas().sessionCount() + 1);
    datas().LoadSettings();

    p.display.targetFrameRate = config().application.targetFrameRate;
    p.display.vSyncCount = 1;
    // One fixed step for each target frame: a rate of 60 gives 1/60 s.
    world().time().fixedDeltaTime = 1.f / static_cast<float>(p.display.targetFrameRate);

    LaunchBookkeeping();
    loadRoutineDone_ = true;
}

// Raises the event only when the answer differs from the last one seen. That value starts as
// false, so no event announces an initial "unavailable", and a late subscriber must ask
// canWatchRewardedVideo for the current state.
engine::Routine ApplicationManager::RewardedVideoPollCR() {
    for (;;) {
        const bool available = canWatchRewardedVideo();
        if (available != lastRewardedVideoAvailable) {
            lastRewardedVideoAvailable = available;
            onRewardedVideoAvailabilityChange.Invoke(available);
        }
        co_await engine::Wait(kPollSeconds);
    }
}

engine::Routine ApplicationManager::NetworkPollCR() {
    for (;;) {
        const bool reachable = networkReachable();
        if (reachable != lastNetworkReachable) {
            lastNetworkReachable = reachable;
            onNetworkReachabilityChange.Invoke(reachable);
        }
        co_await engine::Wait(kPollSeconds);
    }
}

void ApplicationManager::OnFrame() {
    if (isDuplicate_) {
        return;
    }
    GameDatas& d = datas();
    if (d.rewardPending()) {
        // An item or a gift the player earned is written in the frame it is granted.
        SaveGameDatasNow();
        return;
    }
    // The loaded() test keeps a record that has not been read yet from asking for a save. Control
    // falls through, so the countdown armed here already loses this frame's time.
    if (d.dirty() && d.loaded() && s_timeBeforeSave <= 0.f) {
        // A change that asked for no save of its own still reaches the file a second later.
        SaveGameDatas();
    }
    if (s_timeBeforeSave <= 0.f) {
        return;
    }
    s_timeBeforeSave -= time().unscaledDeltaTime;
    // Sixty float frames of 1/60 s leave a hair above zero; that is a second all the same.
    if (s_timeBeforeSave <= kSaveTolerance) {
        s_timeBeforeSave = 0.f;
        datas().SaveDatas();
    }
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (isDuplicate_) {
        return;
    }
    engine::Log::Info(std::string("OnApplicationPause : ") + (paused ? "True" : "False"));
    // Events queued before the first frame arrive before the start has loaded the
    // data: the record is still a new one, and the clock has nothing to work on.
    if (!datas().loaded()) {
        return;
    }
    if (paused) {
        if (!oeNeedToBeClaimed) {
            SetupOffineEarningValues();
        }
        // A paused application may be ended without returning, so the write does not wait for the
        // countdown, and it happens even when the quit stamp was left alone.
        datas().SaveDatas();
    } else if (utcInitialized) {
        ResumeBookkeeping();
    } else {
        LaunchBookkeeping();
    }
}

void ApplicationManager::OnApplicationQuit() {
    if (isDuplicate_) {
        return;
    }
    if (!oeNeedToBeClaimed) {
        SetupOffineEarningValues();
    }
    datas().SaveDatas();
}

void ApplicationManager::OnDestroy() {
    if (isDuplicate_) {
        return;
    }
    // The event is static and outlives this object; a handler left in it would call a destroyed
    // manager.
    GameDatas::onLoadComplete.Remove(this, &ApplicationManager::OnGameDatasLoaded);
    datas().SaveDatas();
    // Cleared only while it still points at this manager's state, so a state that someone else has
    // since provided stays in place.
    if (AppStateLink* link = world().TryGet<AppStateLink>(); link != nullptr && link->state == state_.get()) {
        link->state = nullptr;
    }
}

}  // namespace Zorvan
