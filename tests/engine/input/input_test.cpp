/*
 * Checks how queued events turn into the state a component reads in a frame: touches with their
 * phases, keys, mouse buttons, axes and typed text. Events come straight through Enqueue or from
 * the SyntheticInput script, which can place them some frames ahead, and they are applied while
 * RunFrame runs. A test therefore queues, runs frames and then reads Input. Several results, such
 * as a key going down or a finger that has just ended, hold for one frame only, so the number of
 * frames between two steps matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

// What a component saw of the touches in each OnFrame.
class TouchWatcher : public Component {
  public:
    std::vector<std::vector<Touch>> frames;
    // Stores its own copy of the list for each frame, so later frames don't alter what was seen.
    // Reading in OnFrame also proves that input is applied before components run.
    void OnFrame() override { frames.push_back(world().Get<Input>().touches()); }
};

class InputTest : public ::testing::Test {
  protected:
    World world;
    // Must be declared after world, which creates and owns the services these references point to.
    Input& input = world.Get<Input>();
    SyntheticInput& bot = world.Get<SyntheticInput>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kDt);
        }
    }
    // Needs at least one touch, since GetTouch throws on an index out of range.
    TouchPhase PhaseNow() const { return input.GetTouch(0).phase; }
};

TEST_F(InputTest, FingerLifecycleIsVisibleInTheFrameItHappens) {
    auto& watcher = world.CreateObject("w").AddComponent<TouchWatcher>();
    bot.Press(0, {100.f, 200.f});
    // The last argument counts frames from now: press in frame 0, move in frame 2, release in
    // frame 3.
    bot.Move(0, {130.f, 240.f}, 2);
    bot.Release(0, {140.f, 250.f}, 3);
    Frames(5);

    ASSERT_EQ(watcher.frames.size(), 5u);
    // Nothing happens in frame 1, so the finger is Stationary. The ended touch is still listed in
    // frame 3 and gone in frame 4.
    const std::vector<std::vector<TouchPhase>> expected{
        {TouchPhase::Began}, {TouchPhase::Stationary}, {TouchPhase::Moved}, {TouchPhase::Ended}, {}};
    for (std::size_t f = 0; f < expected.size(); ++f) {
        std::vector<TouchPhase> phases;
        for (const Touch& t : watcher.frames[f]) {
            phases.push_back(t.phase);
        }
        EXPECT_EQ(phases, expected[f]) << "frame " << f;
    }
    const Touch& moved = watcher.frames[2][0];
    EXPECT_EQ(moved.position, Vec2(130.f, 240.f));
    // The change since the previous frame: 130 - 100 and 240 - 200.
    EXPECT_EQ(moved.deltaPosition, Vec2(30.f, 40.f));
    EXPECT_EQ(moved.startPosition, Vec2(100.f, 200.f));
    EXPECT_EQ(watcher.frames[3][0].position, Vec2(140.f, 250.f));
    EXPECT_EQ(watcher.frames[1][0].deltaPosition, Vec2(0.f));
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherSpanTwoFrames) {
    using T = InputEvent::Type;
    input.Enqueue(InputEvent::Pointer(T::PointerDown, PointerSource::Touch, 77, {10.f, 10.f}));
    input.Enqueue(InputEvent::Pointer(T::PointerUp, PointerSource::Touch, 77, {12.f, 10.f}));
    input.Enqueue(InputEvent::KeyEvent(T::KeyDown, Key::Right));  // behind the release: waits too
    // Applies the press only. A release of the same finger waits for the next frame, or Began
    // would never be seen, and what is queued behind it keeps its place.
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Began);
    EXPECT_FALSE(input.GetKey(Key::Right));

    // Queued while the key's own press is still waiting. The next frame applies that press and
    // holds this release back one more frame.
    input.Enqueue(InputEvent::KeyEvent(T::KeyUp, Key::Right));
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(PhaseNow(), TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(12.f, 10.f));
    EXPECT_TRUE(input.GetKeyDown(Key::Right));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.f);

    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetKeyUp(Key::Right));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.f);
    // The held-back events have all been used up, none lost or repeated.
    EXPECT_EQ(input.queuedEventCount(), 0u);
}

TEST_F(InputTest, MouseActsAsFingerZeroOnlyWhileTheLeftButtonIsHeld) {
    using T = InputEvent::Type;
    // The event carries a button, but a move doesn't press it, so no touch appears.
    input.Enqueue(InputEvent::Mouse(T::MouseMove, MouseButton::Left, {5.f, 6.f}));
    input.Enqueue(InputEvent::Mouse(T::MouseDown, MouseButton::Right, {5.f, 6.f}));
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(input.mousePosition(), Vec2(5.f, 6.f));

    bot.Press(3, {1.f, 1.f});  // a synthetic finger keeps its own number
    input.Enqueue(InputEvent::Mouse(T::MouseDown, MouseButton::Left, {20.f, 30.f}));
    Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    // GetTouch takes a place in the list and FindTouch a finger id: finger 3 is in place 1 here.
    EXPECT_EQ(input.GetTouch(1).fingerId, 3);
    ASSERT_NE(input.FindTouch(0), nullptr);
    EXPECT_EQ(input.FindTouch(0)->position, Vec2(20.f, 30.f));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));

    // A real finger while 0 and 3 are held takes the lowest free id.
    input.Enqueue(InputEvent::Pointer(T::PointerDown, PointerSource::Touch, 123456, {50.f, 50.f}));
    input.Enqueue(InputEvent::Mouse(T::MouseMove, MouseButton::Left, {25.f, 30.f}));
    Frames(1);
    // Ids 0 and 3 are taken, so the raw id 123456 becomes finger 1.
    ASSERT_NE(input.FindTouch(1), nullptr);
    EXPECT_EQ(input.FindTouch(1)->position, Vec2(50.f, 50.f));
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);

    input.Enqueue(InputEvent::Mouse(T::MouseUp, MouseButton::Left, {25.f, 30.f}));
    Frames(1);
    // The touch is still listed in the frame of its release, so the pointer is not null here.
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(input.GetMouseButton(MouseButton::Left));
}

TEST_F(InputTest, RawAxesFromArrowsAndWasd) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    // Opposite keys cancel out, and two keys for the same direction don't add up: A with Left
    // gives -1, not -2.
    const std::vector<Case> cases{
        {{}, 0.f, 0.f},
        {{Key::Left}, -1.f, 0.f},
        {{Key::D}, 1.f, 0.f},
        {{Key::Up, Key::A}, -1.f, 1.f},
        {{Key::S}, 0.f, -1.f},
        {{Key::Left, Key::Right}, 0.f, 0.f},
        {{Key::A, Key::Left}, -1.f, 0.f},
        {{Key::W, Key::Down}, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        for (Key k : c.held) {
            input.Enqueue(InputEvent::KeyEvent(InputEvent::Type::KeyDown, k));
        }
        Frames(1);
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
        // Lets go of all keys, so that the next case starts with none held. It needs the frame
        // below to take effect.
        input.Enqueue(InputEvent::Release());
        Frames(1);
    }
    EXPECT_THROW(input.GetAxisRaw("Mouse X"), std::invalid_argument);
}

TEST_F(InputTest, BackIsPressedForOneFrameFromEscapeOrThePhoneKey) {
    for (Key key : {Key::Escape, Key::Back}) {
        // Holds the key for three frames, so it is still down when backPressed() turns false in
        // the second.
        bot.PressKey(key, 3);
        Frames(1);
        EXPECT_TRUE(input.backPressed()) << KeyName(key);
        Frames(1);
        EXPECT_FALSE(input.backPressed()) << KeyName(key);
        // Leaves time for the key to come up before the next one is tried.
        Frames(3);
    }
    bot.Back();
    Frames(1);
    EXPECT_TRUE(input.backPressed());
}

TEST_F(InputTest, DragMovesEvenlyAlongThePathThenReleases) {
    // An L-shaped path of length 200: 100 right, then 100 up.
    const int span = bot.Drag(1, {{0.f, 0.f}, {100.f, 0.f}, {100.f, 100.f}}, 4);
    // Four moves plus one frame each for the press and the release.
    EXPECT_EQ(span, 6);
    std::vector<Vec2> positions;
    std::vector<TouchPhase> phases;
    for (int i = 0; i < span; ++i) {
        Frames(1);
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).fingerId, 1);
        positions.push_back(input.GetTouch(0).position);
        phases.push_back(input.GetTouch(0).phase);
    }
    // Steps are even along the whole path: 200 / 4 = 50 per move, so the second move ends right on
    // the corner. The release repeats the last point.
    const std::vector<Vec2> expectedPositions{{0.f, 0.f},    {50.f, 0.f},    {100.f, 0.f},
                                              {100.f, 50.f}, {100.f, 100.f}, {100.f, 100.f}};
    EXPECT_EQ(positions, expectedPositions);
    EXPECT_EQ(phases.front(), TouchPhase::Began);
    EXPECT_EQ(phases[3], TouchPhase::Moved);
    EXPECT_EQ(phases.back(), TouchPhase::Ended);
    EXPECT_FALSE(bot.busy());
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);

    // A path without points and a drag without steps are both refused.
    EXPECT_THROW(bot.Drag(0, {}, 3), std::invalid_argument);
    EXPECT_THROW(bot.Drag(0, {{0.f, 0.f}}, 0), std::invalid_argument);
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndReleasesKeys) {
    bot.Press(0, {1.f, 1.f});
    bot.Press(1, {2.f, 2.f});
    bot.KeyDown(Key::W);
    input.Enqueue(InputEvent::Mouse(InputEvent::Type::MouseDown, MouseButton::Right, {0.f, 0.f}));
    // The second frame takes the fingers past Began before they are cancelled.
    Frames(2);
    input.Enqueue(InputEvent::Release());
    Frames(1);
    // Cancelled fingers stay listed for this one frame, with Canceled instead of Ended.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Right));
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    bot.Type("Zo");
    // Offset 0 puts this text in the same frame as the call above, and the two are joined in
    // order.
    bot.Type("rv", 0);
    Frames(1);
    EXPECT_EQ(input.inputString(), "Zorv");
    Frames(1);
    EXPECT_EQ(input.inputString(), "");
}

}  // namespace
}  // namespace engine
