// Action: a list of no-argument callbacks that is set, appended to, run and cleared.
//
//   Action onClosed;
//   onClosed = [] { ... };          // replaces whatever was there
//   onClosed += [] { ... };         // appends
//   onClosed.Invoke();              // runs them in order
//   onClosed.InvokeAndClear();      // the one-shot form
//   onClosed = nullptr;             // clears
//
// The fields that screens and effects hand to one another ("run this when the hide has
// finished") are plain callbacks owned by whoever holds the field, not subscriptions:
// nothing has to be kept alive to stay registered. Running takes a snapshot first, so a
// callback may set, append to or clear the action it was called from; what it appends
// runs on the next call (and survives InvokeAndClear).
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Action {
  public:
    using Callback = std::function<void()>;

    Action() = default;
    Action& operator=(std::nullptr_t) {
        callbacks_.clear();
        return *this;
    }
    Action& operator=(Callback fn) {
        callbacks_.clear();
        return *this += std::move(fn);
    }

    Action& operator+=(Callback fn) {
        if (fn) {
            callbacks_.push_back(std::move(fn));
        }
        return *this;
    }

    void Clear() { callbacks_.clear(); }
    bool empty() const { return callbacks_.empty(); }
    std::size_t count() const { return callbacks_.size(); }
    explicit operator bool() const { return !empty(); }

    void Invoke() const {
        const std::vector<Callback> snapshot = callbacks_;
        for (const Callback& fn : snapshot) {
            fn();
        }
    }
    void operator()() const { Invoke(); }

    // Runs what is registered now and removes it; callbacks added meanwhile stay.
    void InvokeAndClear() {
        std::vector<Callback> snapshot = std::move(callbacks_);
        callbacks_.clear();
        for (const Callback& fn : snapshot) {
            fn();
        }
    }

  private:
    std::vector<Callback> callbacks_;
};

}  // namespace engine
