/*
 * Drives one shared full-screen image from static calls. OnCreate claims the singleton and OnStart
 * finds the image; until both have run, Show and Hide do nothing. Both calls share m_fade, so one
 * fade runs at a time, and m_showing records its direction.
 */
#include "ui/black_screen.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan::UI {

void BlackScreen::OnCreate() {
    if (singleton && singleton.get() != this) {
        world().Destroy(object());
        return;
    }
    singleton = this;
}

void BlackScreen::OnStart() {
    m_image = object().GetComponentInChildren<engine::UiImage>(true);
    if (engine::UiImage* image = m_image.get()) {
        image->SetColor(engine::Color(0.f, 0.f, 0.f, 0.f));
        image->object().SetActive(false);
    }
}

void BlackScreen::Show(float fadeTime) {
    BlackScreen* screen = singleton.get();
    if (screen == nullptr || !screen->m_image) {
        return;
    }
    engine::UiImage& image = *screen->m_image;
    // A finished Hide leaves the image's object inactive, so it is switched on before fading.
    image.object().SetActive(true);
    // A fade to black still running hands its action on to this one.
    screen->m_fade.Kill();
    screen->m_showing = true;
    screen->m_fade = engine::FadeTo(image, 1.f, fadeTime).OnComplete([] {
        if (BlackScreen* s = singleton.get()) {
            // Reset before the action runs, so a Hide called from inside the action doesn't take
            // the fade for an interrupted one and clear the action.
            s->m_showing = false;
        }
        onShowComplete.InvokeAndClear();
    });
}

void BlackScreen::Hide(float fadeTime) {
    BlackScreen* screen = singleton.get();
    if (screen == nullptr || !screen->m_image) {
        return;
    }
    engine::Ref<engine::UiImage> image = screen->m_image;
    if (screen->m_showing && screen->m_fade.IsActive()) {
        // The fade to black is abandoned: its action must not run on a later, unrelated one.
        onShowComplete.Clear();
    }
    screen->m_showing = false;
    screen->m_fade.Kill();
    screen->m_fade = engine::FadeTo(*image, 0.f, fadeTime).OnComplete([image] {
        // The image may be gone by the time the fade ends, hence the captured Ref and this test.
        if (image) {
            image->object().SetActive(false);
        }
    });
}

}  // namespace Zorvan::UI
