// Weak references between objects and components.
//
// A Ref<T> reads as empty once the object or component it names has been destroyed
// (destruction happens at the end of the frame in which Destroy was called). Hold a
// Ref in a member; hold a raw pointer only for the length of a call.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

// Base of everything a Ref can name: owns the token that expires with the instance.
class Tracked {
  public:
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    std::weak_ptr<const void> lifeToken() const { return life_; }

  protected:
    Tracked() : life_(std::make_shared<char>('\0')) {}
    ~Tracked() = default;

  private:
    std::shared_ptr<char> life_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) {
            life_ = p->lifeToken();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) {
            life_ = other.token();
        }
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T& operator*() const { return *checked(); }
    T* operator->() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    const std::weak_ptr<const void>& token() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    T* checked() const {
        T* p = get();
        if (p == nullptr) {
            throw std::logic_error("use of an empty or destroyed reference");
        }
        return p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
