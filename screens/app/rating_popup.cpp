/*
 * Asks in two steps: a like page, then a rate page with animated stars. AlertAdapter stores the
 * prompt's callback and opens the popup, and Answer hands the result back and closes it. OnEnable
 * returns to the like page each time, and the star sequence runs only from OpenRatePanel until the
 * popup is disabled, destroyed or the page is opened again.
 */
#include "screens/app/rating_popup.h"

#include "app/application_manager.h"
#include "engine/tween/transform_tweens.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

namespace {
void Show(const engine::Ref<engine::Object>& object, bool visible) {
    if (engine::Object* o = object.get()) {
        o->SetActive(visible);
    }
}
}  // namespace

void RatingPopup::OnStart() {
    m_yesLikeClicked = m_yesLikeButton->onClick.Subscribe([this] { OpenRatePanel(); });
    m_yesRateClicked = m_yesRateButton->onClick.Subscribe([this] { YesRateButtonPressed(); });
    // Collects the images among the direct children of m_topLayout in child order, which sets the
    // order of the star animation; children without an image are passed over.
    m_stars.clear();
    if (engine::Object* top = m_topLayout.get()) {
        for (std::size_t i = 0; i < top->childCount(); ++i) {
            if (auto* star = top->child(i).GetComponent<engine::UiImage>()) {
                m_stars.emplace_back(star);
            }
        }
    }
}

void RatingPopup::OnDestroy() {
    KillStars();
    m_yesLikeClicked.Reset();
    m_yesRateClicked.Reset();
}

void RatingPopup::OnEnable() {
    AUIPopup::OnEnable();
    Show(m_likeLayout, true);
    Show(m_rateLayout, false);
    if (engine::ParticleSystemComponent* ps = m_likeParticles.get()) {
        ps->object().SetActive(true);
        ps->Play();
    }
}

void RatingPopup::OnDisable() {
    KillStars();
    AUIPopup::OnDisable();
}

void RatingPopup::KillStars() {
    // The sequence loops without end, so it has to be killed explicitly.
    seq.Kill();
    seq = {};
}

bool RatingPopup::onRatePage() const {
    const engine::Object* rate = m_rateLayout.get();
    return rate != nullptr && rate->activeSelf();
}

void RatingPopup::OpenRatePanel() {
    Show(m_likeLayout, false);
    Show(m_rateLayout, true);
    if (engine::ParticleSystemComponent* ps = m_likeParticles.get()) {
        ps->Stop();
    }
    // Opening the page twice would otherwise leave two sequences scaling the same stars.
    KillStars();
    seq = engine::Sequence::Create(world());
    for (std::size_t i = 0; i < m_stars.size(); ++i) {
        engine::UiImage* star = m_stars[i].get();
        if (star == nullptr) {
            continue;
        }
        engine::Transform& t = star->object().transform();
        // Each star starts 0.05 s after the one before. The third (i = 2) shrinks from 0.1 to 0.2
        // s, then springs back until 1.7 s.
        const float at = static_cast<float>(i) * 0.05f;
        seq.Insert(at, engine::ScaleTo(t, 0.f, 0.1f));
        seq.Insert(at + 0.1f, engine::ScaleTo(t, 1.f, 1.5f).SetEase(engine::Ease::OutElastic, 1.3f));
    }
    // Rests one second with the stars at full size before each repeat.
    seq.AppendInterval(1.f);
    seq.SetLoops(-1);
}

void RatingPopup::YesRateButtonPressed() {
    GameDatas& datas = ApplicationManager::datas();
    // Only adds one to the stored count; the popup is neither answered nor closed here.
    datas.SetRateboxShown(datas.rateboxShown() + 1);
}

void RatingPopup::OnBackAction() {
    // Back means a negative answer on the like page but a neutral one on the rate page; with
    // neither page showing it does nothing.
    if (m_likeLayout && m_likeLayout->activeSelf()) {
        NegativeButton();
    } else if (onRatePage()) {
        NeutralButton();
    }
}

engine::RatingPrompt::AlertAdapter RatingPopup::AlertAdapter() {
    // The adapter may be called long after it was made, so it holds a reference it can test; if
    // that is empty, the question gets no answer.
    engine::Ref<RatingPopup> self(this);
    return [self](std::function<void(engine::RatingPrompt::Answer)> onAnswer) {
        if (!self) {
            return;
        }
        // Stored before the popup opens, so an answer given straight away finds its callback. A
        // new question replaces one still unanswered.
        self->m_onAnswer = std::move(onAnswer);
        if (Zorvan::UI::AUIManager* ui = self->UIManager()) {
            ui->OpenPopup<RatingPopup>();
        }
    };
}

void RatingPopup::Answer(engine::RatingPrompt::Answer answer) {
    // Each question is answered once, however many buttons are pressed.
    if (auto onAnswer = std::exchange(m_onAnswer, nullptr)) {
        onAnswer(answer);
    }
    // The callback may already have hidden the popup, so it is closed only if still active.
    if (isActiveAndEnabled()) {
        Close(0.f, false);
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
