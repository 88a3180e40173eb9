// GDPRPopup: asks for the player's consent and links to the privacy policy. It shows
// while its object is active; an answer is reported once through onGDPRAnswered and
// hides it. Fields the template sets: the three buttons and the policy's address.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"

namespace Zorvan::UI {

class GDPRPopup : public engine::Component {
  public:
    std::function<void(bool accepted)> onGDPRAnswered;
    engine::Ref<PushButton> m_acceptButton, m_declineButton, m_privacyPolicyLinkButton;
    std::string m_privacyPolicyLink;

    void OnAcceptButtonClicked() { Answer(true); }
    void OnDeclineButtonClicked() { Answer(false); }
    void OnPrivacyPolicyButtonClicked();

    void OnStart() override;
    void OnDestroy() override;

  private:
    void Answer(bool accepted);

    engine::Subscription m_acceptClicked, m_declineClicked, m_policyClicked;
};

}  // namespace Zorvan::UI
