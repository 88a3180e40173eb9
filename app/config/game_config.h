// The configuration asset: feature switches and tuning numbers in six records, plus
// the one-shot initialisation step that components wait on.
//
// Defaults are those of a fresh record; the shipped values come from
// assets/config.json (config_loader.h). At run time the configuration is read-only
// except for isInitialized and the derived application.levelArrayUse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/math/types.h"
#include "engine/render/render_quality.h"

namespace engine {
class RemoteSettings;
}

namespace Zorvan {

struct ApplicationConfig {
    std::string version = "1.0";
    std::int32_t targetFrameRate = 60;
    std::int32_t splashScreenDuration = 0;
    bool enableShop = true;
    bool enableSettings = true;
    bool enableRemoteSettings = false;
    bool enablePurchasing = false;
    bool enableAds = false;
    bool enableFakeRV = false;
    bool enableVIPSub = false;
    bool enableWinPanelUnlockItemGauge = true;
    bool enableBonusCardPanel = false;
    bool enableDailyGift = true;
    bool enableNoAdsPurchase = false;
    bool enableOfflineEarning = false;
    bool enablePostProcessing = false;
    bool showFullLevelName = false;
    std::string amplitudeAPIKey;
    float vibrationOnUpdateTick = 0.5f;
    float vibrationOnUpdateResetTimer = 1.0f;
    std::int32_t cohortGameplayVersion = 0;
    // How the outline is drawn on a standard device and on a low-end one ("Off",
    // "InPass", "FullScreen"; engine/render/render_quality.h).
    engine::OutlineQuality outlineQuality = engine::OutlineQuality::InPass;
    engine::OutlineQuality lowEndOutlineQuality = engine::OutlineQuality::Off;
    // Share of the screen's resolution the 3D scene is drawn at, per device class
    // (0.25..1; the HUD and menus are always drawn at full resolution).
    float renderScale = 1.0f;
    float lowEndRenderScale = 0.5f;
    std::int32_t levelArrayUse = 0;  // derived at initialisation

    engine::OutlineQuality OutlineQualityFor(engine::DeviceTier tier) const {
        return tier == engine::DeviceTier::Low ? lowEndOutlineQuality : outlineQuality;
    }
    float RenderScaleFor(engine::DeviceTier tier) const {
        return tier == engine::DeviceTier::Low ? lowEndRenderScale : renderScale;
    }
};

struct AdsSettings {
    enum class Banner : std::int32_t { None = 0, Bottom = 1, Top = 2 };

    std::int32_t lifetimeCollectBeforeInterstitial = 1;
    float delayBetweenInterstitials = 0.f;
    float delayFirstInterstitial = 0.f;
    Banner banner = Banner::None;
    bool useSmartBanner = false;
    std::string interstitialTestAdUnit;
    std::string rewardedVideoTestAdUnit;

    bool isFirstInterstitial() const { return isFirstInterstitial_; }

  private:
    bool isFirstInterstitial_ = false;
};

struct GameSettings {
    std::int32_t wheelDetectionLayerMask = 0;
    float timeBeforeGameOver = 0.f;
    float maxTurnAngle = 0.f;
    float maxWheelRot = 0.f;
    float acceleration = 0.f;
    float startSpeedRatio = 0.f;
    float maxSpeed = 0.f;
    float maxLeverRot = 0.f;
    float maxSpeedArrowRot = 0.f;
    float turnRatioForDrifting = 0.f;
    float speedForDrifting = 0.f;
    float blastValue = 0.f;
    float blastTorqueValue = 0.f;
    engine::Vec3 blastPosition{0.f};
    float blastRange = 0.f;
};

struct UISettings {
    std::uint64_t softGainWithFreeRV = 250;
    bool interstitialBeforeWinPanel = true;
    float fadeTransitionDuration = 0.5f;
    float defaultCounterGainTimer = 1.5f;
    float defaultCounterLooseTimer = 1.0f;
    float noThankBtnApparitionDelay = 3.5f;
    float gaugeMultiplierRVLoopDuration = 0.9f;
    bool bonusCardAppearOnlyAfterSimpleCollect = false;
    float bonusCardItemDropRate = 0.2f;
    float bonusCardGemBestGemDropRate = 0.4f;
    std::vector<std::int32_t> bonusCardGemSmallRewardAvailableArray;
    std::vector<std::int32_t> bonusCardGemBigRewardAvailableArray;
    bool keyRemainsInGamePanelOnGet = true;
    float hideKeyInHudDelay = 2.0f;
    std::int32_t firstChestItemTypeIndex = -1;
    std::int32_t firstChestItemIndex = -1;
    std::vector<std::int32_t> chestSmallCoinsGainArray;
};

struct ProgressionSettings {
    std::int32_t onBoardingGameLevelToSkipCount = 0;
    std::int32_t onBoardingCaptureLevelToSkipCount = 0;
    std::int32_t levelCountToUnlockBonus = 4;
    std::int32_t levelEarning = 100;
    std::uint64_t dailySoftCurrencyGiftValue = 500;
    std::uint64_t vipSoftReward = 5000;
    std::int32_t softGainPerCollectible = 1;

    std::int32_t onBoardingLevelToSkipCount() const { return onBoardingGameLevelToSkipCount; }
};

struct ThemeSettings {
    std::int32_t selectedTheme = -1;
    std::int32_t levelCountBeforeNewTheme = 1;
};

class GameConfig {
  public:
    ApplicationConfig application;
    AdsSettings ads;
    GameSettings game;
    UISettings ui;
    ProgressionSettings meta;
    ThemeSettings theme;

    bool isInitialized() const { return isInitialized_; }
    // Callbacks run once when initialisation completes, then cleared. Callbacks added
    // after that never run: test isInitialized() first.
    engine::Event<> onInitialized;

    // The initialisation step. With remote settings enabled it also listens to the
    // service's "updated" notification (only the first call ever has an effect).
    void Inititialize(engine::RemoteSettings* remoteSettings = nullptr);
    void OnRemoteSettingsUpdate();

  private:
    bool isInitialized_ = false;
    engine::Subscription remoteSubscription_;
};

}  // namespace Zorvan
