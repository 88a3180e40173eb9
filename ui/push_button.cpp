/*
 * Adds feedback, idle animations and held repeats to the engine's own button. Changes to the
 * interactable flag and to rewarded-video availability meet in UpdateInteractableState, which
 * raises onInteractableChange; the subscription made in OnCreate then switches the veil, the idle
 * animations and the hold. Clicks come from the engine's event or from OnFrame during a hold, and
 * both run through OnClick. The press, the click and the idle bounce all drive the scale of
 * m_animationTransform, so sequences are killed before new ones take over. Each idle loop starts
 * behind a separate delay sequence, and stopping it kills both.
 */
#include "ui/push_button.h"

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/tween/transform_tweens.h"
#include "ui/ui_sounds.h"

namespace Zorvan::UI {

namespace {
// Seconds per scale step, so a two-step bounce such as 1.1 then 1 lasts 0.14 s.
constexpr float kClickStep = 0.07f;
}

// ---- properties ----------------------------------------------------------------------

void PushButton::SetIsInteractable(bool interactable) {
    m_isInteractable = interactable;
    UpdateInteractableState();
}

std::string PushButton::text() const {
    // Reads the first text only, since SetText writes the same string to all of them; an empty
    // list or an unset first entry gives an empty string.
    return m_texts.empty() || !m_texts.front() ? std::string() : m_texts.front()->text();
}

void PushButton::SetText(const std::string& text) {
    for (const engine::Ref<engine::Text>& t : m_texts) {
        t->SetText(text);
    }
}

void PushButton::SetTextColor(const engine::Color& color) {
    for (const engine::Ref<engine::Text>& t : m_texts) {
        t->SetColor(color);
    }
}

engine::Sprite PushButton::icon() const {
    return m_icons.empty() || !m_icons.front() ? engine::Sprite{} : m_icons.front()->sprite();
}

void PushButton::SetIcon(const engine::Sprite& sprite) {
    for (const engine::Ref<engine::UiImage>& image : m_icons) {
        image->SetSprite(sprite);
        image->object().SetActive(!sprite.empty());
    }
}

void PushButton::SetIconColor(const engine::Color& color) {
    for (const engine::Ref<engine::UiImage>& image : m_icons) {
        image->SetColor(color);
    }
}

engine::RectTransform& PushButton::rectTransform() const {
    return engine::RequireRectTransform(object());
}

// ---- interactable rule -----------------------------------------------------------------

void PushButton::RefreshAdAvailability() {
    m_isAdAvailable = ApplicationManager::canWatchRewardedVideo();
    UpdateInteractableState();
}

void PushButton::UpdateInteractableState() {
    // The ad condition counts only for ad buttons. With the flag set and no video to watch, an ad
    // button gets false and a plain one gets true.
    const bool wanted = m_isInteractable && (!m_adButton || m_isAdAvailable);
    // Compares with the engine's state, not with m_isInteractable, so setting the flag again, or
    // setting it while no ad is available, raises no event and does not restart the idle
    // animations.
    if (wanted == interactable()) {
        return;
    }
    engine::Log::Info(object().name());
    // Set before the event so that listeners reading interactable() already see the new state.
    SetInteractable(wanted);
    onInteractableChange.Invoke(wanted);
}

void PushButton::OnInteractableChange(bool value) {
    onInteractableChangeAction.Invoke(value);
    if (value) {
        if (m_isShining) {
            StartShining();
        }
        if (m_isBouncing) {
            StartBouncing();
        }
        if (engine::Object* veil = m_blackVeilGameObject.get()) {
            veil->SetActive(false);
        }
    } else {
        if (m_isShining) {
            StopShining();
        }
        if (m_isBouncing) {
            StopBouncing();
        }
        if (engine::Object* veil = m_blackVeilGameObject.get()) {
            veil->SetActive(true);
        }
        // A hold would otherwise keep clicking a greyed button, because OnFrame checks only
        // m_isHolding. This also ends the repeat when a click listener makes the button
        // non-interactable.
        EndHold();
    }
}

void PushButton::OnRewardedVideoAvailabilityChange(bool available) {
    m_isAdAvailable = available;
    UpdateInteractableState();
}

// ---- lifecycle -----------------------------------------------------------------------

void PushButton::OnCreate() {
    engine::Button::OnCreate();
    // The qualified name is needed: plain onClick is this class's own event, which OnClick raises,
    // so subscribing to that one would make the reaction call itself.
    m_engineClick = engine::Button::onClick.Subscribe([this] { OnClick(); });
    m_interactableChanged =
        onInteractableChange.Subscribe([this](bool value) { OnInteractableChange(value); });
    m_canvasGroup = GetComponent<engine::CanvasGroup>();
    if (m_adButton) {
        if (ApplicationManager::isAdsEnabled()) {
            m_availabilityChanged = ApplicationManager::onRewardedVideoAvailabilityChange.Subscribe(
                [this](bool available) { OnRewardedVideoAvailabilityChange(available); });
        } else {
            object().SetActive(false);
        }
    }
}

void PushButton::OnDestroy() {
    // The handlers capture this, so they must be gone before the button is. The same holds for the
    // start-delay sequences below, whose callbacks start the loops.
    m_engineClick.Reset();
    m_interactableChanged.Reset();
    m_availabilityChanged.Reset();
    m_shineSequence.Kill();
    m_shineStartDelaySequence.Kill();
    m_bounceSequence.Kill();
    m_bounceStartDelaySequence.Kill();
    m_bounceSequenceOnPointer.Kill();
    m_bounceSequenceOnClick.Kill();
}

void PushButton::OnEnable() {
    engine::Button::OnEnable();
    if (m_adButton) {
        m_isAdAvailable = ApplicationManager::canWatchRewardedVideo();
        const bool before = interactable();
        UpdateInteractableState();
        // Without a change the rule raises nothing, yet the veil and the idle animations
        // must still match the state, as they do for any other button.
        if (interactable() == before) {
            OnInteractableChange(before);
        }
    } else {
        // Runs the reaction even though nothing changed, because OnDisable stopped the idle
        // animations and they must start again. Listeners of onInteractableChangeAction are
        // therefore called on each such enable too.
        OnInteractableChange(interactable());
    }
}

void PushButton::OnDisable() {
    engine::Button::OnDisable();
    // A non-interactable button had its animations and hold stopped by OnInteractableChange
    // already.
    if (interactable()) {
        if (m_isShining) {
            StopShining();
        }
        if (m_isBouncing) {
            StopBouncing();
        }
        EndHold();
    }
}

void PushButton::OnApplicationPause(bool paused) {
    if (paused) {
        // The repeat does not resume with the application; it takes a new press to start it again.
        EndHold();
    }
}

// ---- clicks --------------------------------------------------------------------------

engine::Sequence PushButton::ScaleSequence(std::initializer_list<float> scales) {
    // Without an animation transform the sequence stays empty, so callers can store and kill the
    // result without a check.
    engine::Sequence sequence = engine::Sequence::Create(world());
    if (engine::RectTransform* anim = m_animationTransform.get()) {
        for (float scale : scales) {
            sequence.Append(engine::ScaleTo(anim->transform(), scale, kClickStep, engine::Ease::OutQuad));
        }
        sequence.SetTarget(anim->object());
    }
    return sequence;
}

void PushButton::OnClick() {
    // Tells OnPointerUp that this press produced a click, including one made by a held repeat.
    m_isClicked = true;
    if (m_bounceOnClick) {
        // The click's bounce replaces the release's settle, so the two never fight.
        m_bounceSequenceOnPointer.Kill();
        m_bounceSequenceOnClick.Kill();
        m_bounceSequenceOnClick = ScaleSequence({1.1f, 1.f});
    }
    UISounds::PlayClickSound();
    onClick.Invoke();
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::Selection);
    if (engine::ParticleSystemComponent* particles = m_clickParticles.get();
        particles != nullptr && m_playPSOnClick) {
        particles->Play();
    }
}

