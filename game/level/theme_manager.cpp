/*
 * Copies the current theme's skybox and fog into the SceneTheme service on each onLevelLoaded
 * event.
 */
#include "game/level/theme_manager.h"

#include "app/app_state.h"
#include "game/game_manager.h"
#include "game/level/scene_theme.h"

namespace Zorvan {

void ThemeManager::OnCreate() {
    GameManager::onLevelLoaded.Add(this, &ThemeManager::SetupTheme);
}

void ThemeManager::OnDestroy() {
    GameManager::onLevelLoaded.Remove(this, &ThemeManager::SetupTheme);
}

void ThemeManager::SetupTheme() {
    const ThemeProfile& theme = AppStateOf(world()).assets().theme();
    SceneTheme& scene = world().Get<SceneTheme>();
    scene.skybox = theme.skybox;
    scene.fog = theme.enableFog;
    if (theme.enableFog) {
        scene.fogColor = theme.fogColor;
    }
    // Raised after the fields are written and before the event, so listeners of onSetupTheme find
    // the new values and revision in place.
    ++scene.revision;
    onSetupTheme.Invoke(theme);
}

}  // namespace Zorvan
