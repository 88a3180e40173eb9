/*
 * Runs a level's display from show to end screen. OnCreate subscribes to the level's events,
 * ShowPanelCR clears the counters and measures the race, and OnFrame then moves the progress
 * gauge, the opponent's score and the steering while the game is in play. Coin and key events feed
 * the widgets through small update methods that keep the running totals here. The two tutorial
 * hints share one routine, TutorialCR, whose timers and handles are also changed by the input,
 * revive, hide and level-end handlers, so a handle must be empty whenever no routine is waiting.
 */
#include "screens/hud/game_panel.h"

#include <algorithm>

#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera_component.h"
#include "game/game_manager.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/vehicle/player_controller.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/hud/circular_fever_gauge.h"
#include "screens/hud/dashboard_touch_areas.h"
#include "screens/hud/versus.h"
#include "screens/results/lose_popup.h"
#include "screens/results/win_panel.h"
#include "ui/currency/money_top_canvas.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {

// Without a game manager the state reads as InMenu, so the branches for play and finisher stay
// off.
GameManager::GameState State() {
    const GameManager* game = GameManager::Instance();
    return game != nullptr ? game->gameState() : GameManager::GameState::InMenu;
}

}  // namespace

// Tests the part's own active flag as well as null, so a layout can switch a widget off and the
// panel skips it.
bool GamePanel::Active(const engine::Component* part) const {
    return part != nullptr && part->object().activeSelf();
}

void GamePanel::OnCreate() {
    AUIPanel::OnCreate();
    m_scores = {0, 0};
    ResetToHiddenValue();
    if (Zorvan::UI::PushButton* home = m_homeBtn.get()) {
        m_homeClicked = home->onClick.Subscribe([this] { OnClickHomeBtn(); });
    }
    // The handlers capture this, so each subscription is kept in a member and OnDestroy resets it;
    // otherwise an event could call into a destroyed panel.
    m_levelEnd = GameManager::onLevelEnd.Subscribe([this](bool win) { OnLevelEnd(win); });
    m_keyCollected = CollectibleKey::onKeyCollected.Subscribe([this] { OnKeyCollected(); });
    m_coinCollected =
        CollectibleSoftCurrency::onSoftCurrencyCollected.Subscribe([this] { OnCoinCollected(); });
    m_revived = GameManager::onRevive.Subscribe([this] { OnReviveRestartTutorial(); });
    // A time of -1 turns the idle hint off. The slide area is listened to only if at least one
    // hint has an idle time and an active object.
    const bool tutorial = m_timeWithoutInputToTutorial != -1.f && Active(m_tutorialFade.get());
    const bool finisher =
        m_timeWithoutInputToTutorialFinisher != -1.f && Active(m_finisherTutorialFade.get());
    if (InputControllers::SlideAreaHost* slide = m_slideArea.get();
        slide != nullptr && (tutorial || finisher)) {
        m_slidePressed =
            slide->area().onPointerDownAction.Subscribe([this] { OnInputDoneResetTutorialTimer(); });
    }
}

void GamePanel::OnDestroy() {
    m_levelEnd.Reset();
    m_keyCollected.Reset();
    m_coinCollected.Reset();
    m_revived.Reset();
    m_homeClicked.Reset();
    m_slidePressed.Reset();
    AUIPanel::OnDestroy();
}

// Gives clicks back after OnClickHomeBtn took them away, and empties the fever gauge so that no
// fever carries over from the last time the panel was used.
void GamePanel::OnEnable() {
    SetCanClick(true);
    if (CircularFeverGauge* fever = m_circularFeverGauge.get()) {
        fever->ResetAll();
    }
}

// Hides everything instantly, with no fade. Containers that are switched off are left untouched.
void GamePanel::ResetToHiddenValue() {
    SetContainerVisible(false, true);
    for (const auto* part :
         {&m_tutorialFade, &m_finisherTutorialFade, &m_keyContainerMoveAndFade, &m_feverGaugeMoveAndFade}) {
        if (MoveAndFadeRectTransform* container = part->get(); Active(container)) {
            container->SetVisible(false, true);
        }
    }
}

void GamePanel::Init() {
    ComputeWheelPosition();
}

void GamePanel::Revive() {
    if (GameManager* game = GameManager::Instance()) {
        game->Revive();
    }
}

