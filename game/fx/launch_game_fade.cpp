/*
 * Makes the image opaque on creation and lets the level-loaded event start the tween that clears
 * it, after which the object is switched off.
 */
#include "game/fx/launch_game_fade.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/game_manager.h"

namespace Zorvan {

void LaunchGameFade::OnCreate() {
    if (engine::Graphic* img = m_img.get()) {
        img->SetAlpha(1.f);
    }
    m_levelLoaded = GameManager::onLevelLoaded.Subscribe([this] { OnLevelLoaded(); });
}

void LaunchGameFade::OnDestroy() {
    m_levelLoaded.Reset();
    m_fade.Kill();
}

void LaunchGameFade::OnLevelLoaded() {
    engine::Graphic* img = m_img.get();
    if (img == nullptr) {
        return;
    }
    // A level loaded again during a fade replaces the running tween, so two never write the alpha
    // together.
    m_fade.Kill();
    m_fade = engine::FadeTo(*img, 0.f, m_duration, engine::Ease::Linear).SetDelay(m_delay).OnComplete([this] {
        object().SetActive(false);
    });
}

}  // namespace Zorvan
