// GamePanel: the heads-up display of a level. It shows the level title, the keys held,
// the coin counter, the level progress gauge, the fever gauge and the versus display,
// the home button, and a tutorial hand circling the steering wheel while the player
// leaves it alone. Every frame in play it runs the steering step: the finger circling
// on the steering area turns the dashboard's wheel and steers the car, the finger on the
// lever area sets its speed. At the end of a level it stores the keys won (capped at 3)
// and leads to the end-of-level screens.
//
// m_playerAtWheel: true in play. A driver that writes the car's controls itself (the
// autopilot) sets it false, and then the panel neither steers nor leads the level's end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/canvas/text.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/input/slide_area_host.h"
#include "game/input/steering_step.h"
#include "screens/hud/hud_parts.h"
#include "ui/currency/currency_counter.h"
#include "ui/move_and_fade_rect_transform.h"
#include "ui/push_button.h"
#include "ui/ui_panel.h"

namespace Zorvan {
class CircularFeverGauge;
class VsPlayerInfo;
class VsPlayerGauge;
}  // namespace Zorvan

namespace Zorvan::Scene::MainScene::UI {

class GamePanel : public Zorvan::UI::AUIPanel {
  public:
    static constexpr std::int32_t kMaxKeys = 3;

    engine::Ref<MoveAndFadeRectTransform> m_tutorialFade;
    engine::Ref<InputControllers::SlideAreaHost> m_slideArea;
    bool m_showTutorialOnShowPanel = false;
    float m_showTutorialDelay = 1.f;
    float m_timeWithoutInputToTutorial = 3.f;
    engine::Ref<MoveAndFadeRectTransform> m_finisherTutorialFade;
    bool m_showFinisherTutorialOnFinisher = true;
    float m_showFinisherTutorialDelay = 1.f;
    float m_timeWithoutInputToTutorialFinisher = -1.f;
    engine::Ref<engine::Text> m_levelText;
    engine::Ref<LevelGaugeProgression> m_levelGaugeProgression;
    engine::Ref<VsPlayerInfo> m_vsPlayerInfo;
    engine::Ref<VsPlayerGauge> m_vsPlayerGaugeInfo;
    engine::Ref<MoveAndFadeRectTransform> m_keyContainerMoveAndFade;
    std::vector<engine::Ref<HUDKey>> m_hudKeys;
    bool m_keyRemainsOnGet = true;
    float m_hideKeyInHudDelay = 2.5f;
    engine::Ref<MoveAndFadeRectTransform> m_feverGaugeMoveAndFade;
    engine::Ref<CircularFeverGauge> m_circularFeverGauge;
    engine::Ref<CurrencyCounter> m_currencyCounter;
    engine::Ref<Zorvan::UI::PushButton> m_homeBtn;
    // Put on the steering wheel's screen position when the level shows (the tutorial hand's centre).
    engine::Ref<engine::RectTransform> m_tutorialAnchor;
    bool m_playerAtWheel = true;

    // The steering step's state (touchPos, m_wheelPos, m_previousWheelToTouchPos, m_targetWheelRotZ).
    InputControllers::SteeringStep& steering() { return m_steering; }
    float tutorialTimer() const { return m_tutorialTimer; }
    std::uint64_t currentCurrencyGained() const { return m_currentCurrencyGained; }
    const std::array<std::int32_t, 2>& scores() const { return m_scores; }

    // What each widget of the HUD shows now, read from the widget itself.
    std::uint64_t shownCoins() const;
    float shownProgress() const;  // the progress gauge's fill, 0 to 1
    std::string shownProgressFrom() const;
    std::string shownProgressTo() const;
    std::int32_t shownPlayerScore() const;
    std::int32_t shownRivalScore() const;
    float shownFeverFill() const;

    // The opponent's share of the level's coins, drawn for each level in [min, max].
    float m_rivalShareMin = 0.45f;
    float m_rivalShareMax = 0.9f;

    void Init();
    void Revive();

    void OnLevelEnd(bool win);
    void OnKeyCollected();
    void OnCoinCollected();
    void OnClickHomeBtn();
    void OnInputDoneResetTutorialTimer();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnFrame() override;
    bool OnBackAction() override;
    void ResetToHiddenValue() override;
    engine::Routine ShowPanelCR(float delay, bool instant) override;
    void OnShowFinished() override;
    engine::Routine HidePanelCR(float delay, bool instant) override;

  private:
    // A won level opens the win panel, a lost one the lose popup.
    void OpenLevelEndScreen(bool win);
    void OnCurrencyUpdate(std::uint64_t valueInc);
    void OnScoreChanged(bool isPlayer, std::int32_t scoreInc);
    void UpdateFeverGauge();
    void OnReachFinisher();
    void ComputeWheelPosition();
    // The progress gauge and the opponent's score follow the car along the course.
    void FollowTheCourse();
    void HideTutorials();
    void OnReviveRestartTutorial();
    void StartTheRace();
    bool Active(const engine::Component* part) const;
    engine::Routine TutorialCR(bool finisher);
    engine::Routine KeyCollectedCR();

    InputControllers::SteeringStep m_steering;
    std::uint64_t m_currentCurrencyGained = 0;
    std::array<std::int32_t, 2> m_scores{0, 0};
    engine::RoutineHandle m_showTutorialCoroutine;
    engine::RoutineHandle m_showFinisherTutorialCoroutine;
    float m_tutorialTimer = 0.f;
    float m_tutorialFinisherTimer = 0.f;
    std::int32_t m_levelCoins = 0;  // coins lying on the course when the level showed
    float m_rivalShare = 0.f;
    bool m_tutorialInputSubscribed = false;
    engine::Subscription m_levelEnd;
    engine::Subscription m_keyCollected;
    engine::Subscription m_coinCollected;
    engine::Subscription m_revived;
    engine::Subscription m_homeClicked;
    engine::Subscription m_slidePressed;
};

}  // namespace Zorvan::Scene::MainScene::UI