// Projects the wheel and the lever to screen pixels, then hands the result to the steering step,
// the touch areas and the tutorial anchor. Without a level, a wheel or a main camera it returns
// early and the last measured positions stay in use.
void GamePanel::ComputeWheelPosition() {
    const GameManager* game = GameManager::Instance();
    const Level* level = game != nullptr ? game->level() : nullptr;
    const engine::CameraComponent* camera = engine::CameraComponent::main(world());
    if (level == nullptr || !level->wheelTransform || camera == nullptr) {
        return;
    }
    const engine::Vec3 screen = camera->WorldToScreenPoint(level->wheelTransform->transform().position());
    m_steering.SetWheelScreenPosition(engine::Vec2(screen.x, screen.y));
    if (level->leverTransform) {
        const engine::Vec3 lever = camera->WorldToScreenPoint(level->leverTransform->transform().position());
        m_steering.SetLeverScreenPosition(engine::Vec2(lever.x, lever.y));
        InputControllers::InputManager* input = InputControllers::InputManager::singleton();
        // Both areas are needed, since the split moves the edge they share. The fit changes
        // nothing when the split is already in place, so calling it each frame is cheap.
        if (input != nullptr && input->m_slideArea && input->m_leverArea) {
            FitTouchAreasToDashboard(screen.x, lever.x,
                                     static_cast<float>(world().Get<engine::Input>().screenSize().x),
                                     engine::RequireRectTransform(input->m_slideArea->object()),
                                     engine::RequireRectTransform(input->m_leverArea->object()));
        }
    }
    engine::RectTransform* anchor = m_tutorialAnchor.get();
    const engine::RectTransform* parent = anchor != nullptr ? anchor->parentRect() : nullptr;
    engine::Vec2 local{0.f};
    if (parent != nullptr && parent->ScreenPointToLocalPoint(engine::Vec2(screen.x, screen.y), local)) {
        // With both anchors on the parent's lower corner, the position must be counted from that
        // corner, so the rectangle's minimum is subtracted. For a minimum x of -500 and a local x
        // of 100, the anchor lands at 600.
        const engine::Rect area = parent->rect();
        anchor->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        anchor->SetAnchoredPosition(local - area.min());
    }
}

// Fills in all values before the container appears, so the previous level's numbers don't show
// during the fade. The hints are started afterwards, and OnShowFinished comes last, once the show
// time has passed.
engine::Routine GamePanel::ShowPanelCR(float delay, bool instant) {
    UIManager()->HideTopCanvas<MoneyTopCanvas>();
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    const GameDatas& datas = ApplicationManager::datas();
    const GameManager* game = GameManager::Instance();
    // Without a game manager the number comes from the save: 4 levels done gives level 5.
    const std::int64_t level =
        game != nullptr ? game->levelNumber() : std::int64_t{datas.totalLevelDoneCount()} + 1;
    if (engine::Text* title = m_levelText.get()) {
        title->SetText("LEVEL " + std::to_string(level));
    }
    if (Active(m_keyContainerMoveAndFade.get())) {
        // Icon i stands for key i + 1. With 2 keys saved, icons 0 and 1 show and icon 2 is hidden.
        for (std::size_t i = 0; i < m_hudKeys.size(); ++i) {
            if (HUDKey* key = m_hudKeys[i].get()) {
                key->SetVisible(datas.keyCount() >= static_cast<std::int32_t>(i) + 1, true);
            }
        }
    }
    if (MoveAndFadeRectTransform* fever = m_feverGaugeMoveAndFade.get(); Active(fever)) {
        fever->SetVisible(true, instant);
    }
    m_scores = {0, 0};
    m_currentCurrencyGained = 0;
    if (CurrencyCounter* coins = m_currencyCounter.get()) {
        coins->SetCurrencyInstant(0, "", true, "0");
    }
    if (LevelGaugeProgression* gauge = m_levelGaugeProgression.get(); Active(gauge)) {
        gauge->UpdateGauge(0.f);
        gauge->SetTexts(std::to_string(level), std::to_string(level + 1));
    }
    // Must run before play starts, because FollowTheCourse works out the opponent's score from the
    // coin count and share set here.
    StartTheRace();
    SetContainerVisible(true, instant);
    if (Active(m_tutorialFade.get())) {
        // The hint's first delay is m_showTutorialDelay if it is to open with the panel, otherwise
        // the idle time. With neither set, no routine starts.
        if (m_showTutorialOnShowPanel) {
            m_tutorialTimer = m_showTutorialDelay;
            m_showTutorialCoroutine = StartRoutine(TutorialCR(false));
        } else if (m_timeWithoutInputToTutorial != -1.f) {
            m_tutorialTimer = m_timeWithoutInputToTutorial;
            m_showTutorialCoroutine = StartRoutine(TutorialCR(false));
        }
    }
    if (VsPlayerInfo* plates = m_vsPlayerInfo.get(); Active(plates)) {
        plates->Init(datas.playerName());
    }
    if (VsPlayerGauge* bar = m_vsPlayerGaugeInfo.get(); Active(bar)) {
        bar->Init(datas.playerName());
    }
    if (!instant) {
        co_await engine::Wait(m_showDurationWFS);
    }
    OnShowFinished();
}

