// The settings popup: the player's name with its edit button, then sound, vibration and
// the (hidden) restore-purchases button.
#include "screens/app/settings_popup.h"

#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/ui_builders.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::SettingsPopup;
namespace Kit = UI::Kit;

namespace {
// An icon of the atlas; none when the atlas was made without the icon font.
engine::Sprite Icon(engine::CanvasSystem& ui, const std::string& name) {
    // Icons sit in the atlas under an "icon-" prefix, so "ban" is looked up as "icon-ban". A name
    // that is not found gives an empty sprite, and the popup still builds.
    const engine::Sprite* sprite = ui.FindSprite("icon-" + name);
    return sprite ? *sprite : engine::Sprite{};
}
}  // namespace

// The specialisation BuildServicePopups calls for SettingsPopup. It returns the popup
// unregistered: the caller registers it and then hooks onNameSet to the home panel.
template <>
SettingsPopup& BuildPopupLayout<SettingsPopup>(engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<SettingsPopup>(popups, "SettingsPopup", {880.f, 900.f}, "SETTINGS");
    SettingsPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    const engine::UiStyle& style = Kit::Style(card);
    engine::CanvasSystem& ui = card.world().Get<engine::CanvasSystem>();
    popup.m_closeButton = &PopupParts::CloseButton(card);

    Kit::MakeMessage(card, "NameLabel", "YOUR NAME", {0.f, -150.f}, {700.f, 70.f}, style.type.caption);
    engine::InputField& field = engine::CreateInputField(card, "InputNameField", "YOUR NAME");
    // The field and its edit button share one row. Centred at -70 and 620 wide, the field spans
    // -380 to 240; the button spans 255 to 385, inside the card's half width of 440.
    field.rectTransform().Place({0.5f, 1.f}, {-70.f, -270.f}, {620.f, 130.f});
    // A dark box, so the name reads white and the editing colour stands out.
    field.targetGraphic->SetColor(style.palette.background);
    field.textComponent->SetFont(style.type.bold);
    field.textComponent->SetColor(engine::Color::White());
    popup.m_inputNameField = &field;
    popup.m_nameColorOnEdit = style.palette.coin;
    UI::PushButton& edit = Kit::MakeIconButton(card, "InputNameBtn", "user", style.palette.secondary, 130.f);
    edit.rectTransform().Place({0.5f, 1.f}, {320.f, -270.f}, {130.f, 130.f});
    popup.m_inputNameBtn = &edit;

    // Builds one full-width row at height y. Each caller passes both a label and an icon, and the
    // sound and vibration rows rely on that when they take the front of m_texts and m_icons.
    auto toggle = [&](const char* name, const char* label, const char* icon, float y) -> UI::PushButton& {
        UI::PushButton& b = Kit::MakePushButton(
            card, name,
            {.kind = engine::ButtonKind::Secondary, .label = label, .icon = icon, .size = {700.f, 150.f}});
        b.rectTransform().Place({0.5f, 1.f}, {0.f, y}, {700.f, 150.f});
        return b;
    };
    UI::PushButton& sound = toggle("SoundBtn", "SOUND: ON", "volume-up", -480.f);
    popup.m_soundBtn = &sound;
    popup.m_soundText = sound.m_texts.front().get();
    popup.m_soundImg = sound.m_icons.front().get();
    // The ON sprite and the "SOUND: ON" label match the button's first look, so the pair the popup
    // swaps between starts in step with what is drawn.
    popup.m_soundON = Icon(ui, "volume-up");
    popup.m_soundOFF = Icon(ui, "volume-off");

    UI::PushButton& vibration = toggle("VibrationBtn", "VIBRATIONS: ON", "mobile", -670.f);
    popup.m_vibrationBtn = &vibration;
    popup.m_vibrationText = vibration.m_texts.front().get();
    popup.m_vibrationImg = vibration.m_icons.front().get();
    popup.m_vibrationON = Icon(ui, "mobile");
    popup.m_vibrationOFF = Icon(ui, "ban");

    // Uses the same row builder but is no switch, so only the button is kept, without text, image
    // or sprite pair.
    popup.m_restorePurchase = &toggle("RestorePurchase", "RESTORE PURCHASES", "refresh", -800.f);
    return popup;
}

}  // namespace Zorvan::Content
