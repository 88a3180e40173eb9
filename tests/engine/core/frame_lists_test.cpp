// The world's bookkeeping that keeps a frame cheap: cached world matrices, the per-hook
// lists and the per-type component lists. Each must give exactly what a full walk gives.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

// The world matrix computed from scratch up the parent chain.
Mat4 ChainMatrix(const Transform& t) {
    const Transform* p = t.parent();
    return p ? ChainMatrix(*p) * t.localMatrix() : t.localMatrix();
}

void ExpectNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
        }
    }
}

TEST(TransformCache, FollowsEveryChangeAboveIt) {
    World world;
    Object& root = world.CreateObject("Root");
    Object& mid = world.CreateObject("Mid", &root);
    Object& leaf = world.CreateObject("Leaf", &mid);
    Object& other = world.CreateObject("Other");
    leaf.transform().SetLocalPosition({1.f, 2.f, 3.f});
    mid.transform().SetLocalRotation(FromEuler({0.f, 90.f, 0.f}));
    ExpectNear(leaf.transform().localToWorldMatrix(), ChainMatrix(leaf.transform()));

    // Each step changes something above the leaf after the leaf's matrix was read.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"root moves",
         [&] {
             root.transform().SetLocalPosition({10.f, 0.f, 0.f});
         }},
        {"root scales",
         [&] {
             root.transform().SetLocalScale({2.f, 2.f, 2.f});
         }},
        {"mid turns",
         [&] {
             mid.transform().Rotate({0.f, 0.f, 30.f});
         }},
        {"other moves",
         [&] {
             other.transform().SetPosition({0.f, 5.f, 0.f});
         }},
        {"mid changes parent", [&] { mid.SetParent(&other, false); }},
        {"old parent moves",
         [&] {
             root.transform().SetLocalPosition({-4.f, 0.f, 1.f});
         }},
        {"new parent turns",
         [&] {
             other.transform().SetLocalRotation(FromEuler({45.f, 0.f, 0.f}));
         }},
        {"kept world pose", [&] { mid.SetParent(&root, true); }},
        {"mid made a root", [&] { mid.SetParent(nullptr, false); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        (void)leaf.transform().localToWorldMatrix();  // fill the cache
        step();
        ExpectNear(leaf.transform().localToWorldMatrix(), ChainMatrix(leaf.transform()));
        const Mat4 chain = ChainMatrix(leaf.transform());
        EXPECT_NEAR(glm::length(leaf.transform().position() - Vec3(chain[3])), 0.f, 1e-4f);
        const Vec3 forward = leaf.transform().forward();
        const Vec3 expected = glm::normalize(Vec3(chain * Vec4(kForward, 0.f)));
        EXPECT_NEAR(glm::length(forward - expected), 0.f, 1e-4f);
    }
}

// Records which frame hooks reach it; `Plain` overrides none of them.
struct Journal {
    std::vector<std::string> lines;
};
class Plain : public Component {};
class Ticker : public Component {
  public:
    Ticker(Journal& j, std::string label) : journal(j), label(std::move(label)) {}
    void OnPhysicsStep() override { journal.lines.push_back(label + ":step"); }
    void OnFrame() override {
        journal.lines.push_back(label + ":frame");
        if (onFrame) {
            onFrame();
        }
    }
    void OnLateFrame() override { journal.lines.push_back(label + ":late"); }
    Journal& journal;
    std::string label;
    std::function<void()> onFrame;
};
class FrameOnly : public Component {
  public:
    FrameOnly(Journal& j, std::string label) : journal(j), label(std::move(label)) {}
    void OnFrame() override { journal.lines.push_back(label + ":frame"); }
    Journal& journal;
    std::string label;
};

