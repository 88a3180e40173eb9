/*
 * Turns JSON text into the game's configuration and its catalog of levels, themes and item
 * categories, and refuses content that breaks a rule with an error naming the file and, where
 * known, the field. ReadJsonFile bounds and loads the text, ParseJsonText checks and parses it,
 * and ParseGameConfig or ParseGameAssets maps the resulting tree onto typed members through
 * FieldReader. The two Load functions chain these steps for a path, while the Parse functions work
 * on JSON already in memory. A result is returned only after the whole document has passed, so a
 * caller never receives a half-filled one.
 */
#include "app/config/config_loader.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/config/json_fields.h"

namespace Zorvan {

namespace {

// One row of a table pairing the spelling used in the file with its value. The table serves both
// the lookup and the error message, so an enumerator missing from it can be read neither by name
// nor by number.
template <class E>
struct EnumName {
    const char* name;
    E value;
};

// An enumeration is written by name ("Shop") or by its number.
template <class E, std::size_t N>
E ReadEnum(FieldReader& r, const nlohmann::json& v, const std::string& field, const EnumName<E> (&names)[N]) {
    // Names must match exactly, including case: "shop" does not select the row "Shop".
    if (v.is_string()) {
        for (const auto& n : names) {
            if (v.get<std::string>() == n.name) {
                return n.value;
            }
        }
    } else if (v.is_number_integer()) {
        // A number counts only if some row holds it, so a value outside the table never reaches
        // the enumeration through a cast.
        for (const auto& n : names) {
            if (v.get<std::int64_t>() == static_cast<std::int64_t>(n.value)) {
                return n.value;
            }
        }
    }
    // Reached by a wrong JSON type as well as by an unknown name or number. For kBanners the
    // message reads "expected one of None, Bottom, Top".
    std::string allowed;
    for (const auto& n : names) {
        allowed += (allowed.empty() ? "" : ", ") + std::string(n.name);
    }
    // No value follows this call, so the function relies on Fail throwing and never returning.
    r.Fail(field, "expected one of " + allowed);
}

// When Find gives null, `out` is not touched and keeps the default its structure was created with.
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
constexpr EnumName<engine::OutlineQuality> kOutlineQualities[] = {
    {"Off", engine::OutlineQuality::Off},
    {"InPass", engine::OutlineQuality::InPass},
    {"FullScreen", engine::OutlineQuality::FullScreen}};
constexpr EnumName<AdsSettings::Banner> kBanners[] = {{"None", AdsSettings::Banner::None},
                                                      {"Bottom", AdsSettings::Banner::Bottom},
                                                      {"Top", AdsSettings::Banner::Top}};

// A SAX pass over JSON text that keeps the path of the value being read, so a syntax
// error, a number out of range or too deep a nesting is reported with its field.
class JsonChecker final : public nlohmann::json_sax<nlohmann::json> {
  public:
    // Scalars are not examined, only counted as one finished value; the second pass in
    // ParseJsonText reads their contents. Returning true tells the parser to go on.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool start_array(std::size_t) override { return Open(true); }
    // The parser reports a key only inside an open object, so frames_ cannot be empty here. The
    // name stays in its frame until the next key replaces it, and so covers everything read for
    // that member.
    bool key(string_t& name) override {
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    // The open frames still describe the spot where the parser stopped, so the path is taken from
    // them here. Returning false makes sax_parse return false, after which ParseJsonText picks up
    // the stored field and reason.
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        field_ = Path();
        const std::string at = " (at byte " + std::to_string(position) + ")";
        if (error.id == kNumberOverflow) {
            // Keeps the message short: a number of 400 digits is shown as its first 24 characters
            // followed by "...".
            const std::string number = lastToken.size() > 24 ? lastToken.substr(0, 24) + "..." : lastToken;
            reason_ = "the number " + number + " is too large" + at;
        } else {
            reason_ = "is not valid JSON" + at;
        }
        return false;
    }

    // Set only by a failed pass. The field is also empty when the problem lies at the top level,
    // outside any member or element.
    const std::string& failedField() const { return field_; }
    const std::string& reason() const { return reason_; }

  private:
    static constexpr int kNumberOverflow = 406;  // the library's id for an out-of-range number

