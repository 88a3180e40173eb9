// The shop's layout and its 3D preview rig (on the "Shop" layer, far from the levels,
// drawn by its own camera into the panel's image). Buttons: "HomeBtn", the tabs
// "Shop_Tab0Btn".. and "Shop_TabVIPBtn", the items "Shop_TYPE1<n>Btn" (with "_RV" and
// "_VIP" for the rows), "LeftArrowBtn", "RightArrowBtn", the random unlock
// "Shop_UnlockRndBtn_<type>" and "FreeMoneyRVBtn".
#pragma once

#include "engine/canvas/rect_transform.h"
#include "screens/menu/shop_panel.h"

namespace Zorvan::Content::Screens {

Zorvan::Scene::MainScene::UI::ShopPanel& BuildShopScreen(engine::RectTransform& panels);

}  // namespace Zorvan::Content::Screens
