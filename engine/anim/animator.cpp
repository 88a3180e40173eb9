/*
 * Runs a state machine over animation clips and turns its play head into setter calls and event
 * callbacks. States and transitions are appended first, because adding a transition or setting a
 * trigger checks names against what is already there. OnLateFrame picks the time step and calls
 * Update, which walks the play head through as many transitions as the step covers, gathering
 * event names on the way. Only then is the final state's pose applied and the events sent out. The
 * play head, current_ and time_, is shared by all of this and moves to another state through
 * Enter.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace engine {

// Returns normally when strictNames is off, so each caller decides what happens next: SetTrigger
// drops the trigger, while OnEvent still subscribes the handler.
void Animator::UnknownName(const std::string& what) const {
    const std::string message = "Animator of \"" + object().name() + "\": " + what;
    if (strictNames) {
        throw std::invalid_argument(message);
    }
    Log::Error(message);
}

void Animator::SetTrigger(const std::string& name) {
    const bool used = std::any_of(transitions_.begin(), transitions_.end(),
                                  [&name](const AnimatorTransition& t) { return t.trigger == name; });
    if (!used) {
        UnknownName("no transition uses the trigger \"" + name + "\"");
        return;
    }
    triggers_.insert(name);
}

Subscription Animator::OnEvent(const std::string& name, std::function<void()> handler) {
    const bool known = std::any_of(states_.begin(), states_.end(), [&name](const State& s) {
        return s.clip && std::any_of(s.clip->events().begin(), s.clip->events().end(),
                                     [&name](const AnimationEvent& e) { return e.name == name; });
    });
    // Without strictNames the subscription is made anyway, so the handler does run if a state
    // whose clip has this event is added later.
    if (!known) {
        UnknownName("no clip has the event \"" + name + "\"");
    }
    return onEvent.Subscribe([name, handler = std::move(handler)](const std::string& fired) {
        if (fired == name) {
            handler();
        }
    });
}

namespace {
// Bounds the work of one update when transitions chain through empty states or a
// huge speed runs a looping clip many times over.
constexpr int kMaxTransitionsPerUpdate = 16;
constexpr double kMaxLoopsPerUpdate = 1000.0;
}  // namespace

Animator& Animator::AddState(std::string name, AnimationClipPtr clip, float speed) {
    if (name.empty() || name == kAnyState || FindState(name) >= 0) {
        throw std::invalid_argument("animator state name \"" + name + "\" is empty, reserved or taken");
    }
    // Written as a negated comparison so that NaN is rejected too; `speed < 0` would let it
    // through.
    if (!(speed >= 0.f)) {
        throw std::invalid_argument("animator state \"" + name + "\" needs a speed of 0 or more");
    }
    states_.push_back(State{std::move(name), std::move(clip), speed});
    // Still negative only while no state exists, since SetDefaultState accepts existing states
    // only; the state just pushed is therefore index 0.
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return *this;
}

void Animator::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        throw std::invalid_argument("no animator state \"" + std::string(name) + "\"");
    }
    defaultState_ = index;
}

Animator& Animator::AddTransition(AnimatorTransition transition) {
    if (transition.from != kAnyState && FindState(transition.from) < 0) {
        throw std::invalid_argument("transition from unknown state \"" + transition.from + "\"");
    }
    if (FindState(transition.to) < 0) {
        throw std::invalid_argument("transition to unknown state \"" + transition.to + "\"");
    }
    // A transition with no condition would be taken at the start of every update spent in its
    // source state.
    if (transition.trigger.empty() && transition.bools.empty() && !transition.exitTime) {
        throw std::invalid_argument("transition " + transition.from + " -> " + transition.to +
                                    " has no condition");
    }
    transitions_.push_back(std::move(transition));
    return *this;
}

Animator& Animator::AddTriggerTransition(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.trigger = std::move(trigger);
    return AddTransition(std::move(t));
}

Animator& Animator::AddBoolTransition(std::string from, std::string to, std::string name, bool value) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.bools.emplace_back(std::move(name), value);
    return AddTransition(std::move(t));
}

Animator& Animator::AddExitTransition(std::string from, std::string to, float exitTime) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.exitTime = exitTime;
    return AddTransition(std::move(t));
}

void Animator::Bind(std::string property, std::function<void(float)> setter) {
    setters_[std::move(property)] = std::move(setter);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = FindState(state);
    if (index < 0) {
        throw std::invalid_argument("no animator state \"" + std::string(state) + "\"");
    }
    // Moves the play head only; the pose and any event at this point wait for the next Update. A
    // state without a clip has length 0, so it starts at 0 whatever the normalized time.
    Enter(index, static_cast<double>(normalizedTime) * states_[static_cast<std::size_t>(index)].length());
}

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    return current_ < 0 ? kNone : states_[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    if (current_ < 0) {
        return 0.f;
    }
    const float length = states_[static_cast<std::size_t>(current_)].length();
    return length > 0.f ? static_cast<float>(time_ / length) : 1.f;
}

// Returns an index that stays valid, because states are only ever appended; -1 means not found.
int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Tests the trigger and the bools only. Exit time is left to Update, which knows the stretch of
// time being covered.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (!t.trigger.empty() && !triggers_.contains(t.trigger)) {
        return false;
    }
    return std::all_of(t.bools.begin(), t.bools.end(), [this](const auto& condition) {
        return GetBool(condition.first) == condition.second;
    });
}

void Animator::Enter(int state, double time) {
    current_ = state;
    time_ = time;
    fireAtEntry_ = true;
}

void Animator::Update(float deltaTime) {
    if (current_ < 0) {
        if (defaultState_ < 0) {
            return;
        }
        Enter(defaultState_, 0.0);
    }
    // Names are copied and sent after the loop, when current_ and time_ are settled, so a handler
    // may call Play or set a trigger without disturbing this walk.
    std::vector<std::string> fired;
    double remaining = std::max(0.0, static_cast<double>(deltaTime) * speed);  // before state speeds
    for (int hops = 0;; ++hops) {
        const State& state = states_[static_cast<std::size_t>(current_)];
        const double length = state.length();
        const double from = time_;
        const double to = time_ + remaining * state.speed;

        const AnimatorTransition* next = nullptr;
        double nextAt = std::numeric_limits<double>::infinity();
        if (hops < kMaxTransitionsPerUpdate) {
            for (const AnimatorTransition& t : transitions_) {
                // Skipping an any-state transition into the current state keeps a bool that stays
                // true from restarting that state on every pass.
                const bool applies = t.from == state.name || (t.from == kAnyState && t.to != state.name);
                if (!applies || !ConditionsHold(t)) {
                    continue;
                }
                double at = from;
                if (t.exitTime) {
                    const double exitAt = static_cast<double>(*t.exitTime) * length;
                    if (exitAt > to) {
                        continue;
                    }
                    // If the exit point went by before the other conditions held, the transition
                    // is taken now, not back in the past.
                    at = std::max(from, exitAt);
                }
                // The strict comparison lets the transition added first win a tie.
                if (at < nextAt) {
                    next = &t;
                    nextAt = at;
                }
            }
        }
        // Also reached once the hop limit is used up; the time left is then spent in the current
        // state.
        if (next == nullptr) {
            CollectEvents(from, to, fired);
            time_ = to;
            break;
        }
        CollectEvents(from, nextAt, fired);
        // Converts clip time back to time before the state's speed. With speed 2, length 0.4, exit
        // time 1, a play head at 0.3 and 0.1 s remaining, the exit at 0.4 costs 0.05 s and leaves
        // 0.05 s for the next state. At speed 0 no clip time passes, so nothing is deducted and a
        // division by zero is avoided.
        if (state.speed > 0.f) {
            remaining = std::max(0.0, remaining - (nextAt - from) / state.speed);
        }
        // Consumed before the next pass, so one SetTrigger cannot drive two chained transitions.
        if (!next->trigger.empty()) {
            triggers_.erase(next->trigger);
        }
        Enter(FindState(next->to), 0.0);
    }
    // Applied once, for the state the walk ended in; states passed through within this update
    // never reach the setters.
    ApplyPose();
    for (const std::string& name : fired) {
        onEvent.Invoke(name);
    }
}

void Animator::CollectEvents(double from, double to, std::vector<std::string>& out) {
    // The window excludes its start, because the previous window included that point as its end;
    // only right after Enter is the start included. The flag is cleared before the early return,
    // so a state without events uses it up as well.
    const bool inclusive = fireAtEntry_;
    fireAtEntry_ = false;
    const State& state = states_[static_cast<std::size_t>(current_)];
    if (!state.clip || state.clip->events().empty()) {
        return;
    }
    auto inWindow = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    const double length = state.length();
    const auto& events = state.clip->events();
    if (!state.clip->loop() || length <= 0.0) {
        for (const AnimationEvent& e : events) {
            // An event placed beyond a length set shorter than its time never fires.
            if (e.time <= length && inWindow(e.time)) {
                out.push_back(e.name);
            }
        }
        return;
    }
    // A looping clip repeats its events once per loop: loop k holds them at k × length.
    const double firstLoop = std::floor(from / length);
    // With length 0.5, an event at 0.1 and a window from 0.4 to 1.2, loops 0 to 2 are scanned and
    // the event fires at 0.6 and 1.1. Beyond the cap events are dropped, though Update still moves
    // time_ the whole way.
    const double lastLoop = std::min(std::floor(to / length), firstLoop + kMaxLoopsPerUpdate);
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        for (const AnimationEvent& e : events) {
            if (inWindow(k * length + e.time)) {
                out.push_back(e.name);
            }
        }
    }
}

void Animator::ApplyPose() {
    const State& state = states_[static_cast<std::size_t>(current_)];
    if (!state.clip) {
        return;
    }
    const double length = state.length();
    double t = time_;
    // A looping clip wraps, so exactly at its end it shows its first values; any other clip holds
    // its end. The length test keeps fmod from dividing by zero.
    if (state.clip->loop() && length > 0.0) {
        t = std::fmod(t, length);
    } else {
        t = std::min(t, length);
    }
    for (const AnimationTrack& track : state.clip->tracks()) {
        auto it = setters_.find(track.property);
        if (it != setters_.end() && it->second) {
            it->second(track.Evaluate(static_cast<float>(t)));
        }
    }
}

void Animator::OnEnable() {
    // A state chosen by Play while disabled, or kept through keepStateOnDisable, is left alone. If
    // no state exists yet, Update enters the default later.
    if (current_ < 0 && defaultState_ >= 0) {
        Enter(defaultState_, 0.0);
    }
}

void Animator::OnDisable() {
    if (keepStateOnDisable) {
        return;
    }
    current_ = -1;
    time_ = 0.0;
    fireAtEntry_ = false;
    triggers_.clear();
    bools_.clear();
}

void Animator::OnLateFrame() {
    const Time& t = time();
    Update(useUnscaledTime ? t.unscaledDeltaTime : t.frameDeltaTime);
}

}  // namespace engine