void PushButton::OnPointerDown(engine::PointerEventData& event) {
    engine::Button::OnPointerDown(event);
    if (!IsInteractable()) {
        return;
    }
    m_isClicked = false;
    if (m_bounceOnClick) {
        // The idle bounce scales the same transform as the squash. Stopping it also puts the scale
        // back to 1, so the squash to 0.85 starts from the normal size.
        if (m_isBouncing) {
            StopBouncing();
        }
        m_bounceSequenceOnPointer.Kill();
        m_bounceSequenceOnPointer = ScaleSequence({0.85f});
    }
    if (m_repeatOnHold) {
        m_isHolding = true;
        m_holdTimer = 0.f;
        // Starts full so that the first repeat comes as soon as m_holdDelay has passed, without
        // waiting another period.
        m_holdFrequencyTimer = m_holdFrequency;
    }
}

void PushButton::OnPointerUp(engine::PointerEventData& event) {
    engine::Button::OnPointerUp(event);
    if (!IsInteractable()) {
        return;
    }
    EndHold();
    if (m_bounceOnClick) {
        if (m_isBouncing) {
            // Only the delay begins here. With the default 0.5 s it outlasts the settle below,
            // which takes at most 0.14 s, so the loop does not cut into it.
            StartBouncing();
        }
        m_bounceSequenceOnPointer.Kill();
        // A press that clicked overshoots to 1.1 before resting at 1; one that did not just
        // returns from the squash.
        m_bounceSequenceOnPointer = m_isClicked ? ScaleSequence({1.1f, 1.f}) : ScaleSequence({1.f});
    }
    m_isClicked = false;
}