void GamePanel::OnShowFinished() {
    // Measures again now that the panel has finished showing, as the camera or layout may have
    // moved since Init.
    ComputeWheelPosition();
}

engine::Routine GamePanel::HidePanelCR(float delay, bool instant) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    UIManager()->HideTopCanvas<MoneyTopCanvas>();
    SetContainerVisible(false, instant);
    if (MoveAndFadeRectTransform* tutorial = m_tutorialFade.get(); Active(tutorial)) {
        // The waiting routine is stopped before the hint is hidden; left running, it would bring
        // the hint back once its timer ran out.
        if (m_showTutorialCoroutine) {
            StopRoutine(m_showTutorialCoroutine);
            m_showTutorialCoroutine = {};
        }
        if (tutorial->IsVisible()) {
            tutorial->SetVisible(false, instant);
        }
    }
    if (MoveAndFadeRectTransform* tutorial = m_finisherTutorialFade.get(); Active(tutorial)) {
        if (m_showFinisherTutorialCoroutine) {
            StopRoutine(m_showFinisherTutorialCoroutine);
            m_showFinisherTutorialCoroutine = {};
        }
        if (tutorial->IsVisible()) {
            tutorial->SetVisible(false, instant);
        }
    }
    if (MoveAndFadeRectTransform* keys = m_keyContainerMoveAndFade.get(); Active(keys) && keys->IsVisible()) {
        keys->SetVisible(false, instant);
    }
    if (MoveAndFadeRectTransform* fever = m_feverGaugeMoveAndFade.get(); Active(fever)) {
        fever->SetVisible(false, instant);
    }
    // This wait also applies to an instant hide, so OnHideFinished never comes in the same step as
    // the call.
    co_await engine::Wait(m_hideDurationWFS);
    OnHideFinished();
}

// Counts the coins still to be collected and draws the opponent's share of them once, so its
// target stays fixed for the whole level.
void GamePanel::StartTheRace() {
    m_levelCoins = 0;
    for (const CollectibleSoftCurrency* coin : world().FindObjectsOfType<CollectibleSoftCurrency>()) {
        m_levelCoins += coin->m_collected ? 0 : 1;
    }
    m_rivalShare = world().random().Range(m_rivalShareMin, m_rivalShareMax);
}

void GamePanel::FollowTheCourse() {
    const GameManager* game = GameManager::Instance();
    const Level* level = game != nullptr ? game->level() : nullptr;
    if (level == nullptr || !level->m_courseProgressAt || level->player() == nullptr) {
        return;
    }
    // The progress comes from the car's position through a function supplied by the level; a level
    // without one leaves the gauge and the opponent still.
    const float progress = level->m_courseProgressAt(level->player()->transform().position());
    if (LevelGaugeProgression* gauge = m_levelGaugeProgression.get(); Active(gauge)) {
        gauge->UpdateGauge(progress);
    }
    // The opponent picks up its share of the coins as the player comes along the course.
    const auto rival = static_cast<std::int32_t>(static_cast<float>(m_levelCoins) * m_rivalShare * progress);
    // The cast drops fractions: 20 coins, a share of 0.5 and progress 0.55 give 5.5, so 5. If the
    // opponent has 3, it gains 2. Its score only rises, so driving backwards takes nothing away.
    if (rival > m_scores[1]) {
        OnScoreChanged(false, rival - m_scores[1]);
    }
}

