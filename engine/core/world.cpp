/*
 * Runs the life of scenes, objects and components, and the order of a frame. Awaken enters a
 * component into the live, hook and type lists and runs its create and enable hooks; RunStarts
 * later starts it, and from then on ForEachHook calls it in the frame passes. Destroy marks its
 * target and queues it, and ProcessDestroyQueue runs the final hooks and frees it near the end of
 * RunFrame. Because hooks can change these lists while they are being walked, removed components
 * leave null slots, which CompactLists closes once the passes are over.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {
// In seconds. A step still runs when rounding leaves the accumulator this little short of it; the
// accumulator then dips just below zero and carries the difference on.
constexpr double kStepTolerance = 1e-7;

// The Ref is taken by value, so it lives in the coroutine frame through the wait and reads as
// empty if the object is gone by then.
Routine DestroyLater(Ref<Object> target, float seconds) {
    co_await Wait(seconds);
    if (Object* o = target.get()) {
        o->world().Destroy(*o);
    }
}
}  // namespace

// Holds template and scene builds: hooks of what they create run when the last one ends.
struct World::ConstructionScope {
    World& world;
    // A depth rather than a flag, so a template instantiated inside a scene build does not end the
    // outer hold. The destructor lowers it on an exception too.
    explicit ConstructionScope(World& w) : world(w) { ++world.constructionDepth_; }
    ~ConstructionScope() { --world.constructionDepth_; }
};

// Scene's constructor is private and World is its friend, so the scenes are made with new here;
// std::make_unique could not reach it. Until a scene is loaded, root objects go into "Untitled".
World::World()
    : routines_(time_),
      persistentScene_(new Scene(*this, "DontDestroyOnLoad", -1)),
      activeScene_(new Scene(*this, "Untitled", -1)) {}

// Scenes go before the services, so destroy hooks run while the services are still held. The queue
// is then drained for whatever those hooks destroyed, and serviceOrder_ is emptied from the back,
// last entry first.
World::~World() {
    tearingDown_ = true;
    UnloadScene(*activeScene_);
    UnloadScene(*persistentScene_);
    ProcessDestroyQueue();
    while (!serviceOrder_.empty()) {
        serviceOrder_.pop_back();
    }
    services_.clear();
}

// ---- scenes -------------------------------------------------------------------------

void World::RegisterScene(std::string name, SceneBuilder builder) {
    // A known name has its builder replaced in place, which leaves the build indices of all scenes
    // unchanged.
    for (auto& [n, b] : sceneBuilders_) {
        if (n == name) {
            b = std::move(builder);
            return;
        }
    }
    sceneBuilders_.emplace_back(std::move(name), std::move(builder));
}

int World::SceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sceneBuilders_.size(); ++i) {
        if (sceneBuilders_[i].first == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Records the request for the end of RunFrame, so the calling hook's objects outlive the call. A
// later request in the same frame replaces this one. The name is checked here so that the
// exception reaches the caller.
void World::LoadScene(std::string_view name) {
    if (SceneIndex(name) < 0) {
        throw std::out_of_range("unknown scene \"" + std::string(name) + "\"");
    }
    pendingScene_ = std::string(name);
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        throw std::out_of_range("no scene at build index " + std::to_string(buildIndex));
    }
    pendingScene_ = sceneBuilders_[static_cast<std::size_t>(buildIndex)].first;
}

// Switches within the call: the active scene's objects are freed before it returns, so raw
// pointers into them must not be used afterwards. An unknown name throws before anything is
// unloaded, and a pending LoadScene is dropped.
void World::LoadSceneNow(std::string_view name) {
    if (SceneIndex(name) < 0) {
        throw std::out_of_range("unknown scene \"" + std::string(name) + "\"");
    }
    pendingScene_.reset();
    UnloadScene(*activeScene_);
    ProcessDestroyQueue();
    BuildScene(name);
}

void World::BuildScene(std::string_view name) {
    // The name must be registered, since the index is used below without a check; both callers see
    // to that.
    const int index = SceneIndex(name);
    activeScene_.reset(new Scene(*this, std::string(name), index));
    {
        ConstructionScope scope(*this);
        sceneBuilders_[static_cast<std::size_t>(index)].second(*this, *activeScene_);
    }
    // The block above has to close first, because AwakenPending does nothing while a construction
    // is open. Listeners of onSceneLoaded thus see created and enabled components, but OnStart
    // still waits for the next RunStarts.
    AwakenPending();
    onSceneLoaded.Invoke(*activeScene_);
}

void World::UnloadScene(Scene& scene) {
    // Every hook of the scene runs before any of its objects is freed.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
        // The size is read again on each turn because a hook may add a root to this scene.
        DestroyTreeHooks(*scene.roots_[i]);
    }
    scene.roots_.clear();
}

// ---- objects ------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(Object::CreationKey{}, *this, std::move(name));
    Object& ref = *owned;
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        AttachRoot(std::move(owned), *activeScene_);
        // A child needs no entry of its own, as AwakenTree reaches it through its parent.
        // Instantiate queues a template root that has a parent.
        if (constructionDepth_ > 0) {
            pendingAwake_.emplace_back(&ref);
        }
    }
    ref.RefreshActive();
    return ref;
}

Object& World::Instantiate(const Template& t, Object* parent) {
    Object* root = nullptr;
    {
        ConstructionScope scope(*this);
        root = &CreateObject(t.name, parent);
        try {
            if (t.build) {
                t.build(*root);
            }
        } catch (...) {
            // A half-built object never reaches the game: no hooks have run on it.
            Detach(*root);
            throw;
        }
        // The parent may have been awake for long, so nothing else would lead to this root. If the
        // parent is pending too, the second visit skips components already created.
        if (parent != nullptr) {
            pendingAwake_.emplace_back(root);
        }
    }
    // Inside an outer build this returns at once, and the hooks run when the outermost
    // construction ends.
    AwakenPending();
    return *root;
}

Object& World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Object* parent) {
    Object* root = nullptr;
    // The pose is set before the build, so the build already sees it, and after the parent is
    // linked, so world values convert correctly. Capturing by reference works because `placed`
    // does not outlive this call.
    const Template placed{t.name, [&](Object& o) {
                              o.transform().SetPosition(position);
                              o.transform().SetRotation(rotation);
                              if (t.build) {
                                  t.build(o);
                              }
                          }};
    root = &Instantiate(placed, parent);
    return *root;
}

// Marks the whole subtree at once, so the frame hooks skip it for the rest of the frame, while
// freeing waits for ProcessDestroyQueue. A later Destroy on a marked descendant or component
// returns early, since the queued root covers it.
void World::Destroy(Object& object) {
    if (object.destroying_) {
        return;
    }
    CountEdit();
    struct Mark {
        static void Run(Object& o) {
            o.destroying_ = true;
            for (auto& c : o.components_) {
                c->destroying_ = true;
            }
            for (auto& ch : o.children_) {
                Run(*ch);
            }
        }
    };
    Mark::Run(object);
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_) {
        return;
    }
    component.destroying_ = true;
    CountEdit();
    destroyComponents_.emplace_back(&component);
}

void World::Destroy(Object& object, float seconds) {
    // With a null owner, the countdown does not stop when some component is disabled.
    routines_.Start(nullptr, DestroyLater(Ref<Object>(&object), seconds));
}

// Hands ownership to the caller: dropping the result frees the object and its subtree, which is
// how Instantiate discards a failed build. The object must be linked to a parent or a scene on
// entry.
std::unique_ptr<Object> World::Detach(Object& o) {
    CountEdit();
    auto& list = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &o) {
            std::unique_ptr<Object> owned = std::move(*it);
            list.erase(it);
            o.parent_ = nullptr;
            o.scene_ = nullptr;
            return owned;
        }
    }
    throw std::logic_error("object \"" + o.name_ + "\" is not in the hierarchy");
}

void World::AttachRoot(std::unique_ptr<Object> o, Scene& scene) {
    o->parent_ = nullptr;
    o->scene_ = &scene;
    scene.roots_.push_back(std::move(o));
}

// ---- lifecycle ----------------------------------------------------------------------

void World::OnComponentAttached(Component& c) {
    CountEdit();
    // Components added during a build wait for AwakenPending, and those on an inactive object wait
    // for ActivationChanged.
    if (constructionDepth_ == 0 && c.object_->activeInHierarchy_ && !c.object_->destroying_) {
        Awaken(c);
    }
}

void World::AwakenPending() {
    if (constructionDepth_ > 0) {
        return;
    }
    // In creation order: an outer template's root comes before what its build made.
    while (!pendingAwake_.empty()) {
        // The list is taken out before any hook runs, so an Instantiate called from a hook finds
        // just its own entries and awakens them before it returns.
        auto pending = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& ref : pending) {
            if (Object* o = ref.get()) {
                AwakenTree(*o);
            }
        }
    }
}

void World::AwakenTree(Object& root) {
    if (!root.activeInHierarchy_ || root.destroying_) {
        return;
    }
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        // Checked again for each component, since an earlier hook may have deactivated the object
        // or already awakened this one. Components come before children, so a parent's OnCreate
        // precedes its children's.
        if (!c.created_ && !c.destroying_ && root.activeInHierarchy_) {
            Awaken(c);
        }
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        AwakenTree(*root.children_[i]);
    }
}

void World::Awaken(Component& c) {
    // Set before any callback, so that a handler which reactivates the object cannot awaken the
    // component a second time.
    c.created_ = true;
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    // The component enters every hook list, whether or not it overrides the hook; ForEachHook
    // drops it from a list after its base hook has been reached. The stored index lets destruction
    // find the slot without a search.
    for (std::size_t h = 0; h < Component::kHookCount; ++h) {
        c.hookIndex_[h] = hookLists_[h].size();
        hookLists_[h].push_back(&c);
    }
    std::vector<TypeRegistry*> watched;
    for (auto& [type, registry] : registries_) {
        if (registry.matches(&c)) {
            // Registry applies pending removals first. They are bare addresses, so a new component
            // allocated where a freed one stood would otherwise be erased along with it.
            Registry(registry).entries.push_back(&c);
            if (!registry.created.empty()) {
                watched.push_back(&registry);
            }
        }
    }
    // After the loop: a handler's search for a new type grows the map (its elements stay put).
    for (TypeRegistry* registry : watched) {
        registry->created.Invoke(c);
    }
    c.OnCreate();
    // OnCreate may have toggled the object or the component, so the enable hook may have run
    // already or may no longer be due.
    if (c.enabled_ && c.object_->activeInHierarchy_ && !c.enableHookRan_ && !c.destroying_) {
        EnableHook(c);
    }
}

void World::EnableHook(Component& c) {
    CountEdit();
    c.enableHookRan_ = true;
    c.OnEnable();
    // Enabling, disabling and enabling again before the first start queues the component twice;
    // RunStarts checks started_, so OnStart still runs once.
    if (!c.started_) {
        pendingStart_.emplace_back(&c);
    }
}

// Returns unless the enable hook ran, which keeps OnEnable and OnDisable paired. Routines are
// stopped after OnDisable, so one started inside that hook ends as well.
void World::DisableHook(Component& c) {
    if (!c.enableHookRan_) {
        return;
    }
    c.enableHookRan_ = false;
    CountEdit();
    c.OnDisable();
    routines_.StopAll(&c);
}

void World::ActivationChanged(Object& o, bool nowActive) {
    CountEdit();
    // Components added by a hook during the loop lie beyond n and are left to OnComponentAttached;
    // the second bound covers a list that shrinks.
    const std::size_t n = o.components_.size();
    for (std::size_t i = 0; i < n && i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroying_) {
            continue;
        }
        if (nowActive) {
            if (!c.created_) {
                if (constructionDepth_ == 0) {
                    Awaken(c);
                }
            } else if (c.enabled_ && !c.enableHookRan_) {
                EnableHook(c);
            }
        } else if (c.created_) {
            DisableHook(c);
        }
        if (o.activeInHierarchy_ != nowActive) {
            return;  // a hook flipped the object back; that call handles the rest
        }
    }
}

void World::RunStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    // A component that went inactive or disabled before its start is dropped: becoming
    // active and enabled again runs its enable hook, which queues it once more.
    std::vector<Ref<Component>> pending;
    // Two buffers take turns to save allocations: pendingStart_ receives the empty scratch buffer,
    // and the drained one becomes the scratch at the end. Starts queued by an OnStart land in
    // pendingStart_ and wait for the next call.
    pending.swap(startScratch_);
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (c != nullptr && !c->started_ && !c->destroying_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->OnStart();
        }
    }
    pending.clear();
    startScratch_.swap(pending);
}

void World::DestroyComponentHooks(Component& c) {
    c.destroying_ = true;
    if (c.created_) {
        DisableHook(c);
        c.OnDestroy();
        listsHaveGaps_ = true;
        // The slot is compared before it is cleared: ForEachHook may have dropped the component
        // from a hook list, and after a compaction its old index can belong to another one.
        // Clearing instead of erasing keeps running loops and the other indices valid.
        if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
            live_[c.liveIndex_] = nullptr;
        }
        for (std::size_t h = 0; h < Component::kHookCount; ++h) {
            auto& list = hookLists_[h];
            if (c.hookIndex_[h] < list.size() && list[c.hookIndex_[h]] == &c) {
                list[c.hookIndex_[h]] = nullptr;
            }
        }
        for (auto& [type, registry] : registries_) {
            // Tested now because matches needs the component alive; the entry itself is erased
            // later, in Registry.
            if (registry.matches(&c)) {
                registry.removed.push_back(&c);
            }
        }
    }
    // Runs even for a component that was not created, and ends routines that OnDestroy may have
    // started.
    routines_.StopAll(&c);
}

void World::DestroyTreeHooks(Object& o) {
    o.destroying_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        DestroyComponentHooks(*o.components_[i]);
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) {
        DestroyTreeHooks(*o.children_[i]);
    }
}

void World::ProcessDestroyQueue() {
    // Repeats because destroy hooks may queue more. Components are erased before objects are
    // handled, so one queued together with its object is no longer in the list when the object's
    // hooks run.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            if (Component* c = ref.get()) {
                DestroyComponentHooks(*c);
                auto& list = c->object_->components_;
                std::erase_if(list, [c](const auto& p) { return p.get() == c; });
            }
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            if (Object* o = ref.get()) {
                DestroyTreeHooks(*o);
            }
        }
        // A second pass, so the hooks of this whole batch can still reach one another's objects
        // before the first is freed.
        for (auto& ref : objects) {
            if (Object* o = ref.get()) {
                std::unique_ptr<Object> dying = Detach(*o);
            }
        }
    }
}

// Removals are collected and applied in one pass on the next access. Until then entries may hold
// addresses of freed components, so a reader has to come through here; the addresses are compared,
// not dereferenced.
World::TypeRegistry& World::Registry(TypeRegistry& r) {
    if (!r.removed.empty()) {
        std::sort(r.removed.begin(), r.removed.end());
        std::erase_if(r.entries, [&](const Component* c) {
            return std::binary_search(r.removed.begin(), r.removed.end(), c);
        });
        r.removed.clear();
    }
    return r;
}

// Walks the length found on entry, so components awakened by a hook wait for a later pass. Slots
// are read by index because the list may grow and move meanwhile. The bit for hook 2, for example,
// is 1 << 2 = 4.
template <class F>
void World::ForEachHook(std::size_t hook, F&& f) {
    auto& list = hookLists_[hook];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << hook);
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->started_ && !c->destroying_ && c->isActiveAndEnabled()) {
            f(*c);
            // Reached the base hook: it does nothing for this component, so stop calling it.
            // (Read back from the list: the hook may have unloaded the component's scene.)
            if (list[i] == c && (c->skippedHooks_ & bit) != 0) {
                list[i] = nullptr;
                listsHaveGaps_ = true;
            }
        }
    }
}

// Moves elements and rewrites their stored indices, so it must not run during a pass over these
// lists. Erasing keeps the order, and so the order in which hooks are called.
void World::CompactLists() {
    if (!listsHaveGaps_) {
        return;
    }
    listsHaveGaps_ = false;
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i) {
        live_[i]->liveIndex_ = i;
    }
    for (std::size_t h = 0; h < Component::kHookCount; ++h) {
        auto& list = hookLists_[h];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i]->hookIndex_[h] = i;
        }
    }
}

// ---- the frame ----------------------------------------------------------------------

namespace {
double ThreadCpuSeconds() {
    timespec ts{};
#ifdef __EMSCRIPTEN__
    // The browser has no CPU clock; the game runs alone on the page's thread and a
    // stage never waits, so the page's monotonic clock over a stage is its CPU time.
    clock_gettime(CLOCK_MONOTONIC, &ts);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#endif
    // 2 s and 500000000 ns give 2.5.
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Adds the thread CPU time since the previous mark to one stage of the profile, and at
// the end of the frame records each stage's share of it.
class StageClock {
  public:
    explicit StageClock(FrameProfile& p) : profile_(p), last_(p.enabled ? ThreadCpuSeconds() : 0.0) {}
    void Mark(FrameProfile::Stage stage) {
        if (!profile_.enabled) {
            return;
        }
        const double now = ThreadCpuSeconds();
        // Added rather than assigned, because RunFrame marks the Start stage twice in a frame.
        frame_[stage] += now - last_;
        last_ = now;
    }
    void EndFrame() {
        if (!profile_.enabled) {
            return;
        }
        for (int s = 0; s < FrameProfile::Count; ++s) {
            profile_.seconds[s] += frame_[s];
            profile_.frameMicros[s].push_back(static_cast<float>(frame_[s] * 1e6));
        }
    }

  private:
    FrameProfile& profile_;
    double last_;
    double frame_[FrameProfile::Count] = {};
};
}  // namespace

// A stage outside the valid range asks for the frame total, summed per frame over the stages
// except Render. With no recorded frames the result is 0.
double FrameProfile::Quantile(int stage, double q) const {
    std::vector<float> values;
    if (stage >= 0 && stage < Count) {
        values = frameMicros[stage];
    } else {
        values.assign(frameMicros[0].size(), 0.f);
        for (int s = 0; s < Count; ++s) {
            for (std::size_t i = 0; s != Render && i < values.size() && i < frameMicros[s].size(); ++i) {
                values[i] += frameMicros[s][i];
            }
        }
    }
    if (values.empty()) {
        return 0.0;
    }
    // Rounds to the nearest rank: for 5 values and q = 0.5, 0.5 * 4 + 0.5 = 2.5 truncates to index
    // 2, the median.
    const auto rank =
        static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1) + 0.5);
    // Places just that rank and avoids a full sort. It reorders a copy, so frameMicros stays in
    // frame order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

void World::RunFrame(float unscaledDeltaTime) {
    Time& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.frameDeltaTime = unscaledDeltaTime * t.timeScale;
    t.time += t.frameDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    StageClock clock(profile_);
    profile_.frames += profile_.enabled ? 1 : 0;

    phase(FramePhase::Input).Invoke();
    clock.Mark(FrameProfile::Input);
    RunStarts();
    clock.Mark(FrameProfile::Start);

    physicsAccumulator_ += t.frameDeltaTime;
    int steps = 0;
    // A frame of 1/30 s with a step of 1/60 s runs two steps. A timeScale of 0 adds nothing to the
    // accumulator, and a fixedDeltaTime of 0 or less turns stepping off.
    while (t.fixedDeltaTime > 0.f && physicsAccumulator_ + kStepTolerance >= t.fixedDeltaTime) {
        if (steps == t.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0;  // drop the backlog rather than spiral
            break;
        }
        physicsAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        // While this is set, deltaTime() returns the fixed step to the hooks, the physics phase
        // and the resumed routines. It is cleared before RunStarts, so OnStart reads the frame's
        // duration.
        t.inPhysicsStep = true;
        t.fixedTime += t.fixedDeltaTime;
        ForEachHook(Component::kPhysicsStepSlot, [](Component& c) { c.OnPhysicsStep(); });
        phase(FramePhase::PhysicsWorldStep).Invoke();
        routines_.ResumePhysicsStep();
        t.inPhysicsStep = false;
        // Components created in this step are started here, so they take part in the next step of
        // the same frame.
        RunStarts();
    }
    clock.Mark(FrameProfile::Physics);

    // Picks up components queued by the previous round of OnStart hooks, so they get OnFrame in
    // this frame. Those awakened later in the frame start in the next one.
    RunStarts();
    clock.Mark(FrameProfile::Start);
    ForEachHook(Component::kFrameSlot, [](Component& c) { c.OnFrame(); });
    clock.Mark(FrameProfile::Frame);
    routines_.ResumeFrame();
    clock.Mark(FrameProfile::Routines);
    phase(FramePhase::Tweens).Invoke();
    clock.Mark(FrameProfile::Tweens);
    ForEachHook(Component::kLateFrameSlot, [](Component& c) { c.OnLateFrame(); });
    clock.Mark(FrameProfile::LateFrame);
    phase(FramePhase::CameraBrain).Invoke();
    clock.Mark(FrameProfile::CameraBrain);
    phase(FramePhase::Layout).Invoke();
    clock.Mark(FrameProfile::Layout);
    phase(FramePhase::Render).Invoke();
    clock.Mark(FrameProfile::Render);
    // Resumed before the destroy queue is processed, so these routines can still reach objects
    // destroyed earlier in the frame.
    routines_.ResumeEndOfFrame();

    ProcessDestroyQueue();
    if (pendingScene_) {
        // The request is taken out before unloading, so a LoadScene called by a destroy hook or
        // the new scene's builder survives for the next frame.
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        UnloadScene(*activeScene_);
        ProcessDestroyQueue();
        BuildScene(name);
    }
    CompactLists();
    clock.Mark(FrameProfile::EndOfFrame);
    clock.EndFrame();
}

void World::SendApplicationPause(bool paused) {
    // Components awakened by a handler lie beyond n and are not told. Unlike the frame hooks, this
    // also reaches components that have not started yet.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Component* c = live_[i]; c != nullptr && !c->destroying_ && c->isActiveAndEnabled()) {
            c->OnApplicationPause(paused);
        }
    }
}

void World::SendApplicationQuit() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Sends the notice alone; OnDisable and OnDestroy follow when the scenes are unloaded.
        if (Component* c = live_[i]; c != nullptr && !c->destroying_ && c->isActiveAndEnabled()) {
            c->OnApplicationQuit();
        }
    }
}

}  // namespace engine
