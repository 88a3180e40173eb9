#include "app/config/config_loader.h"

#include <fstream>
#include <sstream>

#include "app/config/json_fields.h"

namespace Zorvan {

namespace {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

// An enumeration is written by name ("Shop") or by its number.
template <class E, std::size_t N>
E ReadEnum(FieldReader& r, const nlohmann::json& v, const std::string& field, const EnumName<E> (&names)[N]) {
    if (v.is_string()) {
        for (const auto& n : names) {
            if (v.get<std::string>() == n.name) {
                return n.value;
            }
        }
    } else if (v.is_number_integer()) {
        for (const auto& n : names) {
            if (v.get<std::int64_t>() == static_cast<std::int64_t>(n.value)) {
                return n.value;
            }
        }
    }
    std::string allowed;
    for (const auto& n : names) {
        allowed += (allowed.empty() ? "" : ", ") + std::string(n.name);
    }
    r.Fail(field, "expected one of " + allowed);
}

template <class E, std::size_t N>
void ReadEnumField(FieldReader& r, const char* key, E& out, const EnumName<E> (&names)[N]) {
    if (const nlohmann::json* v = r.Find(key)) {
        out = ReadEnum(r, *v, r.FieldPath(key), names);
    }
}

constexpr EnumName<ClaimType> kClaimTypes[] = {
    {"Shop", ClaimType::Shop},       {"RV", ClaimType::RV},           {"Tournament", ClaimType::Tournament},
    {"Mission", ClaimType::Mission}, {"Premium", ClaimType::Premium}, {"VIP", ClaimType::VIP}};
constexpr EnumName<UnlockableContentType> kContentTypes[] = {{"TYPE1", UnlockableContentType::TYPE1},
                                                             {"TYPE2", UnlockableContentType::TYPE2},
                                                             {"TYPE3", UnlockableContentType::TYPE3}};
constexpr EnumName<UnlockableContentInstantiationType> kInstantiationTypes[] = {
    {"ON_CHARACTER", UnlockableContentInstantiationType::ON_CHARACTER},
    {"FREE_ITEM", UnlockableContentInstantiationType::FREE_ITEM},
    {"FX", UnlockableContentInstantiationType::FX}};
constexpr EnumName<AdsSettings::Banner> kBanners[] = {{"None", AdsSettings::Banner::None},
                                                      {"Bottom", AdsSettings::Banner::Bottom},
                                                      {"Top", AdsSettings::Banner::Top}};

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(displayName, "", "cannot be opened");
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The byte position is the useful part of the parser's message.
        throw ContentError(displayName, "", "is not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
}

std::unique_ptr<GameConfig> ParseGameConfig(const nlohmann::json& json, const std::string& file) {
    auto config = std::make_unique<GameConfig>();
    FieldReader root(json, file, "");

    {
        ApplicationConfig& a = config->application;
        FieldReader r = root.Child("application");
        r.Read("version", a.version);
        r.Read("targetFrameRate", a.targetFrameRate);
        r.Read("splashScreenDuration", a.splashScreenDuration);
        r.Read("enableShop", a.enableShop);
        r.Read("enableSettings", a.enableSettings);
        r.Read("enableRemoteSettings", a.enableRemoteSettings);
        r.Read("enablePurchasing", a.enablePurchasing);
        r.Read("enableAds", a.enableAds);
        r.Read("enableFakeRV", a.enableFakeRV);
        r.Read("enableVIPSub", a.enableVIPSub);
        r.Read("enableWinPanelUnlockItemGauge", a.enableWinPanelUnlockItemGauge);
        r.Read("enableBonusCardPanel", a.enableBonusCardPanel);
        r.Read("enableDailyGift", a.enableDailyGift);
        r.Read("enableNoAdsPurchase", a.enableNoAdsPurchase);
        r.Read("enableOfflineEarning", a.enableOfflineEarning);
        r.Read("enablePostProcessing", a.enablePostProcessing);
        r.Read("showFullLevelName", a.showFullLevelName);
        r.Read("amplitudeAPIKey", a.amplitudeAPIKey);
        r.Read("vibrationOnUpdateTick", a.vibrationOnUpdateTick);
        r.Read("vibrationOnUpdateResetTimer", a.vibrationOnUpdateResetTimer);
        r.Read("cohortGameplayVersion", a.cohortGameplayVersion);
        r.Finish();
        if (a.targetFrameRate <= 0) {
            r.Fail(r.FieldPath("targetFrameRate"), "must be above 0");
        }
    }
    {
        AdsSettings& s = config->ads;
        FieldReader r = root.Child("ads");
        r.Read("lifetimeCollectBeforeInterstitial", s.lifetimeCollectBeforeInterstitial);
        r.Read("delayBetweenInterstitials", s.delayBetweenInterstitials);
        r.Read("delayFirstInterstitial", s.delayFirstInterstitial);
        ReadEnumField(r, "banner", s.banner, kBanners);
        r.Read("useSmartBanner", s.useSmartBanner);
        r.Read("interstitialTestAdUnit", s.interstitialTestAdUnit);
        r.Read("rewardedVideoTestAdUnit", s.rewardedVideoTestAdUnit);
        r.Finish();
    }
    {
        GameSettings& g = config->game;
        FieldReader r = root.Child("game", true);
        r.Require("wheelDetectionLayerMask", g.wheelDetectionLayerMask);
        r.Require("timeBeforeGameOver", g.timeBeforeGameOver);
        r.Require("maxTurnAngle", g.maxTurnAngle);
        r.Require("maxWheelRot", g.maxWheelRot);
        r.Require("acceleration", g.acceleration);
        r.Require("startSpeedRatio", g.startSpeedRatio);
        r.Require("maxSpeed", g.maxSpeed);
        r.Require("maxLeverRot", g.maxLeverRot);
        r.Require("maxSpeedArrowRot", g.maxSpeedArrowRot);
        r.Require("turnRatioForDrifting", g.turnRatioForDrifting);
        r.Require("speedForDrifting", g.speedForDrifting);
        r.Require("blastValue", g.blastValue);
        r.Require("blastTorqueValue", g.blastTorqueValue);
        r.Require("blastPosition", g.blastPosition);
        r.Require("blastRange", g.blastRange);
        r.Finish();
    }
    {
        UISettings& u = config->ui;
        FieldReader r = root.Child("ui");
        r.Read("softGainWithFreeRV", u.softGainWithFreeRV);
        r.Read("interstitialBeforeWinPanel", u.interstitialBeforeWinPanel);
        r.Read("fadeTransitionDuration", u.fadeTransitionDuration);
        r.Read("defaultCounterGainTimer", u.defaultCounterGainTimer);
        r.Read("defaultCounterLooseTimer", u.defaultCounterLooseTimer);
        r.Read("noThankBtnApparitionDelay", u.noThankBtnApparitionDelay);
        r.Read("gaugeMultiplierRVLoopDuration", u.gaugeMultiplierRVLoopDuration);
        r.Read("bonusCardAppearOnlyAfterSimpleCollect", u.bonusCardAppearOnlyAfterSimpleCollect);
        r.Read("bonusCardItemDropRate", u.bonusCardItemDropRate);
        r.Read("bonusCardGemBestGemDropRate", u.bonusCardGemBestGemDropRate);
        r.Read("bonusCardGemSmallRewardAvailableArray", u.bonusCardGemSmallRewardAvailableArray);
        r.Read("bonusCardGemBigRewardAvailableArray", u.bonusCardGemBigRewardAvailableArray);
        r.Read("keyRemainsInGamePanelOnGet", u.keyRemainsInGamePanelOnGet);
        r.Read("hideKeyInHudDelay", u.hideKeyInHudDelay);
        r.Read("firstChestItemTypeIndex", u.firstChestItemTypeIndex);
        r.Read("firstChestItemIndex", u.firstChestItemIndex);
        r.Read("chestSmallCoinsGainArray", u.chestSmallCoinsGainArray);
        r.Finish();
    }
    {
        ProgressionSettings& m = config->meta;
        FieldReader r = root.Child("meta");
        r.Read("onBoardingGameLevelToSkipCount", m.onBoardingGameLevelToSkipCount);
        r.Read("onBoardingCaptureLevelToSkipCount", m.onBoardingCaptureLevelToSkipCount);
        r.Read("levelCountToUnlockBonus", m.levelCountToUnlockBonus);
        r.Read("levelEarning", m.levelEarning);
        r.Read("dailySoftCurrencyGiftValue", m.dailySoftCurrencyGiftValue);
        r.Read("vipSoftReward", m.vipSoftReward);
        r.Read("softGainPerCollectible", m.softGainPerCollectible);
        r.Finish();
    }
    {
        ThemeSettings& t = config->theme;
        FieldReader r = root.Child("theme");
        r.Read("selectedTheme", t.selectedTheme);
        r.Read("levelCountBeforeNewTheme", t.levelCountBeforeNewTheme);
        r.Finish();
    }
    root.Finish();
    return config;
}

std::unique_ptr<GameConfig> LoadGameConfig(const std::filesystem::path& path) {
    const std::string name = path.string();
    return ParseGameConfig(ReadJsonFile(path, name), name);
}

std::shared_ptr<GameAssets> ParseGameAssets(const nlohmann::json& json, const std::string& file) {
    auto assets = std::make_shared<GameAssets>();
    FieldReader root(json, file, "");

    const nlohmann::json& levels = root.Array("levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string name;
        root.Convert(levels[i], "levels[" + std::to_string(i) + "]", name);
        assets->gameLevelFiles.push_back(name);
    }

    const nlohmann::json& themes = root.Array("themes", true);
    for (std::size_t i = 0; i < themes.size(); ++i) {
        auto theme = std::make_shared<ThemeProfile>();
        FieldReader r(themes[i], file, "themes[" + std::to_string(i) + "]");
        r.Require("name", theme->name);
        FieldReader sky = r.Child("skybox");
        sky.Read("top", theme->skybox.top);
        sky.Read("horizon", theme->skybox.horizon);
        sky.Read("bottom", theme->skybox.bottom);
        sky.Finish();
        r.Read("enableFog", theme->enableFog);
        r.Read("fogColor", theme->fogColor);
        r.Finish();
        assets->themes.push_back(std::move(theme));
    }
    if (assets->themes.empty()) {
        root.Fail("themes", "needs at least one theme");
    }

    const nlohmann::json& categories = root.Array("categories", true);
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::string path = "categories[" + std::to_string(i) + "]";
        auto info = std::make_shared<UnlockableContentInfo>();
        FieldReader r(categories[i], file, path);
        ReadEnumField(r, "unlockableContentType", info->unlockableContentType, kContentTypes);
        ReadEnumField(r, "unlockableContentInstantiationType", info->unlockableContentInstantiationType,
                      kInstantiationTypes);
        r.Read("firstBuyPrice", info->firstBuyPrice);
        r.Read("classicBuyPrice", info->classicBuyPrice);
        r.Read("tabIcon", info->tabIcon);
        if (static_cast<std::size_t>(info->unlockableContentType) != i) {
            r.Fail(r.FieldPath("unlockableContentType"),
                   "must equal the category's position " + std::to_string(i) + " in the list");
        }
        const nlohmann::json& items = r.Array("items", true);
        for (std::size_t k = 0; k < items.size(); ++k) {
            auto item = std::make_shared<UnlockableContent>();
            FieldReader ir(items[k], file, path + ".items[" + std::to_string(k) + "]");
            ReadEnumField(ir, "claimType", item->claimType, kClaimTypes);
            ir.Read("icon", item->icon);
            ir.Read("contentToLoad", item->contentToLoad);
            ir.Finish();
            item->unlockableContentType = info->unlockableContentType;
            info->unlockableContentArray.push_back(std::move(item));
        }
        if (info->unlockableContentArray.empty()) {
            r.Fail(r.FieldPath("items"), "needs at least one item (item 0 is unlocked from the start)");
        }
        r.Finish();
        assets->unlockableContentInfoArray.push_back(std::move(info));
    }
    root.Finish();
    return assets;
}

std::shared_ptr<GameAssets> LoadGameAssets(const std::filesystem::path& path) {
    const std::string name = path.string();
    return ParseGameAssets(ReadJsonFile(path, name), name);
}

}  // namespace Zorvan
