/*
 * Runs coroutines in steps, each from one wait to the next. Start adds an entry and resumes it at
 * once; an awaitable then calls Suspend, which finds the entry through g_current and records the
 * wait. Later, Pass asks Ready which entries are due and hands those to Resume, which also logs an
 * uncaught error and destroys the frame of a routine that has ended. Finished entries stay in the
 * list until Compact may drop them, because a pass or an outer resume can still be using them.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// One started routine. root owns the outermost coroutine, while leaf is the one to resume next,
// often a routine nested inside it. until matters only to the two timed waits.
struct RoutineScheduler::Entry {
    std::uint64_t id = 0;
    const Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;
    bool isDelayedCall = false;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace {
// Frame durations are floats summed in doubles; a wait of 0.3 s must end on the
// frame whose clock reads 0.3 s even when the sum lands a hair below it.
constexpr double kTimeTolerance = 1e-5;

// The routine being resumed and the scheduler resuming it; a stack, since a
// routine may start another, which runs at once.
struct Current {
    RoutineScheduler* scheduler = nullptr;
    void* entry = nullptr;
    const Time* time = nullptr;
};
// Resume saves this and puts it back around each step, so the outer routine is current again once
// a nested start returns.
thread_local Current g_current;
}  // namespace

#ifdef ZORVAN_NO_SYMMETRIC_TRANSFER
// Nothing may touch the finished routine's frame after `next` runs: the parent may
// destroy it before control comes back here.
void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // SetLeaf has to come before the resume: the parent may suspend again at once and record its
    // own leaf, which a later call would overwrite.
    auto next = h.promise().continuation;
    if (next) {
        RoutineScheduler::SetLeaf(next);
        next.resume();
    }
}

void Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    auto child = handle_;  // `this` lives in the parent's frame, which may end below
    child.promise().continuation = parent;
    RoutineScheduler::SetLeaf(child);
    child.resume();
}
#else
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // The awaiting parent becomes the leaf and continues within the same step. An outermost
    // routine has no parent, so the no-op handle gives control back to Resume.
    auto next = h.promise().continuation;
    if (next) {
        RoutineScheduler::SetLeaf(next);
        return next;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    RoutineScheduler::SetLeaf(handle_);
    return handle_;
}
#endif

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

// Defined here because destroying entries_ needs the complete Entry type.
RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds,
                               std::function<bool()> predicate) {
    auto* entry = static_cast<Entry*>(g_current.entry);
    if (entry == nullptr) {
        std::fputs("fatal: a routine waited outside the routine scheduler\n", stderr);
        std::terminate();
    }
    entry->leaf = h;
    entry->kind = kind;
    // Lets Ready hold a wait begun in frame 10 until frame 11.
    entry->frame = g_current.time->frameCount;
    entry->predicate = std::move(predicate);
    if (kind == WaitKind::Seconds) {
        entry->until = g_current.time->time + seconds;
    } else if (kind == WaitKind::Realtime) {
        entry->until = g_current.time->unscaledTime + seconds;
    }
}

void RoutineScheduler::SetLeaf(std::coroutine_handle<> h) {
    if (auto* entry = static_cast<Entry*>(g_current.entry)) {
        entry->leaf = h;
        entry->kind = WaitKind::None;
    }
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine, bool isDelayedCall) {
    if (!routine.valid()) {
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->leaf = routine.handle();
    entry->root = std::move(routine);
    entry->isDelayedCall = isDelayedCall;
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    // The id is copied out before resuming: a routine that ends without waiting is finished by
    // then, and Compact may free its entry.
    const RoutineHandle handle{ref.id};
    Resume(ref);
    Compact();
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    const Current saved = g_current;
    g_current = Current{this, &e, &time_};
    e.running = true;
    e.kind = WaitKind::None;
    e.leaf.resume();
    e.running = false;
    g_current = saved;
    if (e.root.done()) {
        e.finished = true;
        // A nested routine's error is rethrown in its parent by await_resume, so it is logged here
        // only if it also escapes the root.
        if (auto error = e.root.handle().promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                Log::Error(std::string("routine stopped by an exception: ") + ex.what());
            } catch (...) {
                Log::Error("routine stopped by an unknown exception");
            }
        }
    }
    // A stop requested during the step takes effect here, now that the coroutine is suspended or
    // done and its frame can be destroyed.
    if (e.stopRequested || e.finished) {
        e.finished = true;
        e.root = Routine();
    }
}

bool RoutineScheduler::Ready(const Entry& e, WaitKind pass) const {
    if (e.finished || e.running) {
        return false;
    }
    switch (pass) {
        case WaitKind::PhysicsStep:
            return e.kind == WaitKind::PhysicsStep;
        case WaitKind::EndOfFrame:
            return e.kind == WaitKind::EndOfFrame;
        default:
            break;
    }
    // Physics and end-of-frame waits have returned above, so they can end in the same frame they
    // began.
    if (e.frame >= time_.frameCount) {
        return false;
    }
    switch (e.kind) {
        case WaitKind::Seconds:
            // A 0.3 s wait begun at 1.0 is due at 1.3; a clock reading 1.299995 already passes
            // with the tolerance added.
            return time_.time + kTimeTolerance >= e.until;
        case WaitKind::Realtime:
            return time_.unscaledTime + kTimeTolerance >= e.until;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Until:
            return !e.predicate || e.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::Pass(WaitKind kind) {
    // Holds back Compact, also when a resumed routine calls Start or Stop, so the indexes in this
    // loop keep naming the same entries.
    ++passDepth_;
    // Routines started during the pass are appended and are not due in it.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
        // This reference survives growth of entries_, since the vector holds pointers to the
        // entries.
        Entry& e = *entries_[i];
        if (Ready(e, kind)) {
            Resume(e);
        }
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeFrame() {
    // NextFrame stands for the whole frame pass: Ready also lets Seconds, Realtime and Until waits
    // through.
    Pass(WaitKind::NextFrame);
}
void RoutineScheduler::ResumePhysicsStep() {
    Pass(WaitKind::PhysicsStep);
}
void RoutineScheduler::ResumeEndOfFrame() {
    Pass(WaitKind::EndOfFrame);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        if (e->id == handle.id && !e->finished) {
            // A coroutine cannot be destroyed while it executes, so it is only flagged. It runs on
            // to its next wait or its end, and IsRunning stays true until then.
            if (e->running) {
                e->stopRequested = true;
            } else {
                e->finished = true;
                e->root = Routine();
            }
        }
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner == owner && !e.finished) {
            if (e.running) {
                e.stopRequested = true;
            } else {
                // Set before the frame is destroyed, so that a nested stop passes over this entry.
                e.finished = true;
                // Destroying a frame may run destructors that stop other routines.
                Routine dying = std::move(e.root);
            }
        }
    }
    Compact();
}

void RoutineScheduler::StopDelayedCalls(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner && e->isDelayedCall && !e->finished) {
            if (e->running) {
                e->stopRequested = true;
            } else {
                e->finished = true;
                e->root = Routine();
            }
        }
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // Finished entries can linger until Compact, so the flag decides and not mere presence in the
    // list.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->finished; });
}

bool RoutineScheduler::HasDelayedCalls(const Component* owner) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->owner == owner && e->isDelayedCall && !e->finished; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0) {
        return;
    }
    // Only entries no longer on the resume stack may be freed.
    std::erase_if(entries_, [](const auto& e) { return e->finished && !e->running; });
}

}  // namespace engine
