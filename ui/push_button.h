// PushButton: the game's one button. An engine Button with a click reaction (squash and
// bounce, click sound, a Selection haptic, particles), its own click notification, an
// interactable rule that can follow rewarded-video availability, idle shine and bounce,
// repeat-on-hold, a badge, text and icon setters, fading and an unlock animation.
//
//   m_sub = button.onClick.Subscribe([this] { OnPlay(); });
//   button.SetIsInteractable(false);          // greyed: veil shown, idle animations off
//   button.SetText("Collect");
//   button.ShowNotification("3");
//
// The button is interactable when isInteractable() is set and, for an ad button
// (m_adButton), a rewarded video can be watched. An ad button is subscribed to the
// availability notification only when it is one at creation; with ads disabled in the
// configuration it deactivates itself for good at creation. Holding a repeat button
// (m_repeatOnHold) clicks once on the first frame past m_holdDelay and then every
// m_holdFrequency seconds, besides the normal click on release. Fields the template
// sets: the references below (all optional but m_animationTransform, the texts, the
// icons and the unlock objects where used) and the switches and timings.
//
// onClick hides the engine Button's own click event on purpose: screens subscribe to
// the reaction, not to the raw click.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/sprite.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/action.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace Zorvan::UI {

class PushButton : public engine::Button {
  public:
    // Raised whenever the interactable state changes, after the button's own reaction.
    engine::Event<bool> onInteractableChangeAction;
    // Raised near the end of the unlock animation.
    engine::Action onUnlockAnimationFinishedAction;

    engine::Ref<engine::RectTransform> m_animationTransform;
    engine::Ref<engine::CanvasGroup> m_fadeGroup;
    engine::Ref<engine::Object> m_blackVeilGameObject;
    engine::Ref<engine::Object> m_selectedGameObject;
    bool m_playPSOnClick = true;
    engine::Ref<engine::ParticleSystemComponent> m_clickParticles;
    std::vector<engine::Ref<engine::Text>> m_texts;
    std::vector<engine::Ref<engine::UiImage>> m_icons;
    bool m_useNotification = false;
    engine::Ref<engine::Object> m_notificationParent;
    engine::Ref<engine::Text> m_notificationText;
    bool m_isUnlockable = false;
    engine::Ref<engine::Object> m_unlockFXGO;
    engine::Ref<engine::ParticleSystemComponent> m_unlockPS;
    bool m_isShining = false;
    engine::Ref<engine::UiImage> m_shineImage;
    float m_shineStartDelay = 0.5f;
    float m_shinePauseDuration = 2.f;
    float m_shineDuration = 2.f;
    bool m_isBouncing = false;
    float m_bounceStartDelay = 0.5f;
    float m_bouncePauseDuration = 2.f;
    float m_bounceDuration = 0.4f;
    bool m_bounceOnClick = false;
    bool m_repeatOnHold = false;
    float m_holdFrequency = 0.f;
    float m_holdDelay = 0.f;
    bool m_adButton = false;

    // The click notification of the button (the engine Button's own event is hidden).
    engine::Event<> onClick;
    // Raised by UpdateInteractableState when the state changes.
    engine::Event<bool> onInteractableChange;

    // ---- properties ----
    bool isInteractable() const { return m_isInteractable; }
    void SetIsInteractable(bool interactable);
    bool AdButton() const { return m_adButton; }
    void SetAdButton(bool adButton) { m_adButton = adButton; }
    std::string text() const;
    void SetText(const std::string& text);
    void SetTextColor(const engine::Color& color);
    engine::Sprite icon() const;
    // Every icon image shows `sprite`, and only a real sprite keeps the images visible.
    void SetIcon(const engine::Sprite& sprite);
    void SetIconColor(const engine::Color& color);
    engine::ParticleSystemComponent* particleSystem() const { return m_clickParticles.get(); }
    engine::RectTransform& rectTransform() const;

    bool isHolding() const { return m_isHolding; }
    bool isAdAvailable() const { return m_isAdAvailable; }

    // ---- operations ----
    void UpdateInteractableState();
    // Reads the rewarded-video availability again and updates the state: for a button that
    // became an ad button after it was enabled.
    void RefreshAdAvailability();
    void ShowNotification(const std::string& notificationTxt);
    void HideNotification();
    void SetSelected(bool active);
    // Not interactable, faded out and transparent to touches; Show undoes it.
    void Hide(float fadeTime);
    void Show(float fadeTime);
    // Fades the button's own group alpha, when it has one.
    void Fade(float fadeValue, float time);
    void LaunchUnlockAnimation();
    void StartShining();
    void StopShining();
    void StartBouncing();
    void StopBouncing();
    void ResetOnClick() { onClick.Clear(); }
    // Raises onClick without the click reaction.
    void InvokeOnClick() { onClick.Invoke(); }

    // ---- hooks ----
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

  private:
    // The click reaction: run by the engine button's click and by repeat-on-hold.
    void OnClick();
    void OnInteractableChange(bool value);
    void OnRewardedVideoAvailabilityChange(bool available);
    void EndHold() { m_isHolding = false; }
    void StartShineLoop();
    void StartBounceLoop();
    void KillShineLoop();
    void KillBounceLoop();
    engine::Sequence ScaleSequence(std::initializer_list<float> scales);
    engine::Routine UnlockAnimationCR();
    void KillGroupTweens(const engine::CanvasGroup& group);

    float m_holdTimer = 0.f;
    float m_holdFrequencyTimer = 0.f;
    bool m_isHolding = false;
    bool m_isClicked = false;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Sequence m_shineSequence;
    engine::Sequence m_shineStartDelaySequence;
    engine::Sequence m_bounceSequence;
    engine::Sequence m_bounceSequenceOnPointer;
    engine::Sequence m_bounceSequenceOnClick;
    engine::Sequence m_bounceStartDelaySequence;
    engine::Tween m_fadeGroupTween;  // Show / Hide on m_fadeGroup
    engine::Tween m_fadeTween;       // Fade on m_canvasGroup
    bool m_isInteractable = true;
    bool m_isAdAvailable = false;
    engine::Subscription m_engineClick;
    engine::Subscription m_interactableChanged;
    engine::Subscription m_availabilityChanged;
};

}  // namespace Zorvan::UI
