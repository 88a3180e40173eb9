#include "content/screens/popup_parts.h"

namespace Zorvan::Content::PopupParts {

engine::Text& Message(engine::RectTransform& card, std::string name, std::string text, engine::Vec2 position,
                      engine::Vec2 size, float fontSize) {
    const engine::UiStyle& style = UI::Kit::Style(card);
    const float points = fontSize > 0.f ? fontSize : style.type.body;
    engine::Text& message = UI::Kit::MakeLabel(card, std::move(name), std::move(text), points,
                                               style.palette.textDark, /*bold=*/false);
    message.SetWordWrap(true);
    message.rectTransform().Place({0.5f, 1.f}, position, size);
    return message;
}

UI::PushButton& CloseButton(engine::RectTransform& card) {
    const engine::UiStyle& style = UI::Kit::Style(card);
    UI::PushButton& close =
        UI::Kit::MakeIconButton(card, "CloseButton", "close", style.palette.danger, 120.f);
    close.rectTransform().Place({1.f, 1.f}, {-20.f, -20.f}, {120.f, 120.f});
    return close;
}

void UseInfoAnimation(AInfoPopup& popup, UI::PopupTransition& transition, engine::RectTransform& card) {
    transition.SetEnabled(false);
    engine::Object& root = popup.object();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        if (root.child(i).name() == "Dim") {
            popup.m_modalImg = root.child(i).GetComponent<engine::UiImage>();
        }
    }
    popup.m_mainContainerRectTfm = &card;
    popup.m_showCurve = engine::Easing(engine::Ease::OutBack);
}

}  // namespace Zorvan::Content::PopupParts
