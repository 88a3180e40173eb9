// Small pieces the service popups' layouts share: the round close button in the card's
// corner, and the information-popup set-up (its own animation in place of the kit's
// transition).
#pragma once

#include <string>
#include <utility>

#include "screens/app/info_popup.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::PopupParts {

// "AcceptButton" and "DeclineButton" side by side at the foot of the card, as the
// popup's m_acceptButton and m_declineButton.
template <class P>
void AcceptDeclineButtons(engine::RectTransform& card, P& popup, std::string acceptLabel,
                          std::string declineLabel) {
    const UI::Kit::AnswerParts answers =
        UI::Kit::MakeAnswers(card, {.primaryName = "AcceptButton",
                                    .primaryLabel = std::move(acceptLabel),
                                    .secondaryName = "DeclineButton",
                                    .secondaryLabel = std::move(declineLabel)});
    popup.m_acceptButton = &answers.primary;
    popup.m_declineButton = &answers.secondary;
}

// The close button at the card's top-right corner, named "CloseButton".
UI::PushButton& CloseButton(engine::RectTransform& card);

// Points an information popup at the kit's backdrop and card, which it animates itself.
template <class P>
void UseInfoAnimation(const UI::Kit::PopupParts<P>& parts) {
    AInfoPopup& popup = parts.popup;
    parts.transition.SetEnabled(false);
    popup.m_modalImg = &parts.dim;
    popup.m_mainContainerRectTfm = &parts.card;
    popup.m_showCurve = engine::Easing(engine::Ease::OutBack);
}

}  // namespace Zorvan::Content::PopupParts
