// Components: the behaviour attached to objects.
//
// Subclass Component and override the hooks you need. Hooks, in the order of a frame:
//   OnCreate()            once, when the object is first active (inside Instantiate, after
//                         the template has been built, so fields set by the template exist)
//   OnEnable()            each time the component becomes active and enabled
//   OnStart()             once, before the component's first physics step or frame
//   OnPhysicsStep()       every fixed physics step, before the physics world steps
//   OnTriggerEnter/Exit, OnCollisionEnter/Exit   after the world step that began/ended a contact
//   OnFrame()             every frame
//   OnLateFrame()         every frame, after routines and tweens
//   OnDisable()           each time it stops being active and enabled (also before destroy);
//                         its routines and delayed calls stop here
//   OnDestroy()           once, at the end of the frame in which it or its object was destroyed
//   OnApplicationPause(b) when the application goes to (true) or leaves (false) the background
//   OnApplicationQuit()   once, before the application closes
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Component : public Tracked {
  public:
    Component() = default;
    virtual ~Component() = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool destroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const;

    // Routines belong to this component: they stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    // Calls `fn` after `seconds` of scaled time, unless this component is disabled first.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvokes();
    bool IsInvoking() const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The world calls these only on components that override them: the base versions
    // note that they were reached, and the component leaves that hook's list.
    virtual void OnPhysicsStep() { skippedHooks_ |= kPhysicsStepHook; }
    virtual void OnFrame() { skippedHooks_ |= kFrameHook; }
    virtual void OnLateFrame() { skippedHooks_ |= kLateFrameHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableHookRan_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    std::size_t liveIndex_ = 0;  // slot in the world's list of created components

    // The frame hooks the world keeps lists for, and their bits in skippedHooks_.
    enum HookSlot : std::size_t { kPhysicsStepSlot, kFrameSlot, kLateFrameSlot, kHookCount };
    static constexpr std::uint8_t kPhysicsStepHook = 1u << kPhysicsStepSlot;
    static constexpr std::uint8_t kFrameHook = 1u << kFrameSlot;
    static constexpr std::uint8_t kLateFrameHook = 1u << kLateFrameSlot;
    std::uint8_t skippedHooks_ = 0;           // hooks this component does not override
    std::size_t hookIndex_[kHookCount] = {};  // slots in the world's per-hook lists
};

}  // namespace engine

// Component::GetComponent is defined at the end of object.h.
#include "engine/core/object.h"