// Progress is followed in play and in the finisher, whoever drives. Steering needs more: the
// player at the wheel, the InGame state and an input manager.
void GamePanel::OnFrame() {
    const GameManager::GameState state = State();
    if (state == GameManager::GameState::InGame || state == GameManager::GameState::InFinisher) {
        FollowTheCourse();
    }
    if (!m_playerAtWheel || state != GameManager::GameState::InGame ||
        InputControllers::InputManager::singleton() == nullptr) {
        return;
    }
    // The wheel is measured where it is on screen now: the driving camera may still be
    // blending in when the level starts, and the screen may have been resized.
    ComputeWheelPosition();
    m_steering.Run(time().frameDeltaTime, world().Get<engine::Input>().screenSize());
}

// Waits until the player has been idle long enough, shows the hint once and ends. It clears its
// own handle on the way out, which tells OnReviveRestartTutorial that nothing is waiting.
engine::Routine GamePanel::TutorialCR(bool finisher) {
    MoveAndFadeRectTransform* hint = (finisher ? m_finisherTutorialFade : m_tutorialFade).get();
    // A reference to the member, not a copy, so OnInputDoneResetTutorialTimer can push the time
    // back while this routine is waiting.
    float& timer = finisher ? m_tutorialFinisherTimer : m_tutorialTimer;
    const float reset = finisher ? m_timeWithoutInputToTutorialFinisher : m_timeWithoutInputToTutorial;
    const GameManager::GameState counting =
        finisher ? GameManager::GameState::InFinisher : GameManager::GameState::InGame;
    // A restart may come while the old hint is still fading out, so the count begins only when it
    // is gone.
    while (hint != nullptr && hint->IsVisible()) {
        co_await engine::NextFrame();
    }
    for (;;) {
        if (timer <= 0.f) {
            if (hint != nullptr) {
                hint->SetVisible(true, false);
            }
            break;
        }
        // Time counts only in the hint's own state, so pauses and menus don't use it up. Touching
        // the wheel restores the full time: with a reset of 3 seconds, a touch after 2 idle
        // seconds puts the timer back from 1 to 3.
        if (State() == counting) {
            timer -= time().frameDeltaTime;
            if (InputControllers::InputManager::singleton() != nullptr &&
                InputControllers::InputManager::isWheelTouched()) {
                timer = reset;
            }
        }
        co_await engine::NextFrame();
    }
    (finisher ? m_showFinisherTutorialCoroutine : m_showTutorialCoroutine) = {};
}

// Both timers are refilled on a press, but a routine is restarted only if its hint was visible. A
// hint still waiting has a live routine that simply reads the new time.
void GamePanel::OnInputDoneResetTutorialTimer() {
    m_tutorialTimer = m_timeWithoutInputToTutorial;
    m_tutorialFinisherTimer = m_timeWithoutInputToTutorialFinisher;
    if (MoveAndFadeRectTransform* tutorial = m_tutorialFade.get(); tutorial && tutorial->IsVisible()) {
        tutorial->SetVisible(false, false);
        // Outside the matching state the hint just goes away, with no new wait.
        if (State() == GameManager::GameState::InGame) {
            if (m_showTutorialCoroutine) {
                StopRoutine(m_showTutorialCoroutine);
            }
            m_showTutorialCoroutine = StartRoutine(TutorialCR(false));
        }
    }
    if (MoveAndFadeRectTransform* tutorial = m_finisherTutorialFade.get();
        tutorial && tutorial->IsVisible()) {
        tutorial->SetVisible(false, false);
        if (State() == GameManager::GameState::InFinisher) {
            if (m_showFinisherTutorialCoroutine) {
                StopRoutine(m_showFinisherTutorialCoroutine);
            }
            m_showFinisherTutorialCoroutine = StartRoutine(TutorialCR(true));
        }
    }
}

// Swaps the driving hint for the finisher's. The old routine is stopped first so that the two
// hints can't appear together.
void GamePanel::OnReachFinisher() {
    if (MoveAndFadeRectTransform* tutorial = m_tutorialFade.get(); Active(tutorial)) {
        if (m_showTutorialCoroutine) {
            StopRoutine(m_showTutorialCoroutine);
            m_showTutorialCoroutine = {};
        }
        if (tutorial->IsVisible()) {
            tutorial->SetVisible(false, false);
        }
    }
    if (!Active(m_finisherTutorialFade.get())) {
        return;
    }
    // The fixed delay wins over the idle time; without it, an idle time of -1 means no finisher
    // hint.
    if (m_showFinisherTutorialOnFinisher) {
        m_tutorialFinisherTimer = m_showFinisherTutorialDelay;
    } else {
        if (m_timeWithoutInputToTutorialFinisher == -1.f) {
            return;
        }
        m_tutorialFinisherTimer = m_timeWithoutInputToTutorialFinisher;
    }
    m_showFinisherTutorialCoroutine = StartRoutine(TutorialCR(true));
}

