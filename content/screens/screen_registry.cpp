// The main scene's screens. Add a screen with one line: its builder, in the layer order
// it should draw (later entries are drawn over earlier ones of the same layer).
#include "content/screens/screen_host.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

const std::vector<ScreenBuilder>& RegisteredScreens() {
    static const std::vector<ScreenBuilder> screens = {
        BuildMainPanel,
        BuildGamePanel,
        BuildWinPanel,
        BuildMoneyBar,
        BuildLeaveGamePopup,
        BuildLosePopup,
        BuildItemUnlockPopup,
        BuildServicePopups,
    };
    return screens;
}

}  // namespace Zorvan::Content
