// The chest room and the bonus cards as the game lays them out, on a 1080x1920 canvas
// with a UI manager and a minimal item popup, on the manual clock. The way home is a
// route that counts its uses.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "content/screens/bonus_cards_screen.h"
#include "content/screens/chest_room_screen.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/ui_builders.h"
#include "engine/input/input.h"
#include "screens/results/item_unlock_popup.h"
#include "tests/app/app_fixture.h"
#include "ui/kit/screen_kit.h"
#include "ui/ui_manager.h"

namespace Zorvan::test {

using Scene::MainScene::UI::BonusCardsPanel;
using Scene::MainScene::UI::ChestRoomPanel;
using Scene::MainScene::UI::ItemUnlockPopup;

struct RoomsUIManager : UI::AUIManager {};

struct RewardRoomsFixture : AppFixture {
    RoomsUIManager* ui = nullptr;
    ChestRoomPanel* room = nullptr;
    BonusCardsPanel* cards = nullptr;
    ItemUnlockPopup* popup = nullptr;
    int homeTrips = 0;

    // Ads on or off, eight chest amounts 10..80, and the bonus arrays.
    void Start(bool ads) {
        config->application.enableAds = ads;
        config->ui.chestSmallCoinsGainArray = {10, 20, 30, 40, 50, 60, 70, 80};
        config->ui.bonusCardGemSmallRewardAvailableArray = {5};
        config->ui.bonusCardGemBigRewardAvailableArray = {500};
        Launch();
        Frames(3);
        world->Get<engine::Input>().SetScreenSize({1080, 1920});
        engine::Template t{
            "UI", [this](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                root.AddComponent<engine::Canvas>();
                root.AddComponent<engine::CanvasScaler>();
                ui = &root.AddComponent<RoomsUIManager>();
                room = &Content::Screens::BuildChestRoomScreen(rt);
                cards = &Content::Screens::BuildBonusCardsScreen(rt);
                auto parts =
                    UI::Kit::MakePopup<ItemUnlockPopup>(rt, "ItemUnlockPopup", {800.f, 800.f}, "NEW ITEM");
                popup = &parts.popup;
                popup->m_icon = &UI::Kit::MakeDecor(parts.card, "Icon", "white", engine::Color::White());
                popup->m_simpleClaimBtn = &UI::Kit::MakePushButton(parts.card, "SimpleClaimBtn",
                                                                   {.kind = engine::ButtonKind::Primary,
                                                                    .label = "CLAIM",
                                                                    .icon = "",
                                                                    .size = {480.f, 150.f}});
                popup->m_simpleClaimBtn->rectTransform().Place({0.5f, 0.f}, {0.f, 40.f}, {480.f, 150.f});
                ui->m_panels = {room, cards};
                ui->m_popups = {popup};
                const auto home = [this](UI::AUIManager&, std::function<void()>) { ++homeTrips; };
                room->m_routes.openHomeWithFade = home;
                cards->m_routes.openHomeWithFade = home;
            }};
        world->Instantiate(t);
        Frames(2);
    }

    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)) + 1); }
    // Taps a button by its object name through the pointer path; false when none is active.
    bool Press(std::string_view name) {
        if (!engine::PressButtonByName(*world, name)) {
            return false;
        }
        Frames(3);
        return true;
    }
    // Unlocks every coin item, so no random item is left to win.
    void UnlockEverything() {
        for (const auto& info : assets->unlockableContentInfoArray) {
            for (std::size_t i = 0; i < info->unlockableContentArray.size(); ++i) {
                datas->UnlockContent(info->unlockableContentType, static_cast<std::int32_t>(i));
            }
        }
    }
};

}  // namespace Zorvan::test
