/*
 * Runs a real World and checks in what order components receive their hooks and when changes to
 * objects, scenes and physics take effect. The hook-order cases are rows of a table: each row
 * drives a fresh World, recorders append "label:hook" lines to one Journal, and the whole list is
 * compared, so an extra hook fails as surely as a missing one. The single tests further down cover
 * what a journal alone can't show, such as emptied references, step counts and world poses.
 * Journals and other recording targets are declared outside or before the World where its teardown
 * still writes to them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using test::AddRecorder;
using test::Journal;

constexpr float kDt = 1.f / 60.f;

// One table row. The name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores.
struct HookCase {
    const char* name;
    std::function<void(World&, Journal&)> run;
    Journal expected;
};

class HookSequence : public ::testing::TestWithParam<HookCase> {};

TEST_P(HookSequence, MatchesJournal) {
    // Declared before the World, so it is destroyed after it: the hooks run by the World's
    // teardown still have a journal to write to.
    Journal journal;
    World world;
    GetParam().run(world, journal);
    // Compared while the World is still alive, so the teardown hooks are not part of any expected
    // list.
    EXPECT_EQ(journal, GetParam().expected);
}

// Builds parent "P" with child "C", each with a recorder, as one template.
Object& BuildPair(World& w, Journal& j, bool childActive = true) {
    Template t{"P", [&](Object& root) {
                   AddRecorder(root, j, "P");
                   Object& child = w.CreateObject("C", &root);
                   AddRecorder(child, j, "C");
                   // Set during the build, before any hook has run, so an inactive child gets
                   // neither create nor enable when the build ends.
                   child.SetActive(childActive);
                   // Marks the end of the build. Hook lines after it show that hooks wait until
                   // the whole tree exists.
                   j.push_back("built");
               }};
    return w.Instantiate(t);
}

INSTANTIATE_TEST_SUITE_P(
    Core, HookSequence,
    ::testing::Values(
        HookCase{"instantiate_runs_hooks_after_build",
                 [](World& w, Journal& j) { BuildPair(w, j); },
                 {"built", "P:create", "P:enable", "C:create", "C:enable"}},
        HookCase{"start_runs_before_first_frame_once",
                 [](World& w, Journal& j) {
                     BuildPair(w, j);
                     j.clear();
                     w.RunFrame(kDt);
                     // A second frame proves that start is not repeated. The frames themselves
                     // leave no lines, because a Recorder notes them only when recordFrames is
                     // set.
                     w.RunFrame(kDt);
                 },
                 {"P:start", "C:start"}},
        HookCase{"inactive_child_waits_for_activation",
                 [](World& w, Journal& j) {
                     Object& p = BuildPair(w, j, false);
                     j.push_back("activate");
                     // Create was held back together with enable, so both lines follow "activate".
                     p.child(0).SetActive(true);
                 },
                 {"built", "P:create", "P:enable", "activate", "C:create", "C:enable"}},
        HookCase{"deactivating_parent_disables_children",
                 [](World& w, Journal& j) {
                     Object& p = BuildPair(w, j);
                     j.clear();
                     p.SetActive(false);
                     p.SetActive(true);
                 },
                 {"P:disable", "C:disable", "P:enable", "C:enable"}},
        HookCase{"inactive_child_stays_silent_when_parent_toggles",
                 [](World& w, Journal& j) {
                     Object& p = BuildPair(w, j);
                     // Writes "C:disable", which the clear below drops. After that the child's own
                     // inactive state must survive the parent being switched off and on.
                     p.child(0).SetActive(false);
                     j.clear();
                     p.SetActive(false);
                     p.SetActive(true);
                 },
                 {"P:disable", "P:enable"}},
        HookCase{"disabled_component_gets_no_enable",
                 [](World& w, Journal& j) {
                     // Disabling during the build holds back enable and start but not create, so
                     // the first frame adds no line before "enable".
                     Template t{"X", [&](Object& root) { AddRecorder(root, j, "X").SetEnabled(false); }};
                     Object& o = w.Instantiate(t);
                     w.RunFrame(kDt);
                     j.push_back("enable");
                     o.GetComponent<test::Recorder>()->SetEnabled(true);
                     w.RunFrame(kDt);
                 },
                 {"X:create", "enable", "X:enable", "X:start"}},
        HookCase{"destroy_waits_for_end_of_frame",
                 [](World& w, Journal& j) {
                     Object& p = BuildPair(w, j);
                     // Uses up the start hooks first, so that the journal holds only what the
                     // destruction causes.
                     w.RunFrame(kDt);
                     j.clear();
                     w.Destroy(p);
                     // Stands before every hook line, since Destroy only files a request. Each
                     // object then gets disable and destroy together before the next one's turn.
                     j.push_back("requested");
                     w.RunFrame(kDt);
                 },
                 {"requested", "P:disable", "P:destroy", "C:disable", "C:destroy"}},
        HookCase{"add_component_on_live_object_runs_hooks_at_once",
                 [](World& w, Journal& j) {
                     // An object made outside a template is live at once, so create and enable run
                     // before AddRecorder returns.
                     Object& o = w.CreateObject("L");
                     AddRecorder(o, j, "L");
                     j.push_back("added");
                 },
                 {"L:create", "L:enable", "added"}},
        HookCase{"never_created_component_gets_no_destroy",
                 [](World& w, Journal& j) {
                     Object& p = BuildPair(w, j, false);
                     j.clear();
                     // The child never had its create, so it gets no destroy either. "P:start" is
                     // absent too, as P is already marked for destruction when its first frame
                     // comes.
                     w.Destroy(p);
                     w.RunFrame(kDt);
                 },
                 {"P:disable", "P:destroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroyed during OnFrame: no further hooks of that frame reach it.
class SelfDestroyer : public Component {
  public:
    int frames = 0;
    void OnFrame() override {
        ++frames;
        // The object lives on until the frame ends, so it is still valid when this method returns.
        world().Destroy(object());
    }
};

class LateCounter : public Component {
  public:
    // Null until the test sets it, which must happen before the first frame.
    int* late = nullptr;
    void OnLateFrame() override { ++*late; }
};

TEST(Lifecycle, DestroyDuringFrameStopsLaterHooksAndEmptiesRefs) {
    World world;
    Object& o = world.CreateObject("self");
    auto& d = o.AddComponent<SelfDestroyer>();
    int late = 0;
    // Sits on the object that destroys itself, so its late hook would raise the count in the same
    // frame if it were still called.
    o.AddComponent<LateCounter>().late = &late;
    Ref<Object> ref(&o);
    Ref<SelfDestroyer> compRef(&d);
    world.RunFrame(kDt);
    EXPECT_EQ(late, 0) << "an object being destroyed receives no later hooks";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // An empty Ref throws when dereferenced. The plain references o and d dangle by now and must
    // not be used.
    EXPECT_THROW((void)ref->name(), std::logic_error);
}

TEST(Lifecycle, DestroyedComponentLeavesObject) {
    Journal j;
    World world;
    Object& o = world.CreateObject("o");
    auto& r = AddRecorder(o, j, "R");
    // Destroys the component alone. Lookup hides it at once, but it leaves the object's list and
    // runs its last hooks only in the next frame.
    world.Destroy(r);
    EXPECT_EQ(o.GetComponent<test::Recorder>(), nullptr) << "a destroying component is not found";
    world.RunFrame(kDt);
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(j, (Journal{"R:create", "R:enable", "R:disable", "R:destroy"}));
}

TEST(Lifecycle, SceneLoadReplacesActiveSceneAndKeepsPersistentObjects) {
    Journal j;
    World world;
    world.RegisterScene("InitScene", [&](World& w, Scene&) {
        Object& keep = w.CreateObject("keeper");
        AddRecorder(keep, j, "K");
        // Moves the object to the persistent scene, so "K" gets no disable or destroy when the
        // scene is replaced.
        keep.DontDestroyOnLoad();
        AddRecorder(w.CreateObject("first"), j, "F");
    });
    world.RegisterScene("MainScene", [&](World& w, Scene&) { AddRecorder(w.CreateObject("main"), j, "M"); });
    world.LoadSceneNow("InitScene");
    EXPECT_EQ(world.activeScene().name(), "InitScene");
    // Scenes are numbered in the order of registration, so 1 is MainScene.
    world.LoadScene(1);
    EXPECT_EQ(world.activeScene().name(), "InitScene") << "a load takes effect at the end of the frame";
    j.clear();
    world.RunFrame(kDt);
    EXPECT_EQ(world.activeScene().name(), "MainScene");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    // The old scene still gets its start hooks in this frame, then is torn down before the new one
    // is built. "M:start" would come a frame later.
    EXPECT_EQ(j, (Journal{"K:start", "F:start", "F:disable", "F:destroy", "M:create", "M:enable"}));
    EXPECT_EQ(world.persistentScene().rootCount(), 1u);
    // An unknown name throws at the call itself, not at the end of the frame.
    EXPECT_THROW(world.LoadScene("Nowhere"), std::out_of_range);
}

TEST(Lifecycle, WorldTeardownRunsDestroyHooks) {
    Journal j;
    {
        // The inner scope ends the World before the check, while the journal outside it lives on.
        World world;
        BuildPair(world, j);
        j.clear();
    }
    EXPECT_EQ(j, (Journal{"P:disable", "P:destroy", "C:disable", "C:destroy"}));
}

class Stepper : public Component {
  public:
    std::vector<std::string>* order = nullptr;
    void OnPhysicsStep() override { order->push_back("step@" + std::to_string(time().deltaTime())); }
    void OnFrame() override { order->push_back("frame"); }
};

TEST(Lifecycle, PhysicsStepsFollowScaledTimeAndAreCapped) {
    World world;
    std::vector<std::string> order;
    world.time().fixedDeltaTime = 0.02f;
    auto& s = world.CreateObject("s").AddComponent<Stepper>();
    s.order = &order;
    world.RunFrame(0.05f);  // 2 steps, 0.01 carried
    world.RunFrame(0.01f);  // 1 step from the carry
    // 2 + 1 steps. If the 0.01 left over were dropped, the second frame would give none and the
    // count would be 2.
    EXPECT_EQ(std::count(order.begin(), order.end(), "step@0.020000"), 3);
    order.clear();
    // 1 s would hold 50 steps of 0.02 s.
    world.RunFrame(1.f);  // capped at 5
    EXPECT_EQ(std::count(order.begin(), order.end(), "step@0.020000"), 5);
    order.clear();
    world.time().timeScale = 0.f;
    world.RunFrame(1.f);
    // OnFrame still runs at scale 0. The missing steps also show that the capped frame left no
    // backlog to catch up on.
    EXPECT_EQ(order, (std::vector<std::string>{"frame"}));
}

TEST(Lifecycle, ReparentKeepsWorldPoseAndRejectsCycles) {
    World world;
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    a.transform().SetPosition({1, 2, 3});
    b.transform().SetPosition({10, 0, 0});
    b.transform().SetLocalEulerAngles({0, 90, 0});
    // b is both moved and turned, so keeping a's local values unchanged would shift it away from
    // (1, 2, 3).
    a.SetParent(&b);
    EXPECT_NEAR(a.transform().position().x, 1.f, 1e-4);
    EXPECT_NEAR(a.transform().position().z, 3.f, 1e-4);
    EXPECT_EQ(b.Find("a"), &a);
    // b is already the parent of a, so this would close a loop.
    EXPECT_THROW(b.SetParent(&a), std::invalid_argument);
    a.SetParent(nullptr, false);
    EXPECT_EQ(a.parent(), nullptr);
    // Without a parent, a is a root again and counts beside b.
    EXPECT_EQ(world.activeScene().rootCount(), 2u);
}

}  // namespace
}  // namespace engine