void GamePanel::OnKeyCollected() {
    if (Active(m_keyContainerMoveAndFade.get())) {
        StartRoutine(KeyCollectedCR());
    }
}

engine::Routine GamePanel::KeyCollectedCR() {
    MoveAndFadeRectTransform* keys = m_keyContainerMoveAndFade.get();
    // A hidden key container gets half a second to come in before the icon pops, so the player
    // sees it happen; a visible one needs only a short beat.
    if (!keys->IsVisible()) {
        keys->SetVisible(true, false);
        co_await engine::Wait(0.5f);
    } else {
        co_await engine::Wait(0.15f);
    }
    const GameManager* game = GameManager::Instance();
    const std::int32_t collected =
        game != nullptr && game->level() != nullptr ? game->level()->keyCollected : 0;
    // Keys won in this level are not in the save yet, so the two counts are added. With 1 saved
    // and 1 just collected the index is 1, the second icon. An index outside the icons is ignored.
    const std::int32_t index = ApplicationManager::datas().keyCount() + collected - 1;
    if (index >= 0 && index < static_cast<std::int32_t>(m_hudKeys.size())) {
        if (HUDKey* key = m_hudKeys[static_cast<std::size_t>(index)].get()) {
            key->SetVisible(true, false);
        }
    }
    if (!m_keyRemainsOnGet) {
        co_await engine::Wait(m_hideKeyInHudDelay);
        keys->SetVisible(false, false);
    }
}

// The level counts the same notification, so the counter always equals the coins paid.
void GamePanel::OnCoinCollected() {
    // The coin counter rises by the configured value, the score by one per coin: at a value of 5,
    // one coin adds 5 to the counter and 1 to the score.
    OnCurrencyUpdate(static_cast<std::uint64_t>(ApplicationManager::config().meta.softGainPerCollectible));
    OnScoreChanged(true, 1);
    UpdateFeverGauge();
}

void GamePanel::HideTutorials() {
    for (auto [hint, routine] : {std::pair{m_tutorialFade.get(), &m_showTutorialCoroutine},
                                 std::pair{m_finisherTutorialFade.get(), &m_showFinisherTutorialCoroutine}}) {
        // Clearing the handle matters as much as stopping the routine, since a revive starts a new
        // hint only when the handle is empty.
        if (*routine) {
            StopRoutine(*routine);
            *routine = {};
        }
        if (Active(hint) && hint->IsVisible()) {
            hint->SetVisible(false, true);
        }
    }
}

// Starts the idle wait again after OnLevelEnd stopped it. If a routine is already waiting, it is
// left alone so that two never share one timer.
void GamePanel::OnReviveRestartTutorial() {
    if (Active(m_tutorialFade.get()) && m_timeWithoutInputToTutorial != -1.f && !m_showTutorialCoroutine) {
        m_tutorialTimer = m_timeWithoutInputToTutorial;
        m_showTutorialCoroutine = StartRoutine(TutorialCR(false));
    }
}

void GamePanel::OnLevelEnd(bool win) {
    // Play has stopped: the hint to steer would only sit over the end screens.
    HideTutorials();
    if (!m_playerAtWheel) {
        return;
    }
    // Keys are saved only on a win, before the end screen opens, so that screen can read the new
    // total. With 2 held and 2 collected, the sum of 4 is cut to 3. A lost level's keys are not
    // added.
    if (win) {
        GameDatas& datas = ApplicationManager::datas();
        const GameManager* game = GameManager::Instance();
        const std::int32_t collected =
            game != nullptr && game->level() != nullptr ? game->level()->keyCollected : 0;
        datas.SetKeyCount(std::min(datas.keyCount() + collected, kMaxKeys));
    }
    OpenLevelEndScreen(win);
}

void GamePanel::OpenLevelEndScreen(bool win) {
    if (win) {
        UIManager()->OpenPanel<WinPanel>().Init();
    } else {
        UIManager()->OpenPopup<LosePopup>(0.f, false).Init(false);
    }
}

