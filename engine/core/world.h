// The world: scenes, objects, time, routines and the frame.
//
// One World runs one game. RunFrame(dt) advances it by one frame in this order:
//   Input phase → physics steps (each: OnPhysicsStep on all, PhysicsWorldStep phase,
//   NextPhysicsStep routines) → OnStart of new components → OnFrame → routines →
//   Tweens phase → OnLateFrame → CameraBrain, Layout and Render phases → EndOfFrame
//   routines → destruction of objects destroyed this frame → a requested scene load.
// Engine modules hook into the phases (physics steps its world in PhysicsWorldStep,
// the tween player updates in Tweens, ...) and keep their per-world state as services
// (world.Get<PhysicsWorld>() creates it on first use, with the world as argument).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/math/types.h"

namespace engine {

enum class FramePhase { Input, PhysicsWorldStep, Tweens, CameraBrain, Layout, Render, Count };

// Where a frame's time went while enabled (for --report): the calling thread's CPU time
// per stage, summed over all frames and kept per frame for percentiles.
struct FrameProfile {
    enum Stage {
        Input,
        Physics,
        Start,
        Frame,
        Routines,
        Tweens,
        LateFrame,
        CameraBrain,
        Layout,
        Render,
        EndOfFrame,
        Count
    };
    static constexpr const char* kNames[Count] = {"input",    "physics", "start",     "frame",
                                                  "routines", "tweens",  "lateFrame", "cameraBrain",
                                                  "layout",   "render",  "endOfFrame"};
    bool enabled = false;
    double seconds[Count] = {};
    std::int64_t frames = 0;
    // Per enabled frame, each stage's CPU time in microseconds.
    std::vector<float> frameMicros[Count];

    // The q-quantile (0..1) of one stage's per-frame time, or of the whole frame
    // without the Render stage (stage == Count), in microseconds; 0 without frames.
    double Quantile(int stage, double q) const;
};

using SceneBuilder = std::function<void(World&, Scene&)>;

// Base of per-world services; destroyed after every scene, in reverse creation order.
class WorldService {
  public:
    virtual ~WorldService() = default;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    TemplateLibrary& templates() { return templates_; }

    // Scenes are registered in build order: the first gets index 0.
    void RegisterScene(std::string name, SceneBuilder builder);
    int sceneCount() const { return static_cast<int>(sceneBuilders_.size()); }
    int SceneIndex(std::string_view name) const;
    const std::string& SceneName(int buildIndex) const {
        return sceneBuilders_.at(static_cast<std::size_t>(buildIndex)).first;
    }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Replaces the active scene at the end of this frame. Throws for an unknown scene.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    // Replaces the active scene at once (start-up, tests).
    void LoadSceneNow(std::string_view name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    Event<Scene&> onSceneLoaded;

    Object& CreateObject(std::string name, Object* parent = nullptr);
    Object& Instantiate(const Template& t, Object* parent = nullptr);
    Object& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Destroys `object` after `seconds` of scaled time.
    void Destroy(Object& object, float seconds);

    // The first search for a type builds a list of its components, which is then kept
    // as components are created and destroyed: later searches cost only the matches.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : Registry(Registered<T>()).entries) {
            if (Usable(*c, includeInactive)) {
                return static_cast<T*>(Downcast<T>(c));
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : Registry(Registered<T>()).entries) {
            if (Usable(*c, includeInactive)) {
                out.push_back(Downcast<T>(c));
            }
        }
        return out;
    }
    // Calls `handler` with each component of type T (or a subtype) as it is created, in
    // creation order, just before its OnCreate, while the subscription lives. Systems that
    // pair components with their own state use it instead of searching every frame. The
    // handler may not create components; it should note the component and return.
    template <class T>
    Subscription OnCreated(std::function<void(T&)> handler) {
        return Registered<T>().created.Subscribe(
            [h = std::move(handler)](Component& c) { h(*Downcast<T>(&c)); });
    }

