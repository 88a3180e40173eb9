/*
 * Fills a gauge by one step, counts its percentage up alongside, stores the new progress and
 * reports whether the end was reached. SetInstantInitValue reads the stored progress and works out
 * the target; FillCR, started by AnimateGauge, animates towards that target, so
 * SetInstantInitValue must come before each fill. Nothing is stored until FillCR has waited out
 * the fill, so stopping it earlier leaves the old progress in place.
 */
#include "screens/results/item_unlock_gauge.h"

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"
#include "screens/results/number_text.h"

namespace Zorvan {

using Scene::MainScene::UI::NumberText;
using Scene::MainScene::UI::RoundHalfEven;

void ItemUnlockGauge::SetBar(float progression) {
    if (engine::RectTransform* bar = m_gaugeRectTfm.get()) {
        bar->SetSizeDelta({progression * 100.f, bar->sizeDelta().y});
    }
}

void ItemUnlockGauge::SetCompleted(bool completed) {
    for (const engine::Ref<engine::Object>& o : m_notCompleteGOArray) {
        if (o) {
            o->SetActive(!completed);
        }
    }
    for (const engine::Ref<engine::Object>& o : m_completedGOArray) {
        if (o) {
            o->SetActive(completed);
        }
    }
}

void ItemUnlockGauge::SetInstantInitValue(const std::string& p_previewSprite) {
    if (engine::UiImage* preview = m_perviewImg.get()) {
        preview->SetSprite(p_previewSprite);
    }
    if (engine::RawImage* highlight = m_innerGaugeRawImg.get()) {
        highlight->SetAlpha(0.f);
    }
    SetCompleted(false);
    // With levelCountToUnlockBonus at 5 the step is 0.2, so a stored 0.4 shows as 40% and gets 0.6
    // as its target. The count must not be zero, which would make the step infinite.
    m_gaugeInc = 1.f / static_cast<float>(ApplicationManager::config().meta.levelCountToUnlockBonus);
    m_currentProgression = ApplicationManager::datas().levelGiftProgression();
    m_targetProgression = m_currentProgression + m_gaugeInc;
    SetBar(m_currentProgression);
    if (engine::Text* text = m_completionPercentTxt.get()) {
        text->SetText(NumberText(m_currentProgression * 100.f) + "%");
    }
}

void ItemUnlockGauge::AnimateGauge() {
    StartRoutine(FillCR());
}

void ItemUnlockGauge::OnDestroy() {
    // The progress tween writes this component's fields: it must not outlive them.
    m_progressTween.Kill();
}

engine::Routine ItemUnlockGauge::FillCR() {
    engine::RawImage* highlight = m_innerGaugeRawImg.get();
    if (highlight != nullptr) {
        m_highlightTween = engine::FadeTo(*highlight, 1.f, 0.2f);
    }
    if (engine::RectTransform* bar = m_gaugeRectTfm.get()) {
        m_barTween =
            engine::SizeDeltaTo(*bar, {m_targetProgression * 100.f, bar->sizeDelta().y}, m_gaugeTimer);
    }
    // This tween moves only the number; the bar has its own tween above. Both run for
    // m_gaugeTimer, so text and width finish together, and the wait below lasts just as long.
    m_progressTween =
        engine::Tween::To(
            world(), [this] { return m_currentProgression; }, [this](float v) { m_currentProgression = v; },
            m_targetProgression, m_gaugeTimer)
            .OnUpdate([this] {
                if (engine::Text* text = m_completionPercentTxt.get()) {
                    text->SetText(NumberText(RoundHalfEven(m_currentProgression * 100.f)) + "%");
                }
            });
    co_await engine::Wait(m_gaugeTimer);
    if (highlight != nullptr) {
        m_highlightTween = engine::FadeTo(*highlight, 0.f, 0.5f);
    }
    GameDatas& datas = ApplicationManager::datas();
    // The tween has reached its end value by now; read the target so that a frame that
    // resumes this routine before the tween's last write still decides correctly.
    m_currentProgression = m_targetProgression;
    if (m_currentProgression >= 1.f) {
        // Stored before the pauses and effects, so the reset holds even if the routine is stopped
        // during them.
        datas.SetLevelGiftProgression(0.f);
        co_await engine::Wait(0.2f);
        SetCompleted(true);
        if (engine::RectTransform* parent = m_parentRectTfm.get()) {
            engine::PunchScale(parent->transform(), engine::Vec3(0.12f), 0.5f, 0, 0.3f);
        }
        if (engine::ParticleSystemComponent* ps = m_completePS.get()) {
            ps->Stop();
            ps->Play();
        }
        co_await engine::Wait(1.f);
        // With the default m_gaugeTimer of 1 this comes about 2.2 seconds after the start (1 + 0.2
        // + 1), against about 1.5 for a fill that stops short.
        onAnimationFinishAction.Invoke(true);
    } else {
        datas.SetLevelGiftProgression(m_targetProgression);
        co_await engine::Wait(0.5f);
        onAnimationFinishAction.Invoke(false);
    }
}

}  // namespace Zorvan
