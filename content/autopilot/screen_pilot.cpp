/*
 * Plays the game through its screens: each frame OnFrame finds what is on top and passes control
 * to the handler registered for that class, which taps through Press. Alongside, the game's level
 * events open a record in current_ and fill it in, and CloseRun moves it to runs_ on the return
 * home, on a revive or on giving up. The two sides meet in top_ and topType_, which a level start
 * or revive clears so that the screen in view is entered anew. One tap counter, tapFramesLeft_,
 * holds back the handlers until the last tap has landed.
 */
#include "content/autopilot/screen_pilot.h"
#include "content/autopilot/shop_handlers.h"

#include <cmath>

#include "app/application_manager.h"
#include "content/ads/test_ad_provider.h"
#include "content/autopilot/screen_handlers.h"
#include "content/levels/course_info.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/fx/fx_manager.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "screens/hud/game_panel.h"
#include "screens/menu/main_panel.h"
#include "ui/type_name.h"

namespace Zorvan::Content {

namespace {

// A tap is a press and a release the frame after; the click lands with the release.
constexpr int kTapFrames = 3;

// The product of the group alphas from the object up: what a person sees of it.
float SeenAlpha(const engine::Object& object) {
    float alpha = 1.f;
    // Climbs to the root, so a fading parent counts: a parent group at 0.5 over a button's own
    // group at 1 gives 0.5.
    for (const engine::Object* o = &object; o != nullptr;
         o = o->transform().parent() != nullptr ? &o->transform().parent()->object() : nullptr) {
        if (const auto* group = o->GetComponent<engine::CanvasGroup>()) {
            alpha *= group->alpha();
        }
    }
    return alpha;
}

}  // namespace

UI::AUIManager* ScreenPilot::ui() const {
    return world().FindObjectOfType<UI::AUIManager>();
}

// Matches the object's name, not its class. OnFrame builds paths from class names for screens
// without a handler, so those resolve only where the two names agree. Panels are searched first
// and win a shared name.
engine::Object* ScreenPilot::ScreenObject(std::string_view screenName) const {
    UI::AUIManager* manager = ui();
    if (manager == nullptr) {
        return nullptr;
    }
    for (const engine::Ref<UI::AUIPanel>& panel : manager->m_panels) {
        if (panel && panel->object().name() == screenName) {
            return &panel->object();
        }
    }
    for (const engine::Ref<UI::AUIPopup>& popup : manager->m_popups) {
        if (popup && popup->object().name() == screenName) {
            return &popup->object();
        }
    }
    return nullptr;
}

UI::PushButton* ScreenPilot::Widget(std::string_view path) const {
    // Splits at the first slash: "WinPanel/NoThanksBtn" looks for a button named NoThanksBtn under
    // the screen WinPanel. The levels in between are not part of the path.
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    engine::Object* screen = ScreenObject(path.substr(0, slash));
    if (screen == nullptr) {
        return nullptr;
    }
    const std::string_view name = path.substr(slash + 1);
    for (UI::PushButton* button : screen->GetComponentsInChildren<UI::PushButton>(false)) {
        if (button->object().name() == name) {
            return button;
        }
    }
    return nullptr;
}

bool ScreenPilot::CanPress(UI::PushButton& button) const {
    // A button still fading in is refused; the limit sits just under 1 so that rounding in the
    // product of alphas does not block a fully shown one.
    return button.object().activeInHierarchy() && SeenAlpha(button.object()) > 0.99f &&
           engine::IsReachable(button);
}

bool ScreenPilot::CanPress(std::string_view path) const {
    UI::PushButton* button = Widget(path);
    return button != nullptr && CanPress(*button);
}

// True means that a tap was sent, not that the click has landed. While an earlier tap is under way
// it refuses, so callers simply try again on a later frame.
bool ScreenPilot::Press(std::string_view path) {
    UI::PushButton* button = Widget(path);
    if (tapFramesLeft_ > 0 || button == nullptr || !CanPress(*button)) {
        return false;
    }
    fingers().Tap(kTapFinger, engine::ScreenPointOf(button->rectTransform(), {0.5f, 0.5f}));
    tapFramesLeft_ = kTapFrames;
    return true;
}

bool ScreenPilot::PressFirst(std::initializer_list<std::string_view> paths) {
    // The order is the preference: the first button that takes a tap ends the search, so at most
    // one is pressed per call.
    for (std::string_view path : paths) {
        if (Press(path)) {
            return true;
        }
    }
    return false;
}

void ScreenPilot::PressBack() {
    if (tapFramesLeft_ == 0) {
        fingers().Back();
        tapFramesLeft_ = kTapFrames;
    }
}

engine::SyntheticInput& ScreenPilot::fingers() const {
    return world().Get<engine::SyntheticInput>();
}

float ScreenPilot::secondsOnScreen() const {
    // Unscaled time, so a paused or slowed game still counts towards reaction times and the screen
    // timeout.
    return static_cast<float>(time().unscaledTime - topSince_);
}

std::unique_ptr<Driver> ScreenPilot::MakeDriver() const {
    // The option counts levels from 0 while levelsPlayed_ is already raised by OnLevelStart: 0
    // picks the first level, when levelsPlayed_ is 1. Only the first attempt is thrown away, so
    // the retry gets a normal driver.
    if (options.loseAttemptOfLevel && *options.loseAttemptOfLevel == levelsPlayed_ - 1 && attempts_ == 1) {
        // Full lock from the start: off the road at the first bend.
        return std::make_unique<FixedDriver>(1.f, 1.f);
    }
    return options.makeDriver ? options.makeDriver() : std::make_unique<PurePursuitDriver>();
}

void ScreenPilot::GiveUp(std::string reason) {
    if (done_) {
        return;
    }
    // The first reason stays, as later calls return above. An open run is closed here too, so the
    // attempt that failed still shows up in runs_.
    failure_ = std::move(reason);
    if (current_) {
        CloseRun();
    }
    done_ = true;
}

// More than a query: it may start loading the first level and then answers false until that level
// is in place, so it is meant to be asked repeatedly.
bool ScreenPilot::LevelReady() {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || game->inLoading() || game->level() == nullptr) {
        return false;
    }
    // The first level is played until it is won: a lost attempt is retried on it, not on
    // the level the saved progression points to.
    if (options.firstLevel && (!firstLevelLoaded_ || wins_ == 0)) {
        firstLevelLoaded_ = true;
        if (game->currentLevelIndex() != *options.firstLevel) {
            game->LoadLevelWithIndex(*options.firstLevel);
            return false;
        }
    }
    return game->gameState() == GameManager::GameState::InMenu;
}