    void RunFrame(float unscaledDeltaTime);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Event<>& phase(FramePhase p) { return phases_[static_cast<std::size_t>(p)]; }
    // Counts changes of any object's layer, so systems that mirror layers look only then.
    std::uint64_t layerChangeCount() const { return layerChanges_; }
    // Counts edits of the scene's shape: a transform's local values, an object's activity,
    // parent or sibling order, a component added, enabled, disabled or destroyed. Systems
    // that derive state from the hierarchy (the canvas layout) reuse it while this holds.
    std::uint64_t editCount() const { return edits_; }
    void CountEdit() { ++edits_; }
    FrameProfile& profile() { return profile_; }

    template <class T>
    T& Get() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) {
            return static_cast<T&>(*it->second);
        }
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.emplace(typeid(T), &ref);
        serviceOrder_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* TryGet() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    friend class Object;
    friend class Component;

    struct ConstructionScope;

    // Components of one type (and its subtypes), in creation order.
    struct TypeRegistry {
        bool (*matches)(Component*) = nullptr;
        std::vector<Component*> entries;
        std::vector<const Component*> removed;  // destroyed, not yet taken out of entries
        Event<Component&> created;
    };
    template <class T>
    static T* Downcast(Component* c) {
        if constexpr (std::is_polymorphic_v<T> && !std::is_same_v<T, Component>) {
            return dynamic_cast<T*>(c);
        } else {
            return c;
        }
    }
    template <class T>
    TypeRegistry& Registered() const {
        TypeRegistry& r = registries_[typeid(T)];
        if (r.matches == nullptr) {
            r.matches = [](Component* c) { return Downcast<T>(c) != nullptr; };
            for (Component* c : live_) {
                if (c != nullptr && r.matches(c)) {
                    r.entries.push_back(c);
                }
            }
        }
        return r;
    }
    // Takes destroyed components out of the list before it is read or grown.
    static TypeRegistry& Registry(TypeRegistry& r);

    static bool Usable(const Component& c, bool includeInactive) {
        return !c.destroying_ && (includeInactive || c.isActiveAndEnabled());
    }

    // Lifecycle plumbing shared by objects and components.
    void OnComponentAttached(Component& c);
    void AwakenPending();
    void AwakenTree(Object& root);
    void Awaken(Component& c);
    void EnableHook(Component& c);
    void DisableHook(Component& c);
    void ActivationChanged(Object& o, bool nowActive);
    void RunStarts();
    void ProcessDestroyQueue();
    void DestroyTreeHooks(Object& o);
    void DestroyComponentHooks(Component& c);
    void UnloadScene(Scene& scene);
    void BuildScene(std::string_view name);
    std::unique_ptr<Object> Detach(Object& o);
    void AttachRoot(std::unique_ptr<Object> o, Scene& scene);
    template <class F>
    void ForEachHook(std::size_t hook, F&& f);
    void CompactLists();

    Time time_;
    Random random_;
    RoutineScheduler routines_;
    TemplateLibrary templates_;
    std::array<Event<>, static_cast<std::size_t>(FramePhase::Count)> phases_;
    FrameProfile profile_;

    std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> activeScene_;
    std::optional<std::string> pendingScene_;

    std::vector<Component*> live_;  // components whose OnCreate ran, in that order; null = gone
    // The same, per frame hook, without those that do not override it.
    std::array<std::vector<Component*>, Component::kHookCount> hookLists_;
    mutable std::unordered_map<std::type_index, TypeRegistry> registries_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startScratch_;  // RunStarts' batch, kept for its capacity
    std::vector<Ref<Object>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<Object>> pendingAwake_;
    bool listsHaveGaps_ = false;  // live_ or a hook list holds nulls to take out
    std::uint64_t edits_ = 0;
    int constructionDepth_ = 0;
    double physicsAccumulator_ = 0.0;
    std::uint64_t layerChanges_ = 0;
    bool quitRequested_ = false;
    bool tearingDown_ = false;

    std::map<std::type_index, WorldService*> services_;
    std::vector<std::unique_ptr<WorldService>> serviceOrder_;
};

}  // namespace engine
