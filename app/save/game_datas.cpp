/*
 * Loads, repairs, changes and writes the player's progress and settings, and answers what is
 * unlocked, equipped, giftable or affordable. Call Bind first, then LoadDatas, which fills the
 * records from the cloud or the file, then LoadSettings, which pushes the loaded volumes to the
 * mixer. Later changes only touch memory and raise flags; SaveDatas writes both records when
 * something changed. Catalog items and saved entries are matched by position, so a category's type
 * value must equal its place in the catalog array and in the saved list.
 */
#include "app/save/game_datas.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "app/application_manager.h"
#include "app/save/save_bounds.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "engine/platform/save_slot.h"

namespace Zorvan {

// Static, so both events are shared by every GameDatas object rather than tied to one instance.
engine::Event<> GameDatas::onLoadComplete;
engine::Event<const UnlockableContent&> GameDatas::onEquipUnlockableContent;

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int32_t kMaxKeys = 3;

// The clock is captured as a raw pointer, so a slot must not outlive the platform. Load and save
// each build a local slot and drop it on return.
engine::SaveSlot SlotFor(const engine::Platform& platform, const std::filesystem::path& path) {
    const engine::UtcClock* clock = platform.utcClock.get();
    return engine::SaveSlot(path, [clock] { return clock->NowUnixSeconds(); });
}
}  // namespace

// Only addresses are kept, so all four objects must outlive this one. Most methods here use the
// pointers without a null check.
void GameDatas::Bind(const GameAssets& assets, const GameConfig& config, engine::Platform& platform,
                     engine::Random& random) {
    assets_ = &assets;
    config_ = &config;
    platform_ = &platform;
    random_ = &random;
}

std::filesystem::path GameDatas::savePath() const {
    return platform_->dataFolder / SavedDatas::FILENAME;
}

// ---- loading and saving ------------------------------------------------------------

void GameDatas::LoadDatas() {
    for (const auto& note : platform_->preferences->loadNotes()) {
        engine::Log::Warning("settings: " + note);
    }
    // This only fills the settings record. The mixer hears nothing until LoadSettings runs.
    prefs_ = PlayerPrefDatas::LoadDatas(*platform_->preferences);
    // From here on the records are the player's (or a new game created by the load),
    // so saving may write them.
    loaded_ = true;
    // A cloud record replaces the one in memory and is written to the file at once; a null one
    // means there is none to use, so the file is read instead. The callback holds `this`, so the
    // object must still exist when it runs.
    SavedDatas::LoadCloudDatas([this](const SavedDatas* cloud) {
        if (cloud != nullptr) {
            saved_ = *cloud;
            RepairSaveDatas(saved_, *assets_);
            TryWriteSavedDatas();
        } else {
            LoadSavedDatas();
        }
    });
    onLoadComplete.Invoke();
}

void GameDatas::RepairSaveDatas(SavedDatas& data, const GameAssets& assets,
                                std::vector<std::vector<std::int32_t>>* setAside) {
    // One empty list per category, replacing whatever an earlier load left, so that indexing by
    // category below stays in range.
    if (setAside != nullptr) {
        setAside->assign(assets.unlockableContentInfoArray.size(), {});
    }
    if (data.playerName.empty()) {
        data.playerName = "PLAYER";
    }
    for (std::int32_t* counter : {&data.rateboxShown, &data.levelProgression, &data.postGameLevelDoneCount,
                                  &data.totalLevelDoneCount}) {
        *counter = std::max(*counter, 0);
    }
    data.keyCount = std::clamp(data.keyCount, 0, kMaxKeys);
    // The gauge resets once it reaches 1; NaN (which fails every comparison) reads as empty.
    data.levelGiftProgression =
        data.levelGiftProgression > 0.f ? std::min(data.levelGiftProgression, 1.f) : 0.f;

    const auto& categories = assets.unlockableContentInfoArray;
    // The list only grows here: a save from a catalog with fewer categories gains blank entries,
    // which the loop below then gives item 0.
    while (data.unlockableContentDataList.size() < categories.size()) {
        data.unlockableContentDataList.push_back(UnlockableContentData{});
    }
    for (std::size_t c = 0; c < data.unlockableContentDataList.size(); ++c) {
        UnlockableContentData& entry = data.unlockableContentDataList[c];
        if (c < categories.size()) {
            // Widened to a signed 64-bit value so that comparing it with a negative saved index
            // does not wrap around.
            const auto itemCount = static_cast<std::int64_t>(categories[c]->unlockableContentArray.size());
            const auto known = [itemCount](std::int32_t index) { return index >= 0 && index < itemCount; };
            if (!known(entry.currentUnlockableContentID)) {
                entry.currentUnlockableContentID = 0;
            }
            std::vector<std::int32_t> unlocked;
            // Keeps the first occurrence of each known index, in order. With 5 items in the
            // catalog, {0, 3, 3, 7, -1} becomes {0, 3}; 7 is set aside when a list is given, and
            // the repeated 3 and the -1 match neither branch and vanish.
            for (const std::int32_t index : entry.unlockedContentList) {
                if (known(index) && std::find(unlocked.begin(), unlocked.end(), index) == unlocked.end()) {
                    unlocked.push_back(index);
                } else if (setAside != nullptr && index >= itemCount) {
                    std::vector<std::int32_t>& aside = (*setAside)[c];
                    if (std::find(aside.begin(), aside.end(), index) == aside.end()) {
                        aside.push_back(index);
                    }
                }
            }
            entry.unlockedContentList = std::move(unlocked);
        }
        // Also covers entries past the catalog's categories. After this every list has at least
        // one entry, which HasShopPurchaseAvailable relies on when it counts them.
        if (entry.unlockedContentList.empty()) {
            entry.unlockedContentList = {0};
        }
    }
}