TEST(FrameHooks, OnlyOverridersInCreationOrderAcrossDestroyAndCreate) {
    World world;
    world.time().fixedDeltaTime = kDt;
    Journal j;
    Object& o = world.CreateObject("O");
    o.AddComponent<Plain>();
    Ticker& a = o.AddComponent<Ticker>(j, "a");
    o.AddComponent<FrameOnly>(j, "b");
    Ticker& c = world.CreateObject("C").AddComponent<Ticker>(j, "c");
    // a destroys c and makes d during the second frame: c gets no more hooks from then
    // on, d starts in the next frame and comes after everything older.
    int frame = 0;
    a.onFrame = [&] {
        if (++frame == 2) {
            world.Destroy(c);
            world.CreateObject("D").AddComponent<Ticker>(j, "d");
        }
    };
    const std::vector<std::string> one = {"a:step",  "c:step", "a:frame", "b:frame",
                                          "c:frame", "a:late", "c:late"};
    world.RunFrame(kDt);
    EXPECT_EQ(j.lines, one);
    j.lines.clear();
    world.RunFrame(kDt);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:step", "c:step", "a:frame", "b:frame", "a:late"}));
    j.lines.clear();
    world.RunFrame(kDt);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:step", "d:step", "a:frame", "b:frame", "d:frame",
                                                 "a:late", "d:late"}));

    // A disabled component misses its hooks and gets them back when enabled again.
    a.SetEnabled(false);
    j.lines.clear();
    world.RunFrame(kDt);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"d:step", "b:frame", "d:frame", "d:late"}));
    a.SetEnabled(true);
    j.lines.clear();
    world.RunFrame(kDt);
    EXPECT_EQ(j.lines.front(), "a:step");
}

TEST(TypeLists, FindSeesCreationsAndDestructionsAfterTheFirstSearch) {
    World world;
    Journal j;
    Object& first = world.CreateObject("First");
    first.AddComponent<Ticker>(j, "1");
    EXPECT_EQ(world.FindObjectsOfType<Ticker>().size(), 1u);  // builds the list
    EXPECT_EQ(world.FindObjectsOfType<Component>().size(), 1u);

    Object& second = world.CreateObject("Second");
    Ticker& t2 = second.AddComponent<Ticker>(j, "2");
    second.AddComponent<Plain>();
    EXPECT_EQ(world.FindObjectsOfType<Ticker>(), (std::vector<Ticker*>{first.GetComponent<Ticker>(), &t2}));
    EXPECT_EQ(world.FindObjectsOfType<Component>().size(), 3u);

    // Inactive ones are found only when asked; one being destroyed is not found at all.
    second.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Ticker>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Ticker>(true).size(), 2u);
    world.Destroy(first);
    EXPECT_EQ(world.FindObjectOfType<Ticker>(true), &t2);
    world.RunFrame(kDt);
    EXPECT_EQ(world.FindObjectsOfType<Ticker>(true), (std::vector<Ticker*>{&t2}));

    // Components made in the frames their predecessors die in (freed memory is reused,
    // often at the same address) are each found once, and the dead ones never.
    Object* current = &second;
    for (int i = 0; i < 20; ++i) {
        world.Destroy(*current);
        current = &world.CreateObject("Next");
        Ticker& t = current->AddComponent<Ticker>(j, "n");
        world.RunFrame(kDt);
        ASSERT_EQ(world.FindObjectsOfType<Ticker>(true), (std::vector<Ticker*>{&t})) << i;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TypeLists, CreationHandlerSeesEachNewComponentOfItsTypeOnce) {
    World world;
    Journal j;
    Object& before = world.CreateObject("Before");
    before.AddComponent<Ticker>(j, "old");
    std::vector<Ticker*> seen;
    {
        Subscription s = world.OnCreated<Ticker>([&](Ticker& t) { seen.push_back(&t); });
        Object& o = world.CreateObject("New");
        Ticker& a = o.AddComponent<Ticker>(j, "a");
        o.AddComponent<Plain>();
        // An object built inactive has its components created only when first active.
        Object& later = world.CreateObject("Later");
        later.SetActive(false);
        Ticker& b = later.AddComponent<Ticker>(j, "b");
        EXPECT_EQ(seen, (std::vector<Ticker*>{&a}));
        later.SetActive(true);
        later.SetActive(false);
        later.SetActive(true);
        EXPECT_EQ(seen, (std::vector<Ticker*>{&a, &b}));
    }
    world.CreateObject("After").AddComponent<Ticker>(j, "c");
    EXPECT_EQ(seen.size(), 2u);  // the handler left with its subscription
}

}  // namespace
}  // namespace engine
