// Events: ordered lists of handlers called with the same arguments.
//
//   Event<int> onChange;
//   Subscription s = onChange.Subscribe([](int v) { ... });   // removed when s dies
//   onChange.Add(this, &Widget::OnChange);                    // paired with Remove
//   onChange.Invoke(3);
//
// Handlers run in subscription order. A handler added twice runs twice, and Remove
// takes away one registration (the most recent). During a call, a handler added is
// not called until the next call, and a handler removed that has not been reached
// yet is skipped. InvokeAndClear() is the one-shot form: call, then empty the list.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

namespace detail {
class EventCore {
  public:
    virtual ~EventCore() = default;
    virtual void RemoveById(std::uint64_t id) = 0;
};
}  // namespace detail

// Keeps a handler registered while it lives. Move-only; disconnects in its destructor.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto core = core_.lock()) {
            core->RemoveById(id_);
        }
        core_.reset();
        id_ = 0;
    }
    bool connected() const { return !core_.expired() && id_ != 0; }

  private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler fn) { return Subscription(core_, core_->Append(std::move(fn), Key{})); }

    template <class T>
    void Add(T* obj, void (T::*fn)(Args...)) {
        core_->Append([obj, fn](Args... args) { (obj->*fn)(std::forward<Args>(args)...); }, MakeKey(obj, fn));
    }
    template <class T>
    void Remove(T* obj, void (T::*fn)(Args...)) {
        core_->RemoveLast(MakeKey(obj, fn));
    }
    void Add(void (*fn)(Args...)) { core_->Append(fn, MakeKey(static_cast<void*>(nullptr), fn)); }
    void Remove(void (*fn)(Args...)) { core_->RemoveLast(MakeKey(static_cast<void*>(nullptr), fn)); }

    void Invoke(Args... args) { core_->Dispatch(std::forward<Args>(args)...); }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    // Calls every handler once, then removes them all (handlers added during the call stay).
    void InvokeAndClear(Args... args) {
        const std::uint64_t last = core_->nextId - 1;
        core_->Dispatch(std::forward<Args>(args)...);
        core_->RemoveUpTo(last);
    }

    void Clear() { core_->RemoveUpTo(core_->nextId - 1); }
    bool empty() const { return count() == 0; }
    std::size_t count() const {
        std::size_t n = 0;
        for (const auto& s : core_->slots) {
            n += s.removed ? 0 : 1;
        }
        return n;
    }

  private:
    struct Key {
        const void* obj = nullptr;
        std::string fn;  // bytes of the function pointer; empty for lambdas
        std::type_index type = typeid(void);
        bool operator==(const Key&) const = default;
    };

    template <class T, class F>
    static Key MakeKey(T* obj, F fn) {
        std::string bytes(sizeof(F), '\0');
        std::memcpy(bytes.data(), &fn, sizeof(F));
        return Key{obj, std::move(bytes), typeid(T)};
    }

    struct Slot {
        std::uint64_t id;
        Handler fn;
        Key key;
        bool removed = false;
    };

    struct Core final : detail::EventCore {
        // A deque keeps elements in place when handlers are appended during a call.
        std::deque<Slot> slots;
        std::uint64_t nextId = 1;
        int depth = 0;

        std::uint64_t Append(Handler fn, Key key) {
            const std::uint64_t id = nextId++;
            slots.push_back(Slot{id, std::move(fn), std::move(key)});
            return id;
        }
        void RemoveById(std::uint64_t id) override {
            for (auto& s : slots) {
                if (s.id == id) {
                    s.removed = true;
                }
            }
            Compact();
        }
        void RemoveLast(const Key& key) {
            for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
                if (!it->removed && !it->key.fn.empty() && it->key == key) {
                    it->removed = true;
                    break;
                }
            }
            Compact();
        }
        void RemoveUpTo(std::uint64_t lastId) {
            for (auto& s : slots) {
                if (s.id <= lastId) {
                    s.removed = true;
                }
            }
            Compact();
        }
        void Compact() {
            if (depth == 0) {
                std::erase_if(slots, [](const Slot& s) { return s.removed; });
            }
        }
        template <class... A>
        void Dispatch(A&&... args) {
            const std::size_t n = slots.size();
            ++depth;
            struct Guard {
                Core* c;
                ~Guard() {
                    if (--c->depth == 0) {
                        c->Compact();
                    }
                }
            } guard{this};
            for (std::size_t i = 0; i < n; ++i) {
                if (!slots[i].removed) {
                    slots[i].fn(args...);
                }
            }
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace engine