void PushButton::OnFrame() {
    if (!m_isHolding) {
        return;
    }
    const float dt = time().frameDeltaTime;
    m_holdTimer += dt;
    if (m_holdTimer >= m_holdDelay) {
        m_holdFrequencyTimer += dt;
        // With a delay of 0.4, a frequency of 0.2 and frames of 0.15 s, the third frame brings the
        // hold to 0.45 and this timer to 0.35, which clicks. The timer restarts at 0 and drops the
        // excess, so the next click comes two frames later, at 0.3. A frequency of 0 clicks on
        // each frame past the delay.
        if (m_holdFrequencyTimer > m_holdFrequency) {
            m_holdFrequencyTimer = 0.f;
            OnClick();
        }
    }
}

// ---- badge, marker, fades ---------------------------------------------------------------

void PushButton::ShowNotification(const std::string& notificationTxt) {
    if (engine::Object* badge = m_notificationParent.get()) {
        badge->SetActive(true);
    }
    if (engine::Text* label = m_notificationText.get()) {
        label->SetText(notificationTxt);
    }
}

void PushButton::HideNotification() {
    if (engine::Object* badge = m_notificationParent.get()) {
        badge->SetActive(false);
    }
}

void PushButton::SetSelected(bool active) {
    if (engine::Object* marker = m_selectedGameObject.get()) {
        marker->SetActive(active);
    }
}

void PushButton::Hide(float fadeTime) {
    SetIsInteractable(false);
    if (engine::CanvasGroup* group = m_fadeGroup.get()) {
        KillGroupTweens(*group);
        m_fadeGroupTween = engine::FadeTo(*group, 0.f, fadeTime, engine::Ease::InSine);
        // Touches pass through at once, not when the fade ends.
        group->blocksRaycasts = false;
    }
}

void PushButton::Show(float fadeTime) {
    // Sets only the flag: an ad button without a video fades in but stays greyed.
    SetIsInteractable(true);
    if (engine::CanvasGroup* group = m_fadeGroup.get()) {
        KillGroupTweens(*group);
        m_fadeGroupTween = engine::FadeTo(*group, 1.f, fadeTime, engine::Ease::InSine);
        group->blocksRaycasts = true;
    }
}

void PushButton::Fade(float fadeValue, float time) {
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        KillGroupTweens(*group);
        m_fadeTween = engine::FadeTo(*group, fadeValue, time);
    }
}

void PushButton::KillGroupTweens(const engine::CanvasGroup& group) {
    // Show, Hide and Fade may drive the same group: whichever comes last owns its alpha.
    if (m_fadeGroup.get() == &group) {
        m_fadeGroupTween.Kill();
    }
    if (m_canvasGroup.get() == &group) {
        m_fadeTween.Kill();
    }
}

// ---- idle animations ------------------------------------------------------------------