void GameDatas::LoadSavedDatas() {
    engine::SaveSlot slot = SlotFor(*platform_, savePath());
    // The record read while checking the file that loads, so a large file is parsed once.
    std::optional<SavedDatas> accepted;
    // The callback answers with an empty string for text that parses and with the reason
    // otherwise. Only SaveFormatError is turned into a reason; other exceptions leave through
    // Load.
    engine::SaveLoadResult loaded = slot.Load([&accepted](std::string_view text) {
        try {
            accepted = SavedDatas::FromJson(text);
            return std::string();
        } catch (const SaveFormatError& e) {
            return std::string(e.what());
        }
    });
    for (const auto& note : loaded.notes) {
        // A first launch has no file; everything else the slot reports is worth a warning.
        const bool firstLaunch =
            loaded.source == engine::SaveSource::None && note.rfind("no save file", 0) == 0;
        // The rfind call with position 0 is a starts-with test on the note's wording, so changing
        // that text in the slot would turn a first launch into a warning.
        engine::Log::Write(firstLaunch ? engine::LogLevel::Info : engine::LogLevel::Warning,
                           "saved game: " + note);
    }
    // Start from a new record, so that with no usable file the player gets a new game and not
    // leftovers of an earlier load.
    saved_ = SavedDatas{};
    if (loaded.text) {
        // The record parsed by the callback is moved in; parsing again is only the fallback when
        // the callback left none.
        saved_ = accepted ? std::move(*accepted) : SavedDatas::FromJson(*loaded.text);
        // Cuts come before the repair, so the repair sees the shortened lists and can still add
        // entries the catalog needs.
        for (const std::string& cut : CutToSaveBounds(saved_, *assets_)) {
            engine::Log::Warning("saved game: " + cut);
        }
    }
    // The set-aside indexes stay out of saved_, so lookups in the catalog never meet them;
    // WriteSavedDatas puts them back in the file.
    RepairSaveDatas(saved_, *assets_, &setAside_);
    for (std::size_t c = 0; c < setAside_.size(); ++c) {
        if (setAside_[c].empty()) {
            continue;
        }
        std::string items;
        for (const std::int32_t index : setAside_[c]) {
            items += (items.empty() ? "" : ", ") + std::to_string(index);
        }
        engine::Log::Warning("saved game: category " + std::to_string(c) +
                             " has unlocked items the catalog does not know (" + items +
                             "); they are kept in the file");
    }
    // With nothing loaded, no file is created here; a new game is first written by SaveDatas after
    // a change.
    if (loaded.text) {
        // The record is written back at once after every successful load.
        TryWriteSavedDatas();
    }
}

