// Pointer events routed per finger: down, drag and up to the right handlers with two
// fingers at once, clicks only over the pressed object, bubbling, drags taking over a
// press, cancels; and the same through Input's touches.
#include "canvas_fixture.h"
#include "engine/canvas/pointer_events.h"
#include "engine/canvas/pointer_router.h"
#include "engine/input/synthetic_input.h"

namespace engine::test {
namespace {

// Records every pointer event it gets as "<object>:<event>#<finger>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    // With `drags` false the begin, drag and end events are only kept out of the log. The
    // component still implements the drag handlers, so it can still be dragged and take a press
    // away from a child.
    explicit Recorder(std::vector<std::string>& log, bool drags = true) : log_(log), drags_(drags) {}
    Vec2 dragged{0.f};
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override {
        // Added up before Note filters anything, so the distance is right for a recorder that logs
        // no drags as well.
        dragged += e.delta;
        Note("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

  private:
    void Note(const char* what, const PointerEventData& e) {
        if (!drags_ && (std::string_view(what) == "begin" || std::string_view(what) == "drag" ||
                        std::string_view(what) == "end")) {
            return;
        }
        log_.push_back(object().name() + ":" + what + "#" + std::to_string(e.pointerId));
    }
    // One log is shared by all the recorders and clickers of a test, which is what makes the order
    // of events between objects and fingers checkable.
    std::vector<std::string>& log_;
    bool drags_;
};

// Takes presses and clicks only (a button).
class Clicker : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler {
  public:
    // With no enter, exit or drag handler here, those events pass a clicker by and can reach an
    // ancestor that has one.
    explicit Clicker(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData& e) override {
        log_.push_back(object().name() + ":down#" + std::to_string(e.pointerId));
    }
    void OnPointerUp(PointerEventData& e) override {
        log_.push_back(object().name() + ":up#" + std::to_string(e.pointerId));
    }
    void OnPointerClick(PointerEventData& e) override {
        log_.push_back(object().name() + ":click#" + std::to_string(e.pointerId));
    }

  private:
    std::vector<std::string>& log_;
};

struct PointerRoutingTest : CanvasFixture {
    std::vector<std::string> log;
    PointerRouter& pointers = ui.pointers();
    // The base fixture is built before these members, so the world and its canvas system are ready
    // when the root canvas is made.
    RectTransform& root = MakeCanvas();

    // The image gives the pointer something to hit, and the component on the same object handles
    // the event. The log goes in as the first constructor argument and `args` follow it, so a
    // trailing `false` becomes the recorder's `drags`.
    template <class T = Recorder, class... Args>
    T& Area(RectTransform& parent, std::string name, Rect box, Args&&... args) {
        UiImage& image = Box(parent, std::move(name), box);
        return image.object().AddComponent<T>(log, std::forward<Args>(args)...);
    }
    // Empties the log as it returns it, so each expectation sees only the events since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST_F(PointerRoutingTest, TwoFingersOnTwoAreasAreRoutedApart) {
    Recorder& steer = Area(root, "Steer", {0.f, 0.f, 500.f, 500.f});
    Recorder& lever = Area(root, "Lever", {600.f, 0.f, 400.f, 500.f});

    pointers.PointerDown(0, {100.f, 100.f});
    pointers.PointerDown(1, {700.f, 100.f});
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Steer:enter#0", "Steer:down#0", "Lever:enter#1", "Lever:down#1"}));

    pointers.PointerMove(1, {700.f, 130.f});  // past the drag threshold
    pointers.PointerMove(0, {105.f, 100.f});  // not yet
    // Finger 0 has gone 40 units in all, but only this move's 35 arrive as drag: the first 5 fell
    // within the threshold and are not made up for later.
    pointers.PointerMove(0, {140.f, 100.f});
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Lever:begin#1", "Lever:drag#1", "Steer:begin#0", "Steer:drag#0"}));
    EXPECT_TRUE(Near(steer.dragged, {35.f, 0.f})) << "the move within the threshold is not a drag";
    EXPECT_TRUE(Near(lever.dragged, {0.f, 30.f}));

    // Steer was both pressed and dragged, so the drag does not cost it the click. The release runs
    // in the order up, click, end, exit.
    pointers.PointerUp(0, {140.f, 100.f});
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Steer:up#0", "Steer:click#0", "Steer:end#0", "Steer:exit#0"}));
    // Finger 1 keeps its own press and drag after finger 0 is gone; its second move of 30 brings
    // the lever's total to 60.
    EXPECT_TRUE(pointers.IsPointerDown(1));
    pointers.PointerMove(1, {700.f, 160.f});
    pointers.PointerUp(1, {700.f, 160.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Lever:drag#1", "Lever:up#1", "Lever:click#1", "Lever:end#1",
                                                "Lever:exit#1"}));
    EXPECT_TRUE(Near(lever.dragged, {0.f, 60.f}));
}

TEST_F(PointerRoutingTest, AClickNeedsTheReleaseOverThePressedObject) {
    Area<Clicker>(root, "A", {0.f, 0.f, 300.f, 300.f});
    Area<Clicker>(root, "B", {400.f, 0.f, 300.f, 300.f});

    pointers.PointerDown(0, {100.f, 100.f});
    pointers.PointerUp(0, {500.f, 100.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:down#0", "A:up#0"})) << "released over B";

    pointers.PointerDown(0, {100.f, 100.f});
    // Nothing here handles drags, so even a slide of 400 units leaves the press with A, and only
    // the place of the release decides about the click.
    pointers.PointerMove(0, {500.f, 100.f});
    pointers.PointerMove(0, {120.f, 100.f});
    pointers.PointerUp(0, {120.f, 100.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:down#0", "A:up#0", "A:click#0"})) << "slid off and back";

    pointers.PointerDown(0, {100.f, 100.f});
    pointers.PointerUp(0, {900.f, 900.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:down#0", "A:up#0"})) << "released over nothing";

    pointers.PointerDown(0, {100.f, 100.f});
    pointers.PointerCancel(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:down#0", "A:up#0"})) << "a cancel never clicks";
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandlingAncestor) {
    Clicker& panel = Area<Clicker>(root, "Panel", {0.f, 0.f, 600.f, 600.f});
    UiImage& icon =
        Box(panel.object().GetComponent<UiImage>()->rectTransform(), "Icon", {100.f, 100.f, 100.f, 100.f});
    // Boxes are given in the parent's rectangle: Glyph starts at 100 + 25 and covers 125 to 175 on
    // both axes, so a press at (150, 150) hits it. Neither Glyph nor Icon has a handler, so the
    // event climbs to Panel.
    Box(icon.rectTransform(), "Glyph", {25.f, 25.f, 50.f, 50.f});

    pointers.PointerDown(3, {150.f, 150.f});
    const PointerEventData* e = pointers.Find(3);
    ASSERT_NE(e, nullptr);
    // pointerPress is the object that handled the press, rawPointerPress the topmost one that was
    // hit.
    EXPECT_EQ(e->pointerPress.get(), &panel.object());
    EXPECT_EQ(e->rawPointerPress.get()->name(), "Glyph");
    pointers.PointerUp(3, {150.f, 150.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Panel:down#3", "Panel:up#3", "Panel:click#3"}));
}

TEST_F(PointerRoutingTest, ADragOfAnAncestorTakesThePressAway) {
    Recorder& list = Area(root, "List", {0.f, 0.f, 600.f, 1000.f}, false);
    // Item covers the lowest 200 units of List, so the finger lands on Item. The press stays
    // there, while enter goes up to List, the nearest object that handles it.
    Area<Clicker>(list.object().GetComponent<UiImage>()->rectTransform(), "Item", {0.f, 0.f, 600.f, 200.f});
    pointers.PointerDown(0, {300.f, 100.f});
    pointers.PointerMove(0, {300.f, 104.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"List:enter#0", "Item:down#0"})) << "within the threshold";
    // At y 160 the finger is still over Item, so the click is missing because List's drag took the
    // press, not because of where the release happened. List receives 160 - 104 = 56.
    pointers.PointerMove(0, {300.f, 160.f});
    pointers.PointerUp(0, {300.f, 160.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Item:up#0", "List:exit#0"}))
        << "no click once the list dragged";
    EXPECT_TRUE(Near(list.dragged, {0.f, 56.f}));
}

TEST_F(PointerRoutingTest, EnterAndExitFollowTheFingerAcrossObjects) {
    Recorder& a = Area(root, "A", {0.f, 0.f, 300.f, 300.f}, false);
    Area(a.object().GetComponent<UiImage>()->rectTransform(), "Inner", {0.f, 0.f, 100.f, 100.f}, false);
    Area(root, "B", {400.f, 0.f, 300.f, 300.f}, false);
    pointers.PointerDown(0, {50.f, 50.f});
    pointers.PointerMove(0, {200.f, 50.f});
    pointers.PointerMove(0, {500.f, 50.f});
    Take();
    // The up goes to Inner, which holds the press, although the finger is now over B; the exit
    // goes to B, and there is no click.
    pointers.PointerCancel(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:up#0", "B:exit#0"}));

    pointers.PointerDown(0, {50.f, 50.f});
    // Enter runs from the outer object to the inner one. Moving from Inner to the bare part of A
    // then exits Inner alone, since A was under the finger all along.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:enter#0", "Inner:enter#0", "Inner:down#0"}));
    pointers.PointerMove(0, {200.f, 50.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:exit#0"})) << "still over A";
    pointers.PointerMove(0, {500.f, 50.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"A:exit#0", "B:enter#0"}));
}

TEST_F(PointerRoutingTest, AFingerDownBeforeItsControlWasLiveIsTakenWhenItMoves) {
    Recorder& steer = Area(root, "Steer", {0.f, 0.f, 500.f, 500.f});
    Area<Clicker>(root, "Button", {600.f, 0.f, 300.f, 300.f});
    // While Steer is inactive, finger 0 goes down on nothing and has no press to carry along.
    steer.object().SetActive(false);  // the controls are not live yet

    pointers.PointerDown(0, {100.f, 100.f});
    pointers.PointerDown(1, {550.f, 100.f});  // on nothing, beside the button
    steer.object().SetActive(true);
    Take();

    // This move of 40 is past the drag threshold but yields only enter and down: the drag is
    // measured from (140, 100), where Steer took the finger. The next 40 units are the whole drag.
    pointers.PointerMove(0, {140.f, 100.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Steer:enter#0", "Steer:down#0"}));
    pointers.PointerMove(0, {180.f, 100.f});
    pointers.PointerUp(0, {180.f, 100.f});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Steer:begin#0", "Steer:drag#0", "Steer:up#0", "Steer:end#0",
                                                "Steer:exit#0"}))
        << "dragged from where it was taken, and never a click";
    EXPECT_TRUE(Near(steer.dragged, {40.f, 0.f}));

    // Finger 1 slides from the gap between the areas onto Button. Button handles presses but,
    // unlike Steer, no drags.
    pointers.PointerMove(1, {700.f, 100.f});
    pointers.PointerUp(1, {700.f, 100.f});
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "a button never takes a finger sliding onto it";
}

TEST_F(PointerRoutingTest, InputTouchesReachTheHandlersFrameByFrame) {
    Area(root, "Steer", {0.f, 0.f, 500.f, 500.f});
    Area(root, "Lever", {600.f, 0.f, 400.f, 500.f});
    SyntheticInput& bot = world.Get<SyntheticInput>();
    // The last argument of Press and Release is a frame offset: finger 1 goes down in the second
    // frame and up in the third, while finger 0 is still dragging.
    bot.Drag(0, {{100.f, 100.f}, {300.f, 100.f}}, 4);
    bot.Press(1, {700.f, 100.f}, 1);
    bot.Release(1, {700.f, 100.f}, 2);

    Frames();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Steer:enter#0", "Steer:down#0"}));
    Frames();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Steer:begin#0", "Steer:drag#0", "Lever:enter#1", "Lever:down#1"}));
    Frames();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"Steer:drag#0", "Lever:up#1", "Lever:click#1", "Lever:exit#1"}));
    // Enough frames for finger 0 to finish its path and lift. Only the last event is compared, so
    // the number of drag steps in between is left open.
    Frames(4);
    const std::vector<std::string> last = Take();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "Steer:exit#0");
    EXPECT_FALSE(pointers.IsPointerDown(0));
}

// Touches between two frames hit-test against the frame's layout, and lay out again only
// once the scene was edited: each edit below puts B under the finger that was over A.
struct LayoutReuseTest : PointerRoutingTest {
    // Neither area logs drags, so moves past the threshold add no lines and the log holds only
    // what hit-testing changed.
    Recorder& a = Area(root, "A", {0.f, 0.f, 300.f, 300.f}, false);
    Recorder& b = Area(root, "B", {400.f, 0.f, 300.f, 300.f}, false);

    // Presses over A, then moves twice over it with nothing edited: no new layout pass.
    void PressOverA() {
        Frames();
        pointers.PointerDown(0, {100.f, 100.f});
        // Counted after the press, so a layout pass made by the press itself is not held against
        // the moves.
        const std::uint64_t passes = ui.layoutPassCount();
        pointers.PointerMove(0, {110.f, 100.f});
        pointers.PointerMove(0, {120.f, 100.f});
        EXPECT_EQ(ui.layoutPassCount(), passes) << "nothing changed: the last pass holds";
        EXPECT_EQ(Take(), (std::vector<std::string>{"A:enter#0", "A:down#0"}));
    }
    // After an edit the next move lays out once and finds what is under the finger now.
    void ExpectMoveFinds(const std::vector<std::string>& events) {
        // Two moves but exactly one new pass: the first has to notice the edit, the second has to
        // reuse its result. Each call therefore needs a fresh edit before it, and one that leaves
        // the wanted area under x 130 to 140 at y 100.
        const std::uint64_t passes = ui.layoutPassCount();
        pointers.PointerMove(0, {130.f, 100.f});
        pointers.PointerMove(0, {140.f, 100.f});
        EXPECT_EQ(ui.layoutPassCount(), passes + 1);
        EXPECT_EQ(Take(), events);
    }
    RectTransform& RectOf(Recorder& r) { return *r.GetComponent<RectTransform>(); }
};

TEST_F(LayoutReuseTest, AMovedRectangleIsSeen) {
    PressOverA();
    // Node anchors at the parent's corner with a centred pivot, so this position is B's centre. B
    // then covers 0 to 300 on both axes, exactly over A, and wins the hit as the later sibling.
    RectOf(b).SetAnchoredPosition({150.f, 150.f});
    ExpectMoveFinds({"A:exit#0", "B:enter#0"});
}

TEST_F(LayoutReuseTest, ATransformMovedByATweenIsSeen) {
    PressOverA();
    Transform& t = RectOf(b).transform();
    // Brings B to the same place without touching its anchored position: its centre goes from x
    // 550 to 150. The edit has to be noticed on the plain transform too.
    t.SetLocalPosition(t.localPosition() + Vec3(-400.f, 0.f, 0.f));
    ExpectMoveFinds({"A:exit#0", "B:enter#0"});
}

TEST_F(LayoutReuseTest, ADeactivatedOrDestroyedNodeIsNoLongerHit) {
    PressOverA();
    RectOf(b).SetAnchoredPosition({150.f, 150.f});
    ExpectMoveFinds({"A:exit#0", "B:enter#0"});
    // The press on A lasts through all four steps, and every edit changes what is under the
    // finger, so each must cost one new pass.
    b.object().SetActive(false);
    ExpectMoveFinds({"A:enter#0"});  // a node gone from the canvas gets no exit
    b.object().SetActive(true);
    ExpectMoveFinds({"A:exit#0", "B:enter#0"});
    // Gives the same events as deactivating. `b` must not be used after this.
    world.Destroy(b.object());
    ExpectMoveFinds({"A:enter#0"});
}

}  // namespace
}  // namespace engine::test