void ScreenPilot::OnCreate() {
    subscriptions_.push_back(GameManager::onLevelStart.Subscribe([this] { OnLevelStart(); }));
    subscriptions_.push_back(GameManager::onLevelEnd.Subscribe([this](bool won) { OnLevelEnd(won); }));
    subscriptions_.push_back(GameManager::onRevive.Subscribe([this] { OnRevive(); }));
}

void ScreenPilot::OnDestroy() {
    // The callbacks hold a bare this, so none may fire once the pilot is gone.
    subscriptions_.clear();
}

void ScreenPilot::OnLevelStart() {
    GameManager* game = GameManager::Instance();
    if (done_ || game == nullptr || game->level() == nullptr) {
        return;
    }
    const std::int32_t index = game->currentLevelIndex();
    // Starting the same index again is a retry. Levels 4, 4, 5 give attempts 1, 2, 1 and raise
    // levelsPlayed_ twice.
    if (attemptLevel_ != index) {
        attemptLevel_ = index;
        attempts_ = 0;
        ++levelsPlayed_;
    }
    ++attempts_;
    LevelRun run;
    run.index = index;
    const CourseInfo* course = game->level()->object().GetComponent<CourseInfo>();
    run.file = course != nullptr ? course->desc->file : game->level()->object().name();
    run.throughScreens = true;
    run.attempts = attempts_;
    current_ = std::move(run);
    margin_.Reset();
    levelEnded_ = false;
    levelStart_ = time().fixedTime;
    top_.clear();  // the screen on top now belongs to this run
    // No default handler is registered for void, so the next OnFrame calls Enter without a Leave
    // before it. A handler's Enter must therefore clear its own old state, as DrivingHandler does
    // by releasing its fingers.
    topType_ = std::type_index(typeid(void));
}

