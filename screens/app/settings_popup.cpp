/*
 * Player settings are read from the game data, changed there, saved at once and then drawn again
 * from the stored value, so the screen follows the data and not the click. OnCreate wires the
 * buttons and the name field to the handlers. OnEnable refreshes everything on each opening. A
 * name passes through EditName while it is typed and through SetName when editing ends, and
 * SetName is also what refills the field. The name button's bounce is the one piece of running
 * state, and StopBounce clears it before a new bounce, on opening and on destruction.
 */
#include "screens/app/settings_popup.h"

#include "app/application_manager.h"
#include "app/purchasing/purchasing_manager.h"
#include "app/save/player_name.h"
#include "engine/core/object.h"
#include "engine/platform/platform.h"
#include "engine/tween/transform_tweens.h"
#include "screens/app/restore_purchase_popup.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {
// A switch's button: its caption ends in ON or OFF, and its icon shows the state.
void ShowSwitch(const engine::Ref<engine::Text>& text, const engine::Ref<engine::UiImage>& image,
                const char* caption, bool on, const engine::Sprite& onSprite,
                const engine::Sprite& offSprite) {
    if (engine::Text* t = text.get()) {
        // The caption must bring its own trailing space: "SOUND: " with on set gives "SOUND: ON".
        t->SetText(std::string(caption) + (on ? "ON" : "OFF"));
    }
    if (engine::UiImage* i = image.get()) {
        i->SetSprite(on ? onSprite : offSprite);
    }
}
}  // namespace

void SettingsPopup::OnCreate() {
    AClosablePopup::OnCreate();
    engine::InputField& field = *m_inputNameField;
    // SetName runs first, so the field already shows the stored name when the button bounces.
    m_nameEnded = field.onEndEdit.Subscribe([this](const std::string& text) {
        SetName(text);
        BounceOnSetNameEnd(text);
    });
    m_nameChanged = field.onValueChanged.Subscribe([this](const std::string& text) { EditName(text); });
    m_inputClicked = m_inputNameBtn->onClick.Subscribe([this] { OnClickInput(); });
    m_vibrationClicked = m_vibrationBtn->onClick.Subscribe([this] { OnClickVibration(); });
    m_restoreClicked = m_restorePurchase->onClick.Subscribe([this] { OnRestorePurchase(); });
    // The sound button is optional, unlike the other controls, which are dereferenced without a
    // test.
    if (Zorvan::UI::PushButton* sound = m_soundBtn.get()) {
        m_soundClicked = sound->onClick.Subscribe([this] { OnClickSound(); });
    }
    m_restorePurchase->object().SetActive(false);
}

void SettingsPopup::OnDestroy() {
    m_inputClicked.Reset();
    m_vibrationClicked.Reset();
    m_restoreClicked.Reset();
    m_soundClicked.Reset();
    StopBounce();
    AClosablePopup::OnDestroy();
}

void SettingsPopup::OnEnable() {
    AClosablePopup::OnEnable();
    SetupVibrationText();
    SetupSoundText();
    StopBounce();
    // Passing the stored name through SetName refills the field, puts its colour back to white
    // after an abandoned edit, and raises onNameSet on every opening, not only after an edit.
    SetName(gameData().playerName());
}

void SettingsPopup::StopBounce() {
    m_buttonBounceTweener.Kill();
    if (Zorvan::UI::PushButton* button = m_inputNameBtn.get()) {
        // A punch killed midway can leave the button off its normal size, and the next punch would
        // then start from there.
        button->object().transform().SetLocalScale(engine::Vec3(1.f));
    }
}

void SettingsPopup::SetupVibrationText() {
    ShowSwitch(m_vibrationText, m_vibrationImg, "VIBRATIONS: ", gameData().isVibrationActive(), m_vibrationON,
               m_vibrationOFF);
}

void SettingsPopup::SetupSoundText() {
    ShowSwitch(m_soundText, m_soundImg, "SOUND: ", gameData().isSoundActive(), m_soundON, m_soundOFF);
}

void SettingsPopup::OnClickVibration() {
    GameDatas& datas = gameData();
    datas.SetIsVibrationActive(!datas.isVibrationActive());
    // The haptics switch takes the value just stored, so the device and the saved setting cannot
    // drift apart.
    world().Get<engine::Platform>().haptics.SetEnabled(datas.isVibrationActive());
    // Settings are kept at once, not only when the game next saves for its own reasons.
    ApplicationManager::SaveGameDatas();
    SetupVibrationText();
}

void SettingsPopup::OnClickSound() {
    GameDatas& datas = gameData();
    datas.SetIsSoundActive(!datas.isSoundActive());  // sets the mixer's master level too
    ApplicationManager::SaveGameDatas();
    SetupSoundText();
}

// The editing colour set here lasts until SetName turns the text white again.
void SettingsPopup::OnClickInput() {
    engine::InputField& field = *m_inputNameField;
    field.ActivateInputField();
    field.SetText("");
    if (engine::Text* text = field.textComponent.get()) {
        text->SetColor(m_nameColorOnEdit);
    }
}

void SettingsPopup::EditName(const std::string& text) {
    m_inputNameField->SetText(PlayerName::ForTyping(text));
}

void SettingsPopup::SetName(const std::string& text) {
    GameDatas& datas = gameData();
    const std::string name = PlayerName::ForSaving(text);
    // An empty result or an unchanged name skips the store and the save. With "ANNA" stored, an
    // entry that ForSaving reduces to nothing leaves "ANNA" in place, and the lines below put it
    // back in the field.
    if (!name.empty() && name != datas.playerName()) {
        datas.SetPlayerName(name);
        ApplicationManager::SaveGameDatas();
    }
    // Listeners are called after the game data is updated but before the field is refilled, so
    // they should read the name from the data.
    onNameSet.Invoke();
    engine::InputField& field = *m_inputNameField;
    field.SetText(datas.playerName());
    if (engine::Text* shown = field.textComponent.get()) {
        shown->SetColor(engine::Color::White());
    }
}

void SettingsPopup::BounceOnSetNameEnd(const std::string&) {
    StopBounce();
    m_buttonBounceTweener =
        engine::PunchScale(m_inputNameBtn->object().transform(), engine::Vec3(0.1f), 0.3f, 10, 0.5f);
}

void SettingsPopup::OnRestorePurchase() {
    // The callback holds the UI manager and not this popup, because the answer may come after the
    // popup has closed. If the manager itself is gone by then, the result is dropped.
    engine::Ref<Zorvan::UI::AUIManager> ui(UIManager());
    PurchasingManager::RestorePurchases([ui](bool restored) {
        if (ui) {
            ui->OpenPopup<RestorePurchasePopup>().Init(restored);
        }
    });
}

}  // namespace Zorvan::Scene::MainScene::UI
