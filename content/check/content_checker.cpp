/*
 * Checks an asset folder in stages and collects the failures instead of stopping at the first bad
 * file. The configuration and catalog are parsed first; then the configuration's values are
 * tested, with the catalog at hand if it passed, and finally each listed level is loaded and
 * tested. Every stage runs inside Check, which turns a thrown ContentError into one entry of the
 * list. Later stages depend on the success flags of the earlier ones, so a broken catalog also
 * means that no level is read.
 */
#include "content/check/content_checker.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/config/config_loader.h"
#include "content/check/item_rules.h"
#include "content/check/level_rules.h"
#include "content/levels/level_parser.h"
#include "content/templates/layers.h"

namespace Zorvan::Content {

namespace {

// Runs one file's checks, turning the first failure into that file's problem.
template <class F>
bool Check(std::vector<ContentError>& problems, F&& check) {
    // Only ContentError is caught; any other exception leaves CheckContent and the problems
    // gathered so far are lost. The returned flag tells the caller whether what the check filled
    // in may be used.
    try {
        check();
        return true;
    } catch (const ContentError& e) {
        problems.push_back(e);
        return false;
    }
}

// Resolves links and dot segments in both paths, then asks whether the folder's whole path is the
// start of the file's. A path that cannot be resolved, such as one that does not exist, counts as
// outside.
bool InsideFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code rootError;
    std::error_code targetError;
    const std::filesystem::path root = std::filesystem::canonical(folder, rootError);
    const std::filesystem::path target = std::filesystem::canonical(file, targetError);
    if (rootError || targetError) {
        return false;
    }
    // Compares path components, not characters: for the root /data/assets, the target
    // /data/assets2/a.json differs at the last root component and is refused, although the text
    // begins the same way.
    const auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end();
}

// Tests the values of a configuration that has already been parsed. It keeps a reference and a raw
// pointer and owns neither, so both must outlive it. A null catalog skips the tests that look up
// categories, items or themes; the others still run.
class ConfigRules {
  public:
    ConfigRules(const GameConfig& config, const GameAssets* catalog, std::string file)
        : c_(config), catalog_(catalog), file_(std::move(file)) {}

    // The first failure throws, so this order decides which problem is reported when several
    // values are bad.
    void Run() const {
        Game();
        Ui();
        Meta();
        Theme();
    }

  private:
    [[noreturn]] void Fail(const std::string& field, const std::string& reason) const {
        throw ContentError(file_, field, reason);
    }
    void Positive(const char* field, float v) const {
        // Written as a negated comparison so that NaN is refused along with 0 and negative values.
        if (!(v > 0.f)) {
            Fail(field, "must be above 0");
        }
    }
    // Both bounds are allowed. The message is picked from the sign of lo, so it is right only for
    // a lower bound of 0 or -1.
    void Ratio(const char* field, float v, float lo = 0.f) const {
        if (v < lo || v > 1.f) {
            Fail(field, lo < 0.f ? "expected -1 to 1" : "expected 0 to 1");
        }
    }

    void Game() const {
        const GameSettings& g = c_.game;
        // Made unsigned so the bit tests work on plain bits; a configured -1 becomes a mask with
        // every bit set.
        const auto mask = static_cast<std::uint32_t>(g.wheelDetectionLayerMask);
        // At least one wheel-layer bit must be set here, while the next test refuses even a single
        // bit of the other group. Layers in neither group are accepted.
        if ((mask & Layers::kWheelMask) == 0) {
            Fail("game.wheelDetectionLayerMask",
                 "must select the Ground layer (" + std::to_string(Layers::kWheelMask) + ") the road is on");
        }
        if ((mask & Layers::kNotGround) != 0) {
            Fail("game.wheelDetectionLayerMask",
                 "selects layers that are not ground (the car's, triggers, barriers, props or debris)");
        }
        Positive("game.timeBeforeGameOver", g.timeBeforeGameOver);
        Positive("game.maxTurnAngle", g.maxTurnAngle);
        Positive("game.maxWheelRot", g.maxWheelRot);
        Positive("game.acceleration", g.acceleration);
        Positive("game.maxSpeed", g.maxSpeed);
        Ratio("game.startSpeedRatio", g.startSpeedRatio, -1.f);
        Ratio("game.turnRatioForDrifting", g.turnRatioForDrifting);
        Ratio("game.speedForDrifting", g.speedForDrifting);
        if (g.blastValue < 0.f) {
            Fail("game.blastValue", "must be 0 or more");
        }
        Positive("game.blastRange", g.blastRange);
    }

