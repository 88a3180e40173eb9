/*
 * Connects the three buttons to their handlers for as long as the component lives. Both answers go
 * through Answer, which reports and then hides the popup, while the policy button only opens the
 * link and leaves the question standing.
 */
#include "screens/app/gdpr_popup.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"

namespace Zorvan::UI {

void GDPRPopup::OnStart() {
    m_acceptClicked = m_acceptButton->onClick.Subscribe([this] { OnAcceptButtonClicked(); });
    m_declineClicked = m_declineButton->onClick.Subscribe([this] { OnDeclineButtonClicked(); });
    m_policyClicked =
        m_privacyPolicyLinkButton->onClick.Subscribe([this] { OnPrivacyPolicyButtonClicked(); });
}

void GDPRPopup::OnDestroy() {
    m_acceptClicked.Reset();
    m_declineClicked.Reset();
    m_policyClicked.Reset();
}

void GDPRPopup::Answer(bool accepted) {
    // The callback is emptied before it runs, so a second click or a nested call finds nothing to
    // report.
    if (auto answered = std::exchange(onGDPRAnswered, nullptr)) {
        answered(accepted);
    }
    object().SetActive(false);
}

void GDPRPopup::OnPrivacyPolicyButtonClicked() {
    world().Get<engine::Platform>().urlOpener.Open(m_privacyPolicyLink);
}

}  // namespace Zorvan::UI