    // One container that is open at the moment; frames_ holds them from the outermost to the
    // innermost. Of `index` and `key` only the one that fits the container's kind is used.
    struct Frame {
        bool array = false;
        std::size_t index = 0;  // arrays: the element being read
        std::string key;        // objects: the member being read
    };

    // Runs after each complete value, so in an array the index already points at the element to
    // come. In [10, 20, x] it stands at 2 when the parser meets x, and the error names [2].
    // Objects need no step, because key() renames their position.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) {
            ++frames_.back().index;
        }
        return true;
    }
    // The depth is tested before the push, so exactly kMaxJsonDepth open containers are accepted
    // and the next one is refused. Path() then names the refused container, since its parent's key
    // or index already points at it.
    bool Open(bool array) {
        if (frames_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            field_ = Path();
            reason_ = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        frames_.push_back(Frame{array, 0, {}});
        return true;
    }
    // A closed container is itself one value of its parent, so the parent's index has to move on.
    // In {"levels":[{"a":1},{"b":}]} closing the first object moves the array to 1, and the error
    // is reported at levels[1].b.
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    // Indices attach directly and keys are joined with a dot, as in categories[1].items[2].icon.
    // An object whose first key has not been read adds nothing. A finished member's key stays in
    // place, so a missing comma is reported at the member before it.
    std::string Path() const {
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array) {
                path += '[';
                path += std::to_string(f.index);
                path += ']';
            } else if (!f.key.empty()) {
                path += (path.empty() ? "" : ".") + f.key;
            }
        }
        return path;
    }

    std::vector<Frame> frames_;
    std::string field_;
    std::string reason_;
};

// A catalog entry names a file under the asset folder: relative, and never climbing out
// of it through "..".
bool IsInsideFolder(const std::string& name) {
    const std::filesystem::path path(name);
    // has_root_path is stricter than a test for an absolute path: on Windows it also catches
    // "C:x", which is relative to a drive's current folder.
    if (name.empty() || path.has_root_path()) {
        return false;
    }
    // Compares whole path elements, so "a..b.json" is accepted, while "a/../b.json" is refused
    // although it would end up inside the folder.
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName) {
    // Opening a FIFO would wait for a writer for ever, and a device is no content.
    std::error_code ec;
    // The overload with an error code does not throw. A path that is missing or cannot be examined
    // counts as not existing, passes the test below and is reported by the failed open instead.
    // Links are followed, so a link to a regular file is accepted.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw ContentError(displayName, "", "is not a regular file");
    }
    // Binary mode keeps the bytes as they are stored, so the byte positions in syntax errors match
    // the file on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError(displayName, "", "cannot be opened");
    }
    // Read in chunks up to one past the cap: a huge file (or a device that never ends) is
    // refused without being loaded.
    std::string text;
    char chunk[64 * 1024];
    // The last, short chunk puts the stream into a failed state, but gcount still tells how much
    // arrived, so it is appended; the next read then gets nothing and ends the loop. The size is
    // tested before each read, so the text can pass the cap by at most one chunk.
    while (text.size() <= kMaxContentFileBytes && in.read(chunk, sizeof(chunk)).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end of the file sets the fail bit too, so only bad() tells a real read error
    // from a normal end.
    if (in.bad()) {
        throw ContentError(displayName, "", "cannot be read");
    }
    if (text.size() > kMaxContentFileBytes) {
        throw ContentError(displayName, "",
                           "is larger than " + std::to_string(kMaxContentFileBytes >> 20) +
                               " MiB, too large for a content file");
    }
    return ParseJsonText(text, displayName);
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& displayName) {
    // The first pass only checks, so that a problem can be named by its field; the text
    // it accepts parses without an error.
    JsonChecker checker;
    // False covers both a syntax error found by the parser and the depth limit set by the checker;
    // in either case the checker holds the field and the reason.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &checker)) {
        throw ContentError(displayName, checker.failedField(), checker.reason());
    }
    // The tree is built only from text whose nesting the first pass has bounded. A parser
    // exception that still occurs leaves as a ContentError, so callers handle one error type for
    // bad content.
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(displayName, "", std::string("is not valid JSON (") + e.what() + ")");
    }
}

