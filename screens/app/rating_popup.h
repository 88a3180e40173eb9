// RatingPopup: the game's own face for the platform's rating prompt.
//
//   prompt.SetAlertAdapter(ratingPopup.AlertAdapter());   // done by the main scene
//
// When the prompt decides to ask, the adapter opens this popup. Its first page asks
// whether the player likes the game; yes turns to the rating page, whose stars bounce
// one after another in a loop. The answer goes back to the prompt through the adapter's
// three buttons (positive: rate now, neutral: later, negative: never), which the
// content wires to the pages' buttons; each answers once and closes the popup. Fields
// the template sets: the two pages, their four buttons, the particles and the layout
// holding the star images (in order).
#pragma once

#include <functional>
#include <vector>

#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/rating_prompt.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/sequence.h"
#include "ui/push_button.h"
#include "ui/ui_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class RatingPopup : public Zorvan::UI::AUIPopup {
  public:
    engine::Ref<engine::Object> m_likeLayout;
    engine::Ref<Zorvan::UI::PushButton> m_yesLikeButton, m_noLikeButton;
    engine::Ref<engine::ParticleSystemComponent> m_likeParticles;
    engine::Ref<engine::Object> m_topLayout;
    std::vector<engine::Ref<engine::UiImage>> m_stars;
    engine::Ref<engine::Object> m_rateLayout;
    engine::Ref<Zorvan::UI::PushButton> m_yesRateButton, m_noRateButton;
    engine::Sequence seq;

    void OnBackAction();
    void OpenRatePanel();
    void YesRateButtonPressed();

    // ---- the alert adapter ----
    // Opens the popup through its UI manager and keeps the prompt's answer callback.
    engine::RatingPrompt::AlertAdapter AlertAdapter();
    void PositiveButton() { Answer(engine::RatingPrompt::Answer::Rate); }
    void NeutralButton() { Answer(engine::RatingPrompt::Answer::Postpone); }
    void NegativeButton() { Answer(engine::RatingPrompt::Answer::Never); }
    bool waitingForAnswer() const { return static_cast<bool>(m_onAnswer); }

    bool onRatePage() const;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Answer(engine::RatingPrompt::Answer answer);
    void KillStars();

    std::function<void(engine::RatingPrompt::Answer)> m_onAnswer;
    engine::Subscription m_yesLikeClicked, m_yesRateClicked;
};

}  // namespace Zorvan::Scene::MainScene::UI
