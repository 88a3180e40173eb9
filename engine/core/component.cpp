/*
 * Ties a component to the world of its object: a change of the enabled flag becomes an enable or
 * disable hook, and routines and delayed calls go to the world's scheduler with this component as
 * their owner. Starting either needs a created, enabled component on an active object; otherwise
 * an error is logged and nothing is scheduled.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Both parameters are taken by value so the coroutine frame keeps them alive through the wait,
// after Invoke has returned.
Routine DelayedCall(std::function<void()> fn, float seconds) {
    co_await Wait(seconds);
    fn();
}
}  // namespace

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const Time& Component::time() const {
    return object_->world().time();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && object_ != nullptr && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, so a change made before creation or under an inactive object is
    // remembered without running a hook.
    if (!created_ || !object_->activeInHierarchy() || destroying_) {
        return;
    }
    if (enabled) {
        world().EnableHook(*this);
    } else {
        world().DisableHook(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Error("a routine cannot start on the inactive component of \"" + object_->name() + "\"");
        return {};
    }
    return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    world().routines().StopAll(this);
}

void Component::Invoke(std::function<void()> fn, float seconds) {
    if (!isActiveAndEnabled()) {
        Log::Error("a delayed call cannot start on the inactive component of \"" + object_->name() + "\"");
        return;
    }
    world().routines().Start(this, DelayedCall(std::move(fn), seconds), true);
}

void Component::CancelInvokes() {
    world().routines().StopDelayedCalls(this);
}

bool Component::IsInvoking() const {
    return world().routines().HasDelayedCalls(this);
}

}  // namespace engine