// Starts from a GameConfig with its defaults and overwrites the members section by section. Each
// block has its own reader and a reference into the result, so a value that is read lands in the
// final object directly.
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
        ReadEnumField(r, "outlineQuality", a.outlineQuality, kOutlineQualities);
        ReadEnumField(r, "lowEndOutlineQuality", a.lowEndOutlineQuality, kOutlineQualities);
        r.Read("renderScale", a.renderScale);
        r.Read("lowEndRenderScale", a.lowEndRenderScale);
        r.Finish();
        // LoadCR divides by this rate to get the fixed time step, so 0 must not get through. The
        // check looks at the member rather than the JSON, so it covers a value left at its default
        // as well.
        if (a.targetFrameRate <= 0) {
            r.Fail(r.FieldPath("targetFrameRate"), "must be above 0");
        }
        for (const auto& [name, scale] :
             {std::pair{"renderScale", a.renderScale}, std::pair{"lowEndRenderScale", a.lowEndRenderScale}}) {
            // Written as a negated range because comparisons with NaN are false: NaN is refused
            // here too, whereas a test for "below or above" would let it pass. The limits 0.25 and
            // 1 are themselves accepted.
            if (!(scale >= 0.25f && scale <= 1.0f)) {
                r.Fail(r.FieldPath(name), "must be between 0.25 and 1");
            }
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
        // This section reads its fields with Require where the others use Read, so a configuration
        // has to spell out every one of them, and a field added here must be added to the content
        // as well.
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
    // The root is finished last, after every section has been asked for; the block for a new
    // section belongs above this line.
    root.Finish();
    return config;
}

std::unique_ptr<GameConfig> LoadGameConfig(const std::filesystem::path& path) {
    // The path also serves as the display name, so read errors, syntax errors and field errors all
    // name the file in the same way.
    const std::string name = path.string();
    return ParseGameConfig(ReadJsonFile(path, name), name);
}

// Fills the three lists in the order of the file. Entries are read into an object of their own and
// appended once their checks are done, and each reader carries the entry's position so that an
// error tells which one is meant.
std::shared_ptr<GameAssets> ParseGameAssets(const nlohmann::json& json, const std::string& file) {
    auto assets = std::make_shared<GameAssets>();
    FieldReader root(json, file, "");

    // No minimum is enforced for levels, unlike themes and categories, which must each have at
    // least one entry.
    const nlohmann::json& levels = root.Array("levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string field = "levels[" + std::to_string(i) + "]";
        std::string name;
        // A level entry is a bare string rather than an object, so the root reader converts it
        // under a path built by hand instead of opening a reader for it.
        root.Convert(levels[i], field, name);
        if (!IsInsideFolder(name)) {
            root.Fail(
                field,
                "\"" + name + "\" must name a file inside the asset folder (a relative path without \"..\")");
        }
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
        // The currency operations take unsigned amounts, in which a negative price would turn into
        // an enormous one. A price of 0 is allowed.
        if (info->firstBuyPrice < 0) {
            r.Fail(r.FieldPath("firstBuyPrice"), "must be 0 or more");
        }
        if (info->classicBuyPrice < 0) {
            r.Fail(r.FieldPath("classicBuyPrice"), "must be 0 or more");
        }
        r.Read("tabIcon", info->tabIcon);
        // Keeps list position and type number equal, so the list can be indexed by type: the entry
        // at position 1 must have the type whose value is 1. This catches swapped and repeated
        // categories, and also a left-out type whose default does not fit the position.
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
            // Items take the type from their category, which has been checked above, so an item
            // and the category that holds it cannot disagree.
            item->unlockableContentType = info->unlockableContentType;
            info->unlockableContentArray.push_back(std::move(item));
        }
        if (info->unlockableContentArray.empty()) {
            r.Fail(r.FieldPath("items"), "needs at least one item (item 0 is unlocked from the start)");
        }
        r.Finish();
        // The entry is moved into the list, so `info` must not be used after this; checks on a
        // category belong above.
        assets->unlockableContentInfoArray.push_back(std::move(info));
    }
    if (assets->unlockableContentInfoArray.empty()) {
        root.Fail("categories", "needs at least one category");
    }
    root.Finish();
    return assets;
}

// Only the names of the level files are checked here. The files themselves are not opened, so a
// catalog that names an absent level still loads.
std::shared_ptr<GameAssets> LoadGameAssets(const std::filesystem::path& path) {
    const std::string name = path.string();
    return ParseGameAssets(ReadJsonFile(path, name), name);
}

}  // namespace Zorvan
