// "Leave the game?": the question, and the two answers side by side.
#include "content/screens/screen_host.h"
#include "ui/kit/screen_kit.h"
#include "ui/leave_game_popup.h"

namespace Zorvan::Content {

void BuildLeaveGamePopup(ScreenHost& host) {
    using namespace UI::Kit;
    const engine::UiStyle& style = Style(host.popups());
    auto parts = MakePopup<Scene::MainScene::UI::LeaveGamePopup>(host.popups(), "LeaveGamePopup",
                                                                 {860.f, 640.f}, "Leave the game?");
    MakeIcon(parts.card, "Icon", "flag-checkered", style.palette.secondary)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -200.f}, {150.f, 150.f});
    engine::Text& message = MakeLabel(parts.card, "Message", "Your progress is saved.", style.type.body,
                                      style.palette.textDark, false);
    message.rectTransform().Place({0.5f, 1.f}, {0.f, -340.f}, {760.f, 80.f});
    UI::PushButton& stay = MakePushButton(
        parts.card, "DeclineBtn",
        {.kind = engine::ButtonKind::Primary, .label = "Stay", .icon = {}, .size = {340.f, 140.f}});
    stay.rectTransform().Place({0.5f, 0.f}, {-190.f, 70.f}, {340.f, 140.f}, {0.5f, 0.f});
    UI::PushButton& leave = MakePushButton(
        parts.card, "AcceptBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "Leave", .icon = {}, .size = {340.f, 140.f}});
    leave.rectTransform().Place({0.5f, 0.f}, {190.f, 70.f}, {340.f, 140.f}, {0.5f, 0.f});
    parts.popup.m_acceptButton = &leave;
    parts.popup.m_declineButton = &stay;
    // Staying is declining and closing: the confirm base only reports a decline.
    parts.popup.m_closeButton = &stay;
    host.Register(parts.popup);
}

}  // namespace Zorvan::Content
