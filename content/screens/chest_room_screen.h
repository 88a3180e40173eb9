// The chest room's layout: the best-reward banner on top, nine chests three by three on
// their banner, the intro keys over them, the keys left below, and the two buttons
// ("RewardedKeysButton", "NoThanksBtn"); chests are "Chest0" to "Chest8".
#pragma once

#include "engine/canvas/rect_transform.h"
#include "screens/results/chest_room_panel.h"

namespace Zorvan::Content::Screens {

Zorvan::Scene::MainScene::UI::ChestRoomPanel& BuildChestRoomScreen(engine::RectTransform& panels);

}  // namespace Zorvan::Content::Screens
