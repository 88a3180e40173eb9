// The bonus cards' layout: the banner with its title, three cards ("Card0Btn" to
// "Card2Btn", each with its extra-card button "AnotherCard0Btn" to "AnotherCard2Btn"),
// the zoom modal and spot, the get and auto-equip buttons ("GetBtn", "AutoEquipBtn") and
// the continue button ("ContinueBtn").
#pragma once

#include "engine/canvas/rect_transform.h"
#include "screens/results/bonus_cards_panel.h"

namespace Zorvan::Content::Screens {

Zorvan::Scene::MainScene::UI::BonusCardsPanel& BuildBonusCardsScreen(engine::RectTransform& panels);

}  // namespace Zorvan::Content::Screens