void ScreenPilot::OnLevelEnd(bool isWin) {
    if (!current_ || levelEnded_) {
        return;
    }
    levelEnded_ = true;
    const double endTime = time().fixedTime;
    const LevelEnding ending = DescribeLevelEnd(isWin, endTime);
    current_->won = isWin;
    current_->end = ending.end;
    current_->volume = ending.volume;
    current_->time = RoundedSeconds(endTime - levelStart_);
    current_->margin = margin_.margin();
    // The baseline for CloseRun: what is added between here and the return home counts as paid.
    coinsAtEnd_ = ApplicationManager::datas().softCurrency();
    if (isWin) {
        ++wins_;
    }
    // The level's counts settle a moment after the last pick-up.
    Invoke(
        [this] {
            // This runs after a delay, when the run may already be closed, so current_ and the
            // level are checked again.
            GameManager* game = GameManager::Instance();
            if (current_ && game != nullptr && game->level() != nullptr) {
                current_->coins = game->level()->softCurrencyCollected;
                current_->keys = game->level()->keyCollected;
            }
            if (engine::Object* screen = ScreenObject("GamePanel"); current_ && screen != nullptr) {
                if (const auto* hud = screen->GetComponent<Scene::MainScene::UI::GamePanel>()) {
                    current_->hud = ReadHud(*hud);
                }
            }
        },
        kCountSettleSeconds);
}

void ScreenPilot::OnRevive() {
    // The lost attempt ends here; the run goes on as a new attempt at the same level.
    if (!current_) {
        return;
    }
    // Index and file are copied before CloseRun, which moves the old record away and empties
    // current_.
    LevelRun next;
    next.index = current_->index;
    next.file = current_->file;
    next.throughScreens = true;
    next.attempts = ++attempts_;
    CloseRun();
    current_ = std::move(next);
    margin_.Reset();
    levelEnded_ = false;
    levelStart_ = time().fixedTime;
    top_.clear();
    topType_ = std::type_index(typeid(void));
}

// Needs an open run: current_ is used without a check.
void ScreenPilot::CloseRun() {
    if (levelEnded_) {
        // With 1200 coins at the end of the level and 1500 now, paid is 300.
        current_->paid = static_cast<std::int64_t>(ApplicationManager::datas().softCurrency() - coinsAtEnd_);
    } else {
        // Any run closed before its end event gets this ending, whatever closed it.
        current_->end = "timeout";
        current_->time = RoundedSeconds(time().fixedTime - levelStart_);
    }
    runs_.push_back(std::move(*current_));
    current_.reset();
}

ScreenPilot::TopScreen ScreenPilot::FindTopScreen(std::type_index known) const {
    // A name is worked out only for a screen that has just come on top.
    const auto screen = [known](const auto& on) {
        // typeid gives the object's real class, and handlers are looked up by exact type, so a
        // subclass of a handled screen needs a handler of its own.
        TopScreen top{std::type_index(typeid(on)), {}};
        if (top.type != known) {
            top.name = UI::ShortTypeName(top.type);
        }
        return top;
    };
    // Checked from the topmost layer down: video, fade, popups, then the current panel. An empty
    // result means there is nothing to act on, and OnFrame then calls no handler.
    if (const auto* ads = dynamic_cast<const TestAdProvider*>(ApplicationManager::rewardedVideoProvider());
        ads != nullptr && ads->playing()) {
        // The video covers everything: a person watches it to its end.
        return {std::type_index(typeid(TestAdProvider)), "TestAd:" + ads->placement()};
    }
    UI::AUIManager* manager = ui();
    if (manager == nullptr) {
        return {};
    }
    if (FXManager* fx = FXManager::Instance(); fx != nullptr && fx->isFading()) {
        return {};
    }
    for (const engine::Ref<UI::AUIPopup>& popup : manager->m_popups) {
        if (popup && popup->object().activeInHierarchy()) {
            return screen(*popup);
        }
    }
    UI::AUIPanel* panel = manager->currentPanel();
    if (panel != nullptr && panel->object().activeInHierarchy()) {
        return screen(*panel);
    }
    return {};
}

ScreenHandler* ScreenPilot::HandlerOnTop() const {
    const auto it = handlers_.find(topType_);
    return it == handlers_.end() ? nullptr : it->second.get();
}

