// LoadingScreen: the overlay that survives scene loads and shows a loading text with a
// busy indicator, or the splash image that stays up for a minimum time and fades out.
//
//   LoadingScreen::ShowSplashScreen();     // at start-up
//   LoadingScreen::HideSplashScreen();     // when ready: waits out splashScreenDuration, fades
//   LoadingScreen::Show("Loading");
//   LoadingScreen::Hide();                 // ignored while the splash is up
//
// The first loading screen created is the one the static operations drive; a later one
// (in a scene loaded again) removes itself. Deactivating the screen during the splash's
// wait cancels the fade. Showing the splash again makes both images opaque again. Fields
// the template sets: m_loader, m_loadingText, m_splashScreen, m_viewPortFront,
// m_viewPortBack.
#pragma once

#include <string>

#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Zorvan::UI {

class LoadingScreen : public engine::Component {
  public:
    engine::Ref<engine::Object> m_loader;
    engine::Ref<engine::Text> m_loadingText;
    engine::Sprite m_splashScreen;
    engine::Ref<engine::UiImage> m_viewPortFront;
    engine::Ref<engine::UiImage> m_viewPortBack;

    static void Show(const std::string& text = "");
    static void Hide();
    static void ShowSplashScreen();
    static void HideSplashScreen();

    static LoadingScreen* instance() { return singleton.get(); }
    bool splashScreenActivated() const { return m_splashScreenActivated; }

    void OnCreate() override;

  private:
    engine::Routine HideSplashScreenCR();
    void OnSplashFaded();

    static inline engine::Ref<LoadingScreen> singleton;

    double m_splashScreenApparitionTime = 0.0;
    bool m_splashScreenActivated = false;
    engine::Tween m_frontFade;
    engine::Tween m_backFade;
};

}  // namespace Zorvan::UI
