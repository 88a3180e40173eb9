/*
 * Runs the alert's fade-in and its animated close. OnStart records the panel's resting height and
 * the distance it must sink, which OnCloseClick and later showings rely on. The two tweens are
 * killed before new ones start, so an old animation never competes with the next.
 */
#include "screens/app/network_alert_popup.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {
constexpr float kCloseDelay = 0.7f;
constexpr float kCloseSeconds = 0.5f;
}  // namespace

void NetworkAlertPopup::OnStart() {
    m_closeClicked = m_closeAnimButton->onClick.Subscribe([this] { OnCloseClick(); });
    // A rect 1920 high gives a target of -1920 for the panel's local y.
    m_panelContainerScreenYDelta = -engine::RequireRectTransform(object()).rect().height;
    if (engine::RectTransform* panel = m_panel.get()) {
        m_panelStartY = panel->transform().localPosition().y;
    }
    // Set only after m_panelStartY is recorded; until then OnEnable leaves the panel and the fade
    // to OnStart.
    m_started = true;
    FadeIn();
}

void NetworkAlertPopup::OnEnable() {
    AClosablePopup::OnEnable();
    // A second showing puts back what the last close moved away.
    if (m_started) {
        KillTweens();
        if (engine::RectTransform* panel = m_panel.get()) {
            engine::Vec3 p = panel->transform().localPosition();
            p.y = m_panelStartY;
            panel->transform().SetLocalPosition(p);
        }
        FadeIn();
    }
}

void NetworkAlertPopup::OnDestroy() {
    // The close tween's completion captures this, so it must not outlive the popup.
    KillTweens();
    m_closeClicked.Reset();
    AClosablePopup::OnDestroy();
}

void NetworkAlertPopup::FadeIn() {
    if (engine::UiImage* background = m_background.get()) {
        m_backgroundTween = engine::FadeTo(*background, kBackgroundAlpha, 0.5f, engine::Ease::OutQuint);
    }
}

void NetworkAlertPopup::KillTweens() {
    m_panelTween.Kill();
    m_backgroundTween.Kill();
}

void NetworkAlertPopup::OnCloseClick() {
    // Stops a fade-in still running, and on a repeated click the earlier close, which then starts
    // over with its full delay.
    KillTweens();
    if (engine::RectTransform* panel = m_panel.get()) {
        // The popup closes when the move completes, 0.7 + 0.5 = 1.2 seconds after the click.
        m_panelTween = engine::LocalMoveYTo(panel->transform(), m_panelContainerScreenYDelta, kCloseSeconds,
                                            engine::Ease::InBack)
                           .SetDelay(kCloseDelay)
                           .OnComplete([this] { Close(0.f, false); });
    } else {
        // With no panel there is no move to wait for, so the delay goes to Close itself.
        Close(kCloseDelay, false);
    }
    if (engine::UiImage* background = m_background.get()) {
        m_backgroundTween =
            engine::FadeTo(*background, 0.f, kCloseSeconds, engine::Ease::InQuint).SetDelay(kCloseDelay);
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