void ScreenPilot::CheckTimeouts() {
    GameManager* game = GameManager::Instance();
    // Level time runs on the fixed clock, screen time on the unscaled one. Driving is exempt from
    // the screen limit below, since a long level keeps one panel on top throughout.
    if (current_ && !levelEnded_ && time().fixedTime - levelStart_ > options.levelTimeoutSeconds) {
        GiveUp("the level " + std::to_string(current_->index) + " did not end within " +
               std::to_string(static_cast<int>(options.levelTimeoutSeconds)) + " s");
        if (game != nullptr) {
            // GiveUp has already emptied current_, so if this change raises a level end,
            // OnLevelEnd ignores it.
            game->SetGameState(GameManager::GameState::EndGame);
        }
        return;
    }
    const bool driving = game != nullptr && game->gameState() == GameManager::GameState::InGame;
    if (!driving && secondsOnScreen() > options.screenTimeoutSeconds) {
        GiveUp("stuck on " + (top_.empty() ? std::string("a screen fade") : top_));
    }
}

void ScreenPilot::OnFrame() {
    if (done_) {
        return;
    }
    if (GameManager* game = GameManager::Instance();
        current_ && !levelEnded_ && game != nullptr &&
        (game->gameState() == GameManager::GameState::InGame ||
         game->gameState() == GameManager::GameState::InFinisher)) {
        margin_.Sample(world());
    }
    // Counted down before the handlers run: after a tap on frame 10 they are held back on frames
    // 11 and 12 and act again on 13.
    if (tapFramesLeft_ > 0) {
        --tapFramesLeft_;
    }
    TopScreen top = FindTopScreen(topType_);
    // Two videos in a row share a class: their placements tell them apart.
    if (top.type != topType_ || (!top.name.empty() && top.name != top_)) {
        // Must come before topType_ changes, as HandlerOnTop looks up by it: here it still finds
        // the handler of the screen being left.
        if (ScreenHandler* handler = HandlerOnTop()) {
            handler->Leave(*this);
        }
        topType_ = top.type;
        top_ = std::move(top.name);
        topSince_ = time().unscaledTime;
        // A fade empties top_ and is not listed, but the screen that follows is entered again,
        // even if it is the same one as before.
        if (!top_.empty()) {
            screensSeen_.push_back(top_);
            if (current_) {
                current_->screens.push_back(top_);
            }
            onScreenEntered.Invoke(top_);
            if (ScreenHandler* handler = HandlerOnTop()) {
                handler->Enter(*this);
            }
        }
    }
    if (OnTop<Scene::MainScene::UI::MainPanel>() && current_ && levelEnded_) {
        // Home again after the level: the run is complete.
        CloseRun();
        // Wins are tested first, so the last win needed ends the session. The loss limit looks at
        // the run CloseRun has just stored, and attempts_ includes revives.
        if (wins_ >= options.levelsToWin) {
            done_ = true;
            return;
        }
        if (attempts_ >= options.maxAttempts && !runs_.back().won) {
            GiveUp("the level " + std::to_string(runs_.back().index) + " was lost " +
                   std::to_string(attempts_) + " times");
            return;
        }
    }
    CheckTimeouts();
    if (done_ || top_.empty() || tapFramesLeft_ > 0) {
        return;
    }
    if (ScreenHandler* handler = HandlerOnTop()) {
        if (secondsOnScreen() >= handler->ReactionSeconds()) {
            handler->Frame(*this);
        }
    } else if (secondsOnScreen() > 1.f) {
        // A screen the pilot does not know: close it as a person would.
        if (!PressFirst({top_ + "/CloseBtn", top_ + "/DeclineBtn", top_ + "/NoThanksBtn"})) {
            // No tap is under way at this point, so a refusal from PressFirst means that none of
            // the three buttons could be pressed.
            PressBack();
        }
    }
}

ScreenPilot& StartScreenPilot(engine::World& world, ScreenPilotOptions options) {
    auto& pilot = world.CreateObject("ScreenPilot").AddComponent<ScreenPilot>();
    // The options arrive only after AddComponent has returned, so code that runs inside it cannot
    // rely on them.
    pilot.options = std::move(options);
    AddDefaultScreenHandlers(pilot);
    AddRewardAndShopHandlers(pilot);
    return pilot;
}

}  // namespace Zorvan::Content