void GameDatas::WriteSavedDatas() {
    engine::SaveSlot slot = SlotFor(*platform_, savePath());
    // Work on a copy: appending to saved_ itself would add the same indexes again at each save and
    // leave unknown items in the live lists. With {0, 3} unlocked and {7} set aside, the file gets
    // {0, 3, 7}, which the next load splits again.
    SavedDatas record = saved_;
    // Both sizes are checked because SetUnlockableContentDataArray can install a list shorter than
    // setAside_.
    for (std::size_t c = 0; c < setAside_.size() && c < record.unlockableContentDataList.size(); ++c) {
        std::vector<std::int32_t>& unlocked = record.unlockableContentDataList[c].unlockedContentList;
        unlocked.insert(unlocked.end(), setAside_[c].begin(), setAside_[c].end());
    }
    for (const auto& note : slot.Save(record.ToJson())) {
        engine::Log::Warning("saved game: " + note);
    }
}

// Turns any standard exception from building or saving the record into a logged false, so loading
// and saving can carry on. The counters feed the run's report.
bool GameDatas::TryWriteSavedDatas() {
    try {
        WriteSavedDatas();
        ++writesSucceeded_;
        return true;
    } catch (const std::exception& e) {
        ++writesFailed_;
        engine::Log::Error(std::string("saved game: could not write: ") + e.what());
        return false;
    }
}

void GameDatas::SaveDatas() {
    // Before loading, the records are new ones: writing them would replace the
    // player's save with an empty game. A failed write is tried again with the next
    // delayed save, not every frame.
    rewardPending_ = false;
    // rewardPending_ is already cleared at this point, even when nothing gets written; only dirty_
    // survives a failure.
    if (!dirty_ || !loaded_) {
        return;
    }
    // A failed write keeps the data marked changed, so the next save tries again;
    // the game goes on either way.
    if (!TryWriteSavedDatas()) {
        return;
    }
    // dirty_ is cleared only once both records are written. If the settings fail, the next save
    // writes the file record again too, which is harmless repetition.
    try {
        prefs_.SaveDatas(*platform_->preferences);
        dirty_ = false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("settings: could not write: ") + e.what());
    }
}

// Each value is passed through its own setter, which reaches the mixer even when the stored value
// does not change.
void GameDatas::LoadSettings() {
    SetIsSoundActive(prefs_.soundActive);
    SetMusicVolume(prefs_.musicVolume);
    SetSfxVolume(prefs_.sfxVolume);
    // Clamping a loaded volume may have raised the flag, and that alone should not cause a save.
    // Any other pending change loses its mark as well, so call this before play starts changing
    // data.
    dirty_ = false;
}

// ---- settings ----------------------------------------------------------------------

void GameDatas::ApplyMixer(const char* parameter, float decibels) const {
    // Before Bind, or without a mixer, a setter still stores its value and just makes no sound
    // change.
    if (assets_ != nullptr && assets_->audioMixer != nullptr) {
        assets_->audioMixer->SetFloat(parameter, decibels);
    }
}

void GameDatas::SetIsSoundActive(bool v) {
    Set(prefs_.soundActive, v);
    // Muting sets the master level and leaves the music and effects volumes as they are, so they
    // return when sound is switched on.
    ApplyMixer("Master", v ? 0.f : -80.f);
}

void GameDatas::SetMusicVolume(float v) {
    v = PlayerPrefDatas::ClampVolume(v, prefs_.musicVolume);
    Set(prefs_.musicVolume, v);
    // Maps the 0..1 volume linearly onto decibels: 0 gives -80, 0.5 gives -40 and 1 gives 0, which
    // is full level.
    ApplyMixer("Music", v * 80.f - 80.f);
}

void GameDatas::SetSfxVolume(float v) {
    v = PlayerPrefDatas::ClampVolume(v, prefs_.sfxVolume);
    Set(prefs_.sfxVolume, v);
    ApplyMixer("Sfx", v * 80.f - 80.f);
}

// ---- daily gift --------------------------------------------------------------------

bool GameDatas::hasDailyGiftAvailable() const {
    // Both times are unsigned 32-bit values; widening them first makes a clock set backwards give
    // a negative result instead of a huge one, so no gift appears.
    const std::int64_t elapsed = static_cast<std::int64_t>(ApplicationManager::utcTime()) -
                                 static_cast<std::int64_t>(saved_.lastDailyGiftDate);
    // Whole days of elapsed time count, not calendar dates: 86399 seconds divide to 0 and give
    // nothing, 86400 divide to 1 and offer the gift.
    return elapsed / kSecondsPerDay > 0;
}