void PushButton::KillShineLoop() {
    m_shineSequence.Kill();
    if (engine::UiImage* shine = m_shineImage.get()) {
        engine::RectTransform& rt = shine->rectTransform();
        // Parks the image at minus half its size, so one of 100 by 40 goes to (-50, -20). This is
        // the starting point of each sweep.
        rt.SetAnchoredPosition(-rt.size() / 2.f);
    }
}

void PushButton::StartShineLoop() {
    // Must come before the end point is computed, which reads the parked position.
    KillShineLoop();
    engine::UiImage* shine = m_shineImage.get();
    if (shine == nullptr) {
        return;
    }
    engine::RectTransform& rt = shine->rectTransform();
    engine::Transform& t = shine->transform();
    // The sweep covers the image's width plus the button's. Parked at local x -150, an image 100
    // wide on a button 300 wide ends at 250, having moved 400.
    const float end = rt.size().x + t.localPosition().x + rectTransform().size().x;
    m_shineSequence = engine::Sequence::Create(world());
    m_shineSequence.Append(engine::LocalMoveXTo(t, end, m_shineDuration, engine::Ease::InOutQuad))
        .AppendInterval(m_shinePauseDuration);
    m_shineSequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(object());
}

void PushButton::StartShining() {
    // Repeated calls leave a single pending start. A loop already running continues until the
    // delay ends, when StartShineLoop replaces it.
    m_shineStartDelaySequence.Kill();
    m_shineStartDelaySequence = engine::Sequence::Create(world());
    m_shineStartDelaySequence.AppendInterval(m_shineStartDelay).AppendCallback([this] { StartShineLoop(); });
    m_shineStartDelaySequence.SetTarget(object());
}

void PushButton::StopShining() {
    // The pending start goes too, or a button stopped during the delay would shine later.
    m_shineStartDelaySequence.Kill();
    KillShineLoop();
}

void PushButton::KillBounceLoop() {
    m_bounceSequence.Kill();
    if (engine::RectTransform* anim = m_animationTransform.get()) {
        // A punch cut off midway would otherwise leave the button at an odd size.
        anim->transform().SetLocalScale(engine::Vec3(1.f));
    }
}

void PushButton::StartBounceLoop() {
    // Restores scale 1 first, so the punch starts from the normal size.
    KillBounceLoop();
    engine::RectTransform* anim = m_animationTransform.get();
    if (anim == nullptr) {
        return;
    }
    m_bounceSequence = engine::Sequence::Create(world());
    m_bounceSequence
        .Append(engine::PunchScale(anim->transform(), engine::Vec3(0.1f), m_bounceDuration, 10, 0.6f))
        .AppendInterval(m_bouncePauseDuration);
    m_bounceSequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(object());
}

void PushButton::StartBouncing() {
    m_bounceStartDelaySequence.Kill();
    m_bounceStartDelaySequence = engine::Sequence::Create(world());
    m_bounceStartDelaySequence.AppendInterval(m_bounceStartDelay).AppendCallback([this] {
        StartBounceLoop();
    });
    m_bounceStartDelaySequence.SetTarget(object());
}

void PushButton::StopBouncing() {
    m_bounceStartDelaySequence.Kill();
    KillBounceLoop();
}

// ---- unlock --------------------------------------------------------------------------

void PushButton::LaunchUnlockAnimation() {
    StartRoutine(UnlockAnimationCR());
}

engine::Routine PushButton::UnlockAnimationCR() {
    co_await engine::NextFrame();
    // m_unlockFXGO and m_unlockPS are used without a check, so both must be set before the
    // animation is launched.
    m_unlockFXGO->SetActive(true);
    co_await engine::Wait(0.7f);
    m_unlockPS->Play();
    // Clicks are accepted from here, about 0.55 s before onUnlockAnimationFinishedAction is
    // raised.
    SetIsInteractable(true);
    co_await engine::Wait(0.3f);
    // Punches the button's own transform, not m_animationTransform, so a press during it does not
    // compete for the same scale. The action below fires halfway through its 0.5 s, and the effect
    // is switched off as it ends.
    engine::PunchScale(transform(), engine::Vec3(0.2f), 0.5f, 3, 0.3f);
    co_await engine::Wait(0.25f);
    onUnlockAnimationFinishedAction.Invoke();
    co_await engine::Wait(0.25f);
    m_unlockFXGO->SetActive(false);
}

}  // namespace Zorvan::UI
