// Typed handles to device resources, and the pool that hands them out.
//
// A handle is an index into a pool plus the generation of the slot when it was issued.
// Freeing a slot bumps its generation, so a handle kept after its resource was destroyed
// no longer matches and `HandlePool::get` returns null instead of someone else's
// resource. Generation 0 never names anything: a default-constructed handle is "none".
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class Tag>
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(Handle, Handle) = default;
};

template <class T, class Tag>
class HandlePool {
  public:
    using HandleType = Handle<Tag>;

    HandleType insert(T value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.value.emplace(std::move(value));
        ++live_;
        return {index, slot.generation};
    }

    T* get(HandleType handle) {
        if (!handle || handle.index >= slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation && slot.value ? &*slot.value : nullptr;
    }
    const T* get(HandleType handle) const { return const_cast<HandlePool*>(this)->get(handle); }

    bool contains(HandleType handle) const { return get(handle) != nullptr; }

    // Removes the resource; returns it so the caller can release what it holds.
    std::optional<T> erase(HandleType handle) {
        if (!get(handle)) {
            return std::nullopt;
        }
        Slot& slot = slots_[handle.index];
        std::optional<T> value = std::move(slot.value);
        slot.value.reset();
        // Skip 0 on wrap-around so a recycled slot never issues the "none" handle.
        if (++slot.generation == 0) {
            slot.generation = 1;
        }
        free_.push_back(handle.index);
        --live_;
        return value;
    }

    std::size_t size() const { return live_; }

    template <class Fn>
    void forEach(Fn&& fn) {
        for (Slot& slot : slots_) {
            if (slot.value) {
                fn(*slot.value);
            }
        }
    }

  private:
    struct Slot {
        std::optional<T> value;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace engine