    void Ui() const {
        const UISettings& u = c_.ui;
        if (u.chestSmallCoinsGainArray.size() < 8) {
            Fail("ui.chestSmallCoinsGainArray", "needs at least 8 amounts, one per chest of the room (has " +
                                                    std::to_string(u.chestSmallCoinsGainArray.size()) + ")");
        }
        if (u.bonusCardGemSmallRewardAvailableArray.empty()) {
            Fail("ui.bonusCardGemSmallRewardAvailableArray", "must not be empty");
        }
        if (u.bonusCardGemBigRewardAvailableArray.empty()) {
            Fail("ui.bonusCardGemBigRewardAvailableArray", "must not be empty");
        }
        Ratio("ui.bonusCardItemDropRate", u.bonusCardItemDropRate);
        Ratio("ui.bonusCardGemBestGemDropRate", u.bonusCardGemBestGemDropRate);
        if (u.fadeTransitionDuration < 0.f) {
            Fail("ui.fadeTransitionDuration", "must be 0 or more");
        }
        Positive("ui.gaugeMultiplierRVLoopDuration", u.gaugeMultiplierRVLoopDuration);
        const bool typeSet = u.firstChestItemTypeIndex != -1;
        const bool itemSet = u.firstChestItemIndex != -1;
        // Exactly one of the two indices is set. The message names the one still at -1: a type of
        // 2 with an item of -1 is reported on firstChestItemIndex.
        if (typeSet != itemSet) {
            Fail(typeSet ? "ui.firstChestItemIndex" : "ui.firstChestItemTypeIndex",
                 "must be set together with the other first-chest index, or both -1");
        }
        // Values below -1 count as set, so the lower-bound tests here are what refuses them. The
        // category is checked first because its item list is indexed right after.
        if (typeSet && catalog_ != nullptr) {
            const auto& categories = catalog_->unlockableContentInfoArray;
            if (u.firstChestItemTypeIndex < 0 ||
                u.firstChestItemTypeIndex >= static_cast<int>(categories.size())) {
                Fail("ui.firstChestItemTypeIndex",
                     "the catalog has no category " + std::to_string(u.firstChestItemTypeIndex));
            }
            const auto& items =
                categories[static_cast<std::size_t>(u.firstChestItemTypeIndex)]->unlockableContentArray;
            if (u.firstChestItemIndex < 0 || u.firstChestItemIndex >= static_cast<int>(items.size())) {
                Fail("ui.firstChestItemIndex", "category " + std::to_string(u.firstChestItemTypeIndex) +
                                                   " of the catalog has no item " +
                                                   std::to_string(u.firstChestItemIndex));
            }
        }
    }

    void Meta() const {
        const ProgressionSettings& m = c_.meta;
        if (m.onBoardingGameLevelToSkipCount < 0) {
            Fail("meta.onBoardingGameLevelToSkipCount", "must be 0 or more");
        }
        if (m.levelCountToUnlockBonus <= 0) {
            Fail("meta.levelCountToUnlockBonus", "must be above 0");
        }
        if (m.levelEarning < 0) {
            Fail("meta.levelEarning", "must be 0 or more");
        }
        if (m.softGainPerCollectible < 0) {
            Fail("meta.softGainPerCollectible", "must be 0 or more");
        }
    }

