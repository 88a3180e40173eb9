// "Leave the game?": the question, and the two answers side by side.
#include "content/screens/screen_host.h"
#include "ui/kit/screen_kit.h"
#include "ui/leave_game_popup.h"

namespace Zorvan::Content {

// Asks whether to leave and wires the two answers so that the prominent one keeps the player in
// the game. The kit supplies the card, the notice and the pair of buttons; this code decides which
// button means accept and which means decline, then registers the popup.
void BuildLeaveGamePopup(ScreenHost& host) {
    using namespace UI::Kit;
    const engine::UiStyle& style = Style(host.popups());
    auto parts = MakePopup<Scene::MainScene::UI::LeaveGamePopup>(host.popups(), "LeaveGamePopup",
                                                                 {860.f, 640.f}, "Leave the game?");
    MakeNotice(parts.card, {.icon = "flag-checkered",
                            .iconColor = style.palette.secondary,
                            .message = "Your progress is saved.",
                            .messageSize = {760.f, 80.f},
                            .messageY = -340.f});
    // Two buttons of 340 take 680 of the card's 860 units, which leaves 180 for the gap and the
    // margins.
    const AnswerParts answers = MakeAnswers(parts.card, {.primaryName = "DeclineBtn",
                                                         .primaryLabel = "Stay",
                                                         .secondaryName = "AcceptBtn",
                                                         .secondaryLabel = "Leave",
                                                         .size = {340.f, 140.f},
                                                         .bottom = 70.f});
    UI::PushButton& stay = answers.primary;
    UI::PushButton& leave = answers.secondary;
    // The roles are crossed on purpose: accepting means leaving, and that is the secondary button.
    // Assigning them by rank would make "Stay" leave the game.
    parts.popup.m_acceptButton = &leave;
    parts.popup.m_declineButton = &stay;
    // Staying is declining and closing: the confirm base only reports a decline.
    parts.popup.m_closeButton = &stay;
    host.Register(parts.popup);
}

}  // namespace Zorvan::Content
