// SettingsPopup: the player's settings: sound, vibration and the player's name.
//
// The sound and vibration buttons flip the saved settings and apply them at once (the
// mixer's master level, the haptics switch); both are kept in the preference store. The
// name button starts editing the name field with an empty box in the editing colour;
// what is typed shows in capitals, and ending the edit stores it under the name rules
// (player_name.h) and refreshes the home screen. An empty entry keeps the stored name.
// The restore-purchases button stays hidden. Fields the template sets: every reference
// below (the sound ones are optional).
#pragma once

#include <string>

#include "engine/canvas/input_field.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "ui/closable_popup.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class SettingsPopup : public Zorvan::UI::AClosablePopup {
  public:
    engine::Ref<Zorvan::UI::PushButton> m_vibrationBtn;
    engine::Ref<engine::Text> m_vibrationText;
    engine::Ref<engine::UiImage> m_vibrationImg;
    engine::Sprite m_vibrationON, m_vibrationOFF;
    engine::Ref<Zorvan::UI::PushButton> m_inputNameBtn;
    engine::Ref<engine::InputField> m_inputNameField;
    engine::Color m_nameColorOnEdit = engine::Color(1.f, 0.85f, 0.3f, 1.f);
    engine::Ref<Zorvan::UI::PushButton> m_restorePurchase;
    engine::Tween m_buttonBounceTweener;

    engine::Ref<Zorvan::UI::PushButton> m_soundBtn;
    engine::Ref<engine::Text> m_soundText;
    engine::Ref<engine::UiImage> m_soundImg;
    engine::Sprite m_soundON, m_soundOFF;

    // Raised each time the player has set a name (kept or not): whatever shows the
    // player's name reads it again.
    engine::Event<> onNameSet;

    void OnClickVibration();
    void OnClickSound();
    void OnClickInput();
    void EditName(const std::string& text);
    void SetName(const std::string& text);
    void BounceOnSetNameEnd(const std::string& text);
    void SetupVibrationText();
    void SetupSoundText();
    void OnRestorePurchase();

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void StopBounce();

    engine::Subscription m_nameEnded, m_nameChanged;
    engine::Subscription m_inputClicked, m_vibrationClicked, m_restoreClicked, m_soundClicked;
};

}  // namespace Zorvan::Scene::MainScene::UI