void GameDatas::UpdateLastDailyGiftDate() {
    MarkReward();
    saved_.lastDailyGiftDate = ApplicationManager::utcTime();
    engine::Log::Info("saved game: daily gift taken");
}

namespace {

// "<category>/<index>", as the log names an item.
std::string ItemName(UnlockableContentType type, std::int32_t index) {
    return std::to_string(static_cast<int>(type)) + "/" + std::to_string(index);
}

}  // namespace

// ---- unlockable content ------------------------------------------------------------

const UnlockableContentInfo& GameDatas::Category(UnlockableContentType type) const {
    // at() throws std::out_of_range for a type beyond the catalog.
    return *assets_->unlockableContentInfoArray.at(static_cast<std::size_t>(type));
}

// Relies on RepairSaveDatas having padded the list to one entry per category; a type with no entry
// throws.
UnlockableContentData& GameDatas::SaveEntry(UnlockableContentType type) {
    return saved_.unlockableContentDataList.at(static_cast<std::size_t>(type));
}

const UnlockableContentData& GameDatas::SaveEntry(UnlockableContentType type) const {
    return saved_.unlockableContentDataList.at(static_cast<std::size_t>(type));
}

const UnlockableContent& GameDatas::GetUnlockableContent(UnlockableContentType type,
                                                         std::int32_t index) const {
    // A negative index becomes a huge unsigned one in the cast, so at() rejects it along with
    // indexes past the end.
    return *Category(type).unlockableContentArray.at(static_cast<std::size_t>(index));
}

const std::vector<std::shared_ptr<UnlockableContent>>& GameDatas::GetUnlockableContentArray(
    UnlockableContentType type) const {
    return Category(type).unlockableContentArray;
}

// Items are matched by address, so pass the catalog's own object; a copy with equal contents gives
// -1. Equipping or unlocking with that -1 then throws in GetUnlockableContent.
std::int32_t GameDatas::GetContentIndex(const UnlockableContent& content) const {
    const auto& items = GetUnlockableContentArray(content.unlockableContentType);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == &content) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

const UnlockableContent& GameDatas::GetCurrentUnlockableContent(UnlockableContentType type) const {
    return GetUnlockableContent(type, SaveEntry(type).currentUnlockableContentID);
}

void GameDatas::SetCurrentUnlockableContent(UnlockableContentType type, std::int32_t index) {
    // Looked up before anything changes, so a bad index throws with the saved record untouched.
    // Whether the item is unlocked is not checked here; that is up to the caller.
    const UnlockableContent& item = GetUnlockableContent(type, index);
    if (SaveEntry(type).currentUnlockableContentID != index) {
        SaveEntry(type).currentUnlockableContentID = index;
        MarkReward();
        engine::Log::Info("saved game: item " + ItemName(type, index) + " equipped");
    }
    // Sent even when the item was already equipped, so listeners can refresh; only a real change
    // asks for a save.
    onEquipUnlockableContent.Invoke(item);
}

void GameDatas::SetCurrentUnlockableContent(const UnlockableContent& content) {
    SetCurrentUnlockableContent(content.unlockableContentType, GetContentIndex(content));
}

bool GameDatas::IsContentUnlocked(UnlockableContentType type, std::int32_t index) const {
    const auto& list = SaveEntry(type).unlockedContentList;
    return std::find(list.begin(), list.end(), index) != list.end();
}

bool GameDatas::IsContentUnlocked(UnlockableContentType type, std::int32_t index, ClaimType) const {
    return IsContentUnlocked(type, index);
}

bool GameDatas::IsContentUnlocked(const UnlockableContent& content) const {
    return IsContentUnlocked(content.unlockableContentType, GetContentIndex(content));
}

// Returns true only when the item is newly unlocked; a repeat changes nothing and asks for no
// save.
bool GameDatas::UnlockContent(UnlockableContentType type, std::int32_t index) {
    (void)GetUnlockableContent(type, index);  // an item outside the catalog is an index error
    if (IsContentUnlocked(type, index)) {
        return false;
    }
    SaveEntry(type).unlockedContentList.push_back(index);
    MarkReward();
    engine::Log::Info("saved game: item " + ItemName(type, index) + " unlocked");
    // Unlocking this one configured item, by whichever route, also records that the first chest
    // skin was obtained.
    if (static_cast<std::int32_t>(type) == config_->ui.firstChestItemTypeIndex &&
        index == config_->ui.firstChestItemIndex) {
        SetHaveGotFirstChestSkin(true);
    }
    return true;
}

