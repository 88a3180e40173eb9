// BlackScreen: a full-screen image that fades to opaque black and back.
//
//   BlackScreen::onShowComplete = [] { SwapThings(); };   // one-shot
//   BlackScreen::Show(0.3f);
//   BlackScreen::Hide(0.3f);
//
// The first black screen created is the one the static operations drive; a later one
// removes itself (it does not survive scene loads). At start it takes the first image
// among its children, makes it transparent black and hides it. A new fade replaces
// one still running; a Hide that interrupts a fade to black drops its onShowComplete.
#pragma once

#include "engine/canvas/ui_image.h"
#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Zorvan::UI {

class BlackScreen : public engine::Component {
  public:
    // Run, then cleared, when a fade to black has finished.
    static inline engine::Action onShowComplete;

    static void Show(float fadeTime);
    static void Hide(float fadeTime);

    static BlackScreen* instance() { return singleton.get(); }
    engine::UiImage* image() const { return m_image.get(); }

    void OnCreate() override;
    void OnStart() override;

  private:
    static inline engine::Ref<BlackScreen> singleton;

    engine::Ref<engine::UiImage> m_image;
    engine::Tween m_fade;
    bool m_showing = false;  // m_fade is a fade to black
};

}  // namespace Zorvan::UI
