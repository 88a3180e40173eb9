// The theme manager of the main scene: applies the current theme (skybox and fog) each
// time a level has been loaded, then raises onSetupTheme for the game camera.
//
// The theme depends on the saved count of levels done (GameAssets::theme()), so it
// changes when a level loaded after a win or a skip crosses into a new theme.
#pragma once

#include "app/config/game_assets.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Zorvan {

class ThemeManager : public engine::Component {
  public:
    static inline engine::Event<const ThemeProfile&> onSetupTheme;

    void OnCreate() override;
    void OnDestroy() override;
    void SetupTheme();
};

}  // namespace Zorvan