bool GameDatas::UnlockContent(const UnlockableContent& content) {
    return UnlockContent(content.unlockableContentType, GetContentIndex(content));
}

// Counts the items a random draw may give: those claimed through the shop and not yet unlocked.
// SelectRandomUnlockableContent must use the same test, or its walk would land on the wrong item.
std::int32_t GameDatas::RandomUnlockableContentRemainingCount(UnlockableContentType type) const {
    const auto& items = GetUnlockableContentArray(type);
    std::int32_t n = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->claimType == ClaimType::Shop &&
            !IsContentUnlocked(type, static_cast<std::int32_t>(i))) {
            ++n;
        }
    }
    return n;
}

bool GameDatas::HasRandomUnlockableContentRemaining() const {
    for (const auto& info : assets_->unlockableContentInfoArray) {
        if (RandomUnlockableContentRemainingCount(info->unlockableContentType) > 0) {
            return true;
        }
    }
    return false;
}

// Draws a category first and an item second, so the number of items left in a category does not
// weigh on its chance. Check HasRandomUnlockableContentRemaining first: with no candidates, at()
// throws.
const UnlockableContent& GameDatas::SelectRandomUnlockableContent() {
    std::vector<UnlockableContentType> candidates;
    for (const auto& info : assets_->unlockableContentInfoArray) {
        if (RandomUnlockableContentRemainingCount(info->unlockableContentType) > 0) {
            candidates.push_back(info->unlockableContentType);
        }
    }
    const int pick = random_->Range(0, static_cast<int>(candidates.size()));
    return *SelectRandomUnlockableContent(candidates.at(static_cast<std::size_t>(pick)), 0).first;
}

std::pair<const UnlockableContent*, std::int32_t> GameDatas::SelectRandomUnlockableContent(
    UnlockableContentType type, std::int32_t remaining) {
    // 0 means the caller has no count at hand. A count passed in must match the current state,
    // since a larger one can push r past the last item.
    if (remaining == 0) {
        remaining = RandomUnlockableContentRemainingCount(type);
    }
    std::int32_t r = random_->Range(0, remaining);
    const auto& items = GetUnlockableContentArray(type);
    // Skip ineligible items so r becomes the index of the r-th eligible one.
    for (std::int32_t i = 0; i <= r && i < static_cast<std::int32_t>(items.size()); ++i) {
        if (items[static_cast<std::size_t>(i)]->claimType != ClaimType::Shop || IsContentUnlocked(type, i)) {
            ++r;
        }
    }
    return {&GetUnlockableContent(type, r), r};
}

const UnlockableContent& GameDatas::UnlockRandomUnlockableContent(UnlockableContentType type,
                                                                  std::int32_t remaining) {
    // The pointer refers to the catalog's item, not the saved list, so it stays valid while
    // UnlockContent grows that list.
    auto [item, index] = SelectRandomUnlockableContent(type, remaining);
    UnlockContent(type, index);
    return *item;
}

bool GameDatas::HasShopPurchaseAvailable(UnlockableContentType type) const {
    const std::uint64_t coins = saved_.softCurrency;
    // A price of 0 or less is free. Testing that first also keeps a negative price from becoming a
    // huge unsigned number in the cast.
    const auto affords = [coins](std::int32_t price) {
        return price <= 0 || coins >= static_cast<std::uint64_t>(price);
    };
    const UnlockableContentInfo& info = Category(type);
    // The regular price buys a random item, so it counts only while the category still has one to
    // give.
    if (affords(info.classicBuyPrice) && RandomUnlockableContentRemainingCount(type) > 0) {
        return true;
    }
    if (!affords(info.firstBuyPrice)) {
        return false;
    }
    // The first-purchase price applies while the list holds a single entry, normally the starting
    // item. Items set aside as unknown are not counted.
    return SaveEntry(type).unlockedContentList.size() < 2;
}

bool GameDatas::HasShopPurchaseAvailable() const {
    for (const auto& info : assets_->unlockableContentInfoArray) {
        if (HasShopPurchaseAvailable(info->unlockableContentType)) {
            return true;
        }
    }
    return false;
}

}  // namespace Zorvan