void GamePanel::OnClickHomeBtn() {
    auto* ui = dynamic_cast<MainSceneUIManager*>(UIManager());
    if (ui == nullptr) {
        return;  // only the main scene has a home to go to
    }
    // Clicks go off before the fade starts, so a second press can't leave the level twice.
    // OnEnable turns them on again.
    SetCanClick(false);
    if (GameManager* game = GameManager::Instance()) {
        game->LeaveLevel();
    }
    // The callback captures nothing and looks the game manager up when it runs, so it depends on
    // neither this panel nor the manager still being there.
    ui->OpenHomePanelWithFade(
        [] {
            if (GameManager* game = GameManager::Instance()) {
                game->SetTargetLevelAndLoadLevel();
            }
        },
        0.f, false, true);
}

// The back action acts as a press on the home button, under the same conditions as a real one:
// visible, clickable and interactable. It returns false whether or not the press went through.
bool GamePanel::OnBackAction() {
    Zorvan::UI::PushButton* home = m_homeBtn.get();
    if (home != nullptr && home->object().activeInHierarchy() && CanClick() && home->isInteractable()) {
        OnClickHomeBtn();
    }
    return false;
}

void GamePanel::OnCurrencyUpdate(std::uint64_t valueInc) {
    // The total is kept here and passed on whole, so the counter receives the sum and not the
    // step.
    m_currentCurrencyGained += valueInc;
    if (CurrencyCounter* coins = m_currencyCounter.get()) {
        coins->UpdateDisplay(m_currentCurrencyGained, "", -1.f, true, "0");
    }
}

void GamePanel::OnScoreChanged(bool isPlayer, std::int32_t scoreInc) {
    // Slot 0 is the player and slot 1 the opponent, in the widgets too. The score is updated even
    // when both displays are switched off.
    const std::size_t index = isPlayer ? 0 : 1;
    m_scores[index] += scoreInc;
    if (VsPlayerGauge* bar = m_vsPlayerGaugeInfo.get(); Active(bar)) {
        bar->UpdateValues(static_cast<int>(index), m_scores[index], 1.f, 2.f);
    }
    if (VsPlayerInfo* plates = m_vsPlayerInfo.get(); Active(plates)) {
        plates->UpdateValues(static_cast<int>(index), m_scores[index]);
    }
}

void GamePanel::UpdateFeverGauge() {
    if (CircularFeverGauge* fever = m_circularFeverGauge.get()) {
        // The -1 asks for one equal step instead of naming a fill level.
        fever->UpdateGaugeFill(-1.f, false, true);
    }
}

// Reads the widget, not m_currentCurrencyGained, so the two may differ while the display catches
// up. A missing counter reads as 0.
std::uint64_t GamePanel::shownCoins() const {
    const CurrencyCounter* coins = m_currencyCounter.get();
    return coins != nullptr ? static_cast<std::uint64_t>(coins->currentCurrency()) : 0;
}

float GamePanel::shownProgress() const {
    const LevelGaugeProgression* gauge = m_levelGaugeProgression.get();
    return gauge != nullptr && gauge->m_gaugeImg ? gauge->m_gaugeImg->fillAmount() : 0.f;
}

// Index 0 holds the current level's number and index 1 the next one's, as set in ShowPanelCR. A
// missing gauge or label gives an empty text.
std::string GamePanel::shownProgressFrom() const {
    const LevelGaugeProgression* gauge = m_levelGaugeProgression.get();
    return gauge != nullptr && gauge->m_levelTextArray[0] ? gauge->m_levelTextArray[0]->text() : "";
}

std::string GamePanel::shownProgressTo() const {
    const LevelGaugeProgression* gauge = m_levelGaugeProgression.get();
    return gauge != nullptr && gauge->m_levelTextArray[1] ? gauge->m_levelTextArray[1]->text() : "";
}

// Falls back to the panel's own score when there are no plates, so a layout without them still
// reports a correct number.
std::int32_t GamePanel::shownPlayerScore() const {
    const VsPlayerInfo* plates = m_vsPlayerInfo.get();
    return plates != nullptr ? plates->scores()[0] : m_scores[0];
}

std::int32_t GamePanel::shownRivalScore() const {
    const VsPlayerInfo* plates = m_vsPlayerInfo.get();
    return plates != nullptr ? plates->scores()[1] : m_scores[1];
}

float GamePanel::shownFeverFill() const {
    const CircularFeverGauge* fever = m_circularFeverGauge.get();
    return fever != nullptr ? fever->shownFill() : 0.f;
}

}  // namespace Zorvan::Scene::MainScene::UI