    void Theme() const {
        const ThemeSettings& t = c_.theme;
        if (t.levelCountBeforeNewTheme < 0) {
            Fail("theme.levelCountBeforeNewTheme", "must be 0 or more");
        }
        if (t.selectedTheme < -1) {
            Fail("theme.selectedTheme", "expected -1 (rotate) or a theme index");
        }
        // With three themes the indices 0 to 2 pass and 3 fails. The sign is tested before the
        // catalog because -1 selects no fixed theme.
        if (t.selectedTheme >= 0 && catalog_ != nullptr &&
            t.selectedTheme >= static_cast<int>(catalog_->themes.size())) {
            Fail("theme.selectedTheme", "the catalog has no theme " + std::to_string(t.selectedTheme) +
                                            " (it has " + std::to_string(catalog_->themes.size()) + ")");
        }
    }

    const GameConfig& c_;
    const GameAssets* catalog_;
    std::string file_;
};

}  // namespace

// Returns the problems in the order the stages find them; an empty list means that every check
// passed.
std::vector<ContentError> CheckContent(const std::filesystem::path& assetFolder) {
    std::vector<ContentError> problems;
    // A path ending in a separator has an empty filename, so the parent's is taken: both
    // content/assets and content/assets/ give assets as the prefix in messages.
    const std::filesystem::path folderName =
        assetFolder.filename().empty() ? assetFolder.parent_path().filename() : assetFolder.filename();
    const auto name = [&](const std::string& file) { return (folderName / file).string(); };

    std::unique_ptr<GameConfig> config;
    const std::string configName = name("config.json");
    const bool configRead = Check(problems, [&] {
        config = ParseGameConfig(ReadJsonFile(assetFolder / "config.json", configName), configName);
    });

    std::shared_ptr<GameAssets> catalog;
    const std::string catalogName = name("catalog.json");
    // The pointer is filled before the later tests in this block, so it can be non-null although
    // the catalog failed. Code below must go by catalogRead, not by the pointer.
    const bool catalogRead = Check(problems, [&] {
        catalog = ParseGameAssets(ReadJsonFile(assetFolder / "catalog.json", catalogName), catalogName);
        if (catalog->gameLevelFiles.empty()) {
            throw ContentError(catalogName, "levels", "needs at least one level");
        }
        std::set<std::string> seen;
        for (std::size_t i = 0; i < catalog->gameLevelFiles.size(); ++i) {
            const std::string& file = catalog->gameLevelFiles[i];
            const std::string field = "levels[" + std::to_string(i) + "]";
            // Names are compared as written, so two spellings of one path count as different
            // files.
            if (!seen.insert(file).second) {
                throw ContentError(catalogName, field, "lists \"" + file + "\" a second time");
            }
            if (!std::filesystem::is_regular_file(assetFolder / file)) {
                throw ContentError(catalogName, field, "names \"" + file + "\", which is not a file");
            }
            // The reader refuses "..", but a link inside the folder could still lead out.
            if (!InsideFolder(assetFolder, assetFolder / file)) {
                throw ContentError(catalogName, field,
                                   "names \"" + file + "\", which leads outside the asset folder");
            }
        }
        // Comes last in the block, so a fault in the level list is reported ahead of any item
        // fault.
        CheckCatalogItems(*catalog, catalogName);
    });

    if (configRead) {
        // The parsed configuration is tested even when the catalog failed, with null passed so
        // that no index is checked against a catalog that was refused.
        Check(problems,
              [&] { ConfigRules(*config, catalogRead ? catalog.get() : nullptr, configName).Run(); });
    }
    if (catalogRead) {
        // Without a readable configuration (reported above) a jump's reach is not known.
        const float topSpeed = configRead ? config->game.maxSpeed : 0.f;
        for (const std::string& file : catalog->gameLevelFiles) {
            // Each level has its own Check, so one bad level does not hide problems in those after
            // it.
            Check(problems,
                  [&] { CheckLevelRules(LoadLevelFile(assetFolder / file, name(file)), topSpeed); });
        }
    }
    return problems;
}

}  // namespace Zorvan::Content
