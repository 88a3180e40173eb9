// Animator: a component that plays animation clips through a small state machine.
//
//   auto& anim = panel.AddComponent<Animator>();
//   anim.AddState("Hidden");                              // the first state is the default
//   anim.AddState("Show", showClip);
//   anim.AddState("Visible", visibleClip);
//   anim.AddTriggerTransition("Hidden", "Show", "Show");
//   anim.AddExitTransition("Show", "Visible");            // when "Show" has played once
//   anim.AddBoolTransition(Animator::kAnyState, "Hidden", "open", false);
//   anim.Bind("alpha", [&group](float a) { group.SetAlpha(a); });
//   anim.onEvent.Subscribe([](const std::string& name) { ... });   // keep the Subscription
//   anim.SetTrigger("Show");
//
// States play one clip each (or none), at the state's speed × the animator's speed.
// Transitions are instant (no cross-fades) and are taken when all of their conditions
// hold: a trigger (set by SetTrigger, consumed by the transition that uses it, kept
// until then), bools that must have given values, and an exit time in normalised time
// of the source state (1 = the clip's end; with a looping clip, 2 = the end of the
// second loop). A transition with an exit time is taken at that exact point of the clip
// (the rest of the frame's time goes on in the next state); one without is taken at
// the start of the next update. Transitions from kAnyState apply in every state except
// their own target. Several ready at once: the earliest exit point wins, then the one
// added first.
//
// The animator updates in OnLateFrame, after OnFrame, routines and tweens, so a trigger
// set anywhere in a frame takes effect in that frame; it advances by the scaled frame
// time, or the unscaled one with useUnscaledTime. Each update applies the clip's values
// to the bound setters (unbound tracks are ignored), then dispatches the clip events it
// passed, in time order: an event fires once each time the play head reaches it, so once
// per loop, and an event at the point where a state is entered fires on entry.
//
// When disabled (unless keepStateOnDisable), the animator forgets its state, triggers
// and bools; when enabled with no state it enters the default state.
//
// Names are checked: a trigger that no transition uses, or an event handler for a name
// that none of the states' clips has, is a mistake in the caller (a renamed state
// machine). With strictNames (on in debug builds) it throws std::invalid_argument;
// otherwise it is logged as an error and ignored.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

struct AnimatorTransition {
    std::string from;  // a state, or Animator::kAnyState
    std::string to;
    std::string trigger;                              // empty: no trigger needed
    std::vector<std::pair<std::string, bool>> bools;  // each must have this value
    std::optional<float> exitTime;                    // normalised time of `from`
};

class Animator : public Component {
  public:
    static constexpr std::string_view kAnyState = "Any State";

    // ---- building --------------------------------------------------------------------
    // Throws std::invalid_argument for an empty or repeated name, or a negative speed.
    Animator& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.f);
    // The state entered at enable; the first state added unless set.
    void SetDefaultState(std::string_view name);
    // Throws std::invalid_argument for an unknown state or a transition with no condition.
    Animator& AddTransition(AnimatorTransition transition);
    Animator& AddTriggerTransition(std::string from, std::string to, std::string trigger);
    Animator& AddBoolTransition(std::string from, std::string to, std::string name, bool value);
    Animator& AddExitTransition(std::string from, std::string to, float exitTime = 1.f);
    // Routes a track's property to a setter; a second Bind for the same property replaces it.
    void Bind(std::string property, std::function<void(float)> setter);

    // ---- parameters ------------------------------------------------------------------
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { triggers_.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers_.contains(name); }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    // False for a bool never set.
    bool GetBool(const std::string& name) const;

    // ---- playing ---------------------------------------------------------------------
    // Jumps to a state at once, at a normalised time of its clip (0 = start). Throws
    // std::invalid_argument for an unknown state.
    void Play(std::string_view state, float normalizedTime = 0.f);
    // Empty before the first state is entered.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    // Seconds into the current state's clip, counting loops (not wrapped).
    float stateTime() const { return static_cast<float>(time_); }
    // stateTime / clip length: its whole part counts the loops played; 1 for a state
    // without a clip or with an empty one.
    float normalizedTime() const;

    // Advances by `deltaTime` seconds (before speeds), as OnLateFrame does every frame.
    void Update(float deltaTime);

    float speed = 1.f;
    bool useUnscaledTime = false;
    bool keepStateOnDisable = false;
    Event<const std::string&> onEvent;
    // Runs `handler` each time the clip event `name` fires (see strictNames for an
    // unknown name). Keep the Subscription.
    [[nodiscard]] Subscription OnEvent(const std::string& name, std::function<void()> handler);

#ifdef NDEBUG
    static inline bool strictNames = false;
#else
    static inline bool strictNames = true;
#endif

    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

  private:
    struct State {
        std::string name;
        AnimationClipPtr clip;
        float speed;
        float length() const { return clip ? clip->length() : 0.f; }
    };

    int FindState(std::string_view name) const;
    void UnknownName(const std::string& what) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Enter(int state, double time);
    void CollectEvents(double from, double to, std::vector<std::string>& out);
    void ApplyPose();

    std::vector<State> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, std::function<void(float)>> setters_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    int defaultState_ = -1;
    int current_ = -1;
    double time_ = 0.0;         // double: a looping idle counts up for as long as it plays
    bool fireAtEntry_ = false;  // events at the entry point have not fired yet
};

}  // namespace engine
