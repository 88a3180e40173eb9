// Routines: sequences that run across frames, written as C++20 coroutines.
//
//   Routine Blink(Image& img) {
//       for (;;) { img.SetVisible(false); co_await Wait(0.4f); img.SetVisible(true); co_await NextFrame(); }
//   }
//   StartRoutine(Blink(image));            // from a component; runs at once until its first wait
//
// A routine belongs to the component that started it and stops when that component is
// disabled or destroyed. Awaitables: Wait(seconds) (scaled time), WaitRealtime(seconds),
// NextFrame(), EndOfFrame(), NextPhysicsStep(), Until(predicate), and another Routine
// (runs it to its end, then continues). Time-based waits and Until are checked once a
// frame after the components' OnFrame, and never in the frame the routine suspended in.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "engine/core/coroutine.h"

#include "engine/core/fwd.h"

// A routine awaiting another hands control over by symmetric transfer (the awaiter
// returns the handle to resume), which keeps the stack flat. WebAssembly without tail
// calls cannot express that, so there the awaiters resume the other routine directly
// instead: the same order of execution, one native frame deeper per nested await.
#if defined(__EMSCRIPTEN__) && !defined(ZORVAN_NO_SYMMETRIC_TRANSFER)
#define ZORVAN_NO_SYMMETRIC_TRANSFER 1
#endif
#ifdef ZORVAN_NO_SYMMETRIC_TRANSFER
#define ZORVAN_TRANSFER_RESULT void
#else
#define ZORVAN_TRANSFER_RESULT std::coroutine_handle<>
#endif

namespace engine {

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        ZORVAN_TRANSFER_RESULT await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another runs it to completion first.
    bool await_ready() const noexcept { return done(); }
    ZORVAN_TRANSFER_RESULT await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const {
        if (handle_ && handle_.promise().error) {
            std::rethrow_exception(handle_.promise().error);
        }
    }

  private:
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Identifies one started routine; stays valid (and reads as not running) after it ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, PhysicsStep, Until };

// Resumes the routines of one world at the frame's fixed points.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` at once up to its first wait. `owner` may be null for routines
    // that belong to no component (they run until they end or StopAll(nullptr)).
    RoutineHandle Start(const Component* owner, Routine routine, bool isDelayedCall = false);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    void StopDelayedCalls(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    bool HasDelayedCalls(const Component* owner) const;
    std::size_t count() const;

    void ResumeFrame();
    void ResumePhysicsStep();
    void ResumeEndOfFrame();

    // Used by the awaitables: records what the running routine waits for.
    static void Suspend(std::coroutine_handle<> h, WaitKind kind, double seconds = 0.0,
                        std::function<bool()> predicate = {});
    static void SetLeaf(std::coroutine_handle<> h);

  private:
    struct Entry;
    void Resume(Entry& entry);
    void Pass(WaitKind kind);
    void Compact();
    bool Ready(const Entry& e, WaitKind pass) const;

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        RoutineScheduler::Suspend(h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter Wait(float seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
inline detail::WaitAwaiter WaitRealtime(float seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
inline detail::WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0.0, {}};
}
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {WaitKind::Until, 0.0, std::move(predicate)};
}

}  // namespace engine
