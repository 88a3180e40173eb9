/*
 * Drives one persistent overlay through static calls, which do nothing until OnCreate has
 * registered an instance. The splash passes through three steps: ShowSplashScreen stamps the time
 * and raises a flag, HideSplashScreen starts a routine that waits and then fades, and
 * OnSplashFaded switches the object off and lowers the flag. Hide returns early while the flag is
 * up, so other callers cannot cut the splash short.
 */
#include "ui/loading_screen.h"

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan::UI {

void LoadingScreen::OnCreate() {
    if (singleton && singleton.get() != this) {
        // The duplicate returns before touching the singleton, so the first screen and its splash
        // state stay in charge.
        world().Destroy(object());
        return;
    }
    singleton = this;
    object().DontDestroyOnLoad();
    // Hide works through the singleton, so the assignment above has to come first.
    Hide();
}

void LoadingScreen::Show(const std::string& text) {
    LoadingScreen* screen = singleton.get();
    if (screen == nullptr) {
        return;
    }
    screen->object().SetActive(true);
    if (engine::Text* label = screen->m_loadingText.get()) {
        label->SetText(text);
    }
}

void LoadingScreen::Hide() {
    LoadingScreen* screen = singleton.get();
    if (screen == nullptr || screen->m_splashScreenActivated) {
        return;
    }
    screen->object().SetActive(false);
}

void LoadingScreen::ShowSplashScreen() {
    LoadingScreen* screen = singleton.get();
    if (screen == nullptr) {
        return;
    }
    // A fade left running from an earlier splash would pull the alpha back down, and its
    // completion would switch the screen off.
    screen->m_frontFade.Kill();
    screen->m_backFade.Kill();
    if (engine::UiImage* front = screen->m_viewPortFront.get()) {
        front->SetSprite(screen->m_splashScreen);
        front->SetAlpha(1.f);
    }
    if (engine::UiImage* back = screen->m_viewPortBack.get()) {
        back->SetAlpha(1.f);
    }
    screen->m_splashScreenApparitionTime = screen->time().time;
    if (engine::UiImage* front = screen->m_viewPortFront.get()) {
        front->object().SetActive(true);
    }
    if (engine::UiImage* back = screen->m_viewPortBack.get()) {
        back->object().SetActive(true);
    }
    screen->object().SetActive(true);
    screen->m_splashScreenActivated = true;
}

void LoadingScreen::HideSplashScreen() {
    LoadingScreen* screen = singleton.get();
    if (screen == nullptr || !screen->isActiveAndEnabled()) {
        return;
    }
    screen->StartRoutine(screen->HideSplashScreenCR());
}

engine::Routine LoadingScreen::HideSplashScreenCR() {
    const double duration = ApplicationManager::config().application.splashScreenDuration;
    // The wait counts from when the splash appeared: shown at 2 s with a duration of 3 s, it fades
    // at 5 s if asked at 4 s, and at once if asked at 6 s.
    while (time().time < m_splashScreenApparitionTime + duration) {
        co_await engine::NextFrame();
    }
    if (engine::UiImage* front = m_viewPortFront.get()) {
        m_frontFade = engine::FadeTo(*front, 0.f, 0.2f, engine::Ease::OutQuad);
    }
    if (engine::UiImage* back = m_viewPortBack.get()) {
        // Only the back image's fade reports completion; the front's has the same length.
        m_backFade = engine::FadeTo(*back, 0.f, 0.2f, engine::Ease::OutQuad)
                         .OnComplete([self = engine::Ref<LoadingScreen>(this)] {
                             if (self) {
                                 self->OnSplashFaded();
                             }
                         });
    } else {
        // With no back image there is no completion callback, so the teardown is called directly.
        OnSplashFaded();
    }
}

void LoadingScreen::OnSplashFaded() {
    if (engine::UiImage* front = m_viewPortFront.get()) {
        front->object().SetActive(false);
    }
    if (engine::UiImage* back = m_viewPortBack.get()) {
        back->object().SetActive(false);
    }
    if (engine::Object* loader = m_loader.get()) {
        loader->SetActive(true);
    }
    object().SetActive(false);
    m_splashScreenActivated = false;
}

}  // namespace Zorvan::UI
