// Buttons (tint per state, clicks), the input field, and the canvas tweens.
#include "canvas_fixture.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/canvas/input_field.h"
#include "engine/canvas/text.h"
#include "engine/canvas/text_entry_platform.h"
#include "engine/canvas/ui_builders.h"
#include "engine/input/synthetic_input.h"
#include "engine/tween/ease.h"

namespace engine::test {
namespace {

// The four colours differ, so a tint alone tells which state the button is showing.
const Color kNormal(1.f, 1.f, 1.f, 1.f);
const Color kHighlighted(0.9f, 0.9f, 0.9f, 1.f);
const Color kPressed(0.5f, 0.5f, 0.5f, 1.f);
const Color kDisabled(0.2f, 0.2f, 0.2f, 0.5f);

// A button at 0 to 300 with its click counter. Members are initialised in declaration order, so
// root, face, button and the subscription must stay in this sequence, each using the one before.
struct ButtonTest : CanvasFixture {
    RectTransform& root = MakeCanvas();
    UiImage& face = Box(root, "Button", {0.f, 0.f, 300.f, 300.f});
    Button& button = face.object().AddComponent<Button>();
    int clicks = 0;
    Subscription counting = button.onClick.Subscribe([this] { ++clicks; });

    ButtonTest() {
        button.colors.normal = kNormal;
        button.colors.highlighted = kHighlighted;
        button.colors.pressed = kPressed;
        button.colors.disabled = kDisabled;
        // Without a fade the new tint is complete after one frame; the fade test sets its own
        // duration.
        button.colors.fadeDuration = 0.f;
        Box(root, "Elsewhere", {500.f, 0.f, 300.f, 300.f});
        Frames();
    }
};

TEST_F(ButtonTest, TheTintFollowsTheState) {
    PointerRouter& p = ui.pointers();
    EXPECT_EQ(face.tint(), kNormal);
    p.PointerDown(0, {100.f, 100.f});
    Frames();
    EXPECT_EQ(button.state(), Selectable::State::Pressed);
    EXPECT_EQ(face.tint(), kPressed);
    p.PointerMove(0, {600.f, 100.f});
    Frames();
    // Sliding off restores the normal tint while the pointer is still down, and sliding back on
    // shows the pressed one again.
    EXPECT_EQ(face.tint(), kNormal) << "pressed, but the finger is elsewhere";
    p.PointerMove(0, {100.f, 100.f});
    Frames();
    EXPECT_EQ(face.tint(), kPressed);
    p.PointerUp(0, {100.f, 100.f});
    Frames();
    EXPECT_EQ(face.tint(), kNormal);

    // The second pointer goes down on the other box and is dragged onto the button. Where the
    // press began decides the state, so this gives Highlighted and not Pressed.
    p.PointerDown(1, {600.f, 100.f});
    p.PointerMove(1, {100.f, 100.f});
    Frames();
    EXPECT_EQ(button.state(), Selectable::State::Highlighted) << "a finger over it that pressed elsewhere";
    EXPECT_EQ(face.tint(), kHighlighted);
    // Ends the second touch, so the checks on disabled buttons start with no finger down.
    p.PointerUp(1, {100.f, 100.f});

    button.SetInteractable(false);
    Frames();
    EXPECT_EQ(face.tint(), kDisabled);
    // The button's own flag is on again, so only the group above can account for the disabled
    // tint.
    button.SetInteractable(true);
    root.object().AddComponent<CanvasGroup>().interactable = false;
    Frames();
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(face.tint(), kDisabled) << "a group above turns interaction off";
}

TEST_F(ButtonTest, TheTintFadesOverTheFadeDuration) {
    button.colors.fadeDuration = 0.1f;
    ui.pointers().PointerDown(0, {100.f, 100.f});
    Frames();
    // 0.1 seconds are 6 frames at 60 per second, and red falls from 1 to 0.5, so one frame takes
    // off 0.5 / 6 and leaves about 0.917. Five more frames complete the fade.
    EXPECT_NEAR(face.tint().r, 1.f - 0.5f / 6.f, 1e-4f) << "one sixth of the way after one frame";
    Frames(5);
    EXPECT_NEAR(face.tint().r, kPressed.r, 1e-4f);
}

// No frames are run here: the click is raised during PointerUp itself. The count stays at 1
// through three refused clicks: released on another box, not interactable, and deactivated between
// press and release.
TEST_F(ButtonTest, ItClicksOnlyWhileInteractable) {
    PointerRouter& p = ui.pointers();
    p.PointerDown(0, {100.f, 100.f});
    p.PointerUp(0, {100.f, 100.f});
    EXPECT_EQ(clicks, 1);
    p.PointerDown(0, {100.f, 100.f});
    p.PointerUp(0, {600.f, 100.f});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    button.SetInteractable(false);
    p.PointerDown(0, {100.f, 100.f});
    p.PointerUp(0, {100.f, 100.f});
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    p.PointerDown(0, {100.f, 100.f});
    face.object().SetActive(false);
    p.PointerUp(0, {100.f, 100.f});
    EXPECT_EQ(clicks, 1) << "hidden while pressed";
}

// Notes each start and stop of text input for the tests to inspect. The composition is whatever a
// test puts into composing, and the returned view points into that string.
class RecordingTextEntry : public TextEntryPlatform {
  public:
    std::vector<Rect> starts;
    int stops = 0;
    std::string composing;
    void StartTextInput(const Rect& area) override { starts.push_back(area); }
    void StopTextInput() override { ++stops; }
    std::string_view composition() const override { return composing; }
};

// An input field on a canvas, with its change and end-of-edit notifications collected in order.
// The subscriptions are declared after the vectors they fill, so they are destroyed first and no
// handler can write to a dead vector.
struct InputFieldTest : CanvasFixture {
    RecordingTextEntry platform;
    RectTransform& root = MakeCanvas();
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    Subscription a;
    Subscription b;

    InputFieldTest() {
        ui.UseFonts(GameFonts());
        ui.SetTextEntryPlatform(&platform);
        field = &CreateInputField(root, "Name", "Your name");
        field->rectTransform().Place({0.f, 0.f}, {100.f, 100.f}, {600.f, 120.f}, {0.f, 0.f});
        Box(root, "Elsewhere", {0.f, 1000.f, 300.f, 300.f});
        a = field->onValueChanged.Subscribe([this](const std::string& s) { changes.push_back(s); });
        b = field->onEndEdit.Subscribe([this](const std::string& s) { ends.push_back(s); });
        Frames();
    }
    // The recording platform goes before the world does.
    ~InputFieldTest() override { ui.SetTextEntryPlatform(nullptr); }
    SyntheticInput& bot() { return world.Get<SyntheticInput>(); }
    // Taps the middle of the field, which starts at 100, 100 and measures 600 by 120: 100 + 300
    // and 100 + 60. Tap's result is the number of frames to run for the gesture to play out.
    void TapField() { Frames(bot().Tap(0, {400.f, 160.f})); }
    bool placeholderShown() const { return field->placeholder->object().activeSelf(); }
};

TEST_F(InputFieldTest, AClickStartsEditingAndTypingEditsTheText) {
    EXPECT_TRUE(placeholderShown());
    TapField();
    ASSERT_TRUE(field->isFocused());
    ASSERT_EQ(platform.starts.size(), 1u);
    EXPECT_EQ(platform.starts[0], (Rect{100.f, 100.f, 600.f, 120.f}));
    EXPECT_FALSE(placeholderShown());

    bot().Type("Zo\nrvan 日本");
    Frames();
    EXPECT_EQ(field->text(), "Zorvan 日本") << "line breaks are dropped";
    // rfind with position 0 is a prefix test. The caret may or may not be showing after the text
    // at this moment, so equality would depend on the blink.
    EXPECT_EQ(field->textComponent->text().rfind("Zorvan 日本", 0), 0u) << "shown, maybe with a caret";
    bot().PressKey(Key::Backspace);
    Frames();
    // The removed character takes three bytes in UTF-8; dropping a single byte would leave a
    // broken string.
    EXPECT_EQ(field->text(), "Zorvan 日") << "a whole character goes";
    // The typed string arrives as one change, not one per character, and the backspace as another.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zorvan 日本", "Zorvan 日"}));

    bot().PressKey(Key::Return);
    Frames(2);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zorvan 日"}));
    EXPECT_EQ(platform.stops, 1);
    EXPECT_EQ(field->textComponent->text(), "Zorvan 日") << "no caret once done";
    EXPECT_FALSE(placeholderShown());
}

TEST_F(InputFieldTest, TheLimitCountsCharactersAndEscapeRestores) {
    field->characterLimit = 4;
    field->SetText("ab");
    // Editing begins with "ab" in the field; this is the text Escape has to bring back.
    TapField();
    bot().Type("cdéf");
    Frames();
    // Two characters were there already, so c and d fill the limit of four and the rest is
    // dropped.
    EXPECT_EQ(field->text(), "abcd");
    field->SetText("àb\tcd");
    EXPECT_EQ(field->text(), "àbcd") << "four characters, five bytes";
    // Escape goes back to the text from the start of the edit, past both the typing and the
    // SetText made during it. It also ends the edit, reporting the restored text.
    bot().PressKey(Key::Escape);
    Frames();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(ends, (std::vector<std::string>{"ab"}));
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    TapField();
    bot().Type("Max");
    Frames();
    // A different finger taps the other box, which covers y 1000 to 1300. That alone ends the edit
    // and keeps what was typed, unlike Escape.
    Frames(bot().Tap(1, {100.f, 1100.f}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Max"}));
    EXPECT_EQ(platform.stops, 1);
    bot().Type("ignored");
    Frames();
    EXPECT_EQ(field->text(), "Max");
}

TEST_F(InputFieldTest, AnInputMethodsCompositionShowsButIsNotTyped) {
    field->caretBlinkRate = 1000.f;  // the caret stays on
    TapField();
    bot().Type("ab");
    // Text still being composed is displayed between the typed text and the caret but is absent
    // from text() until it arrives as typed input.
    platform.composing = "か";
    Frames();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->textComponent->text(), "abか|");
    platform.composing.clear();
    bot().Type("カ");
    Frames();
    EXPECT_EQ(field->textComponent->text(), "abカ|");
}

struct CanvasTweenTest : CanvasFixture {};

TEST_F(CanvasTweenTest, AnchoredPositionSizeAndFadesReachTheirEnds) {
    RectTransform& root = MakeCanvas();
    UiImage& image = Box(root, "Image", {0.f, 0.f, 100.f, 100.f});
    RectTransform& rt = image.rectTransform();
    CanvasGroup& group = root.object().AddComponent<CanvasGroup>();
    AnchoredPositionTo(rt, {300.f, 50.f}, 0.5f, Ease::Linear);
    SizeDeltaTo(rt, {200.f, 10.f}, 0.5f, Ease::Linear);
    FadeTo(group, 0.f, 0.5f, Ease::Linear);
    FadeTo(image, 0.25f, 0.5f, Ease::Linear);
    FillAmountTo(image, 0.5f, 0.5f, Ease::Linear);
    // Half a second is 30 frames, so after 16 the linear move has reached 300 * 16 / 30 = 160. The
    // 15 that follow make 31, one more than the tween needs.
    Frames(16);  // past halfway
    EXPECT_GT(rt.anchoredPosition().x, 150.f);
    EXPECT_LT(rt.anchoredPosition().x, 300.f);
    Frames(15);
    EXPECT_TRUE(Near(rt.anchoredPosition(), {300.f, 50.f}));
    EXPECT_TRUE(Near(rt.sizeDelta(), {200.f, 10.f}));
    // Compared exactly: the fades and the fill must land on their end values, not merely close to
    // them.
    EXPECT_EQ(group.alpha(), 0.f);
    EXPECT_EQ(image.color().a, 0.25f);
    EXPECT_EQ(image.fillAmount(), 0.5f);

    ColorTo(image, Color(0.f, 1.f, 0.f, 1.f), 0.1f);
    // The image goes while its 0.1 second tween is still pending, and the ten frames run past the
    // tween's end. No value is checked; the test passes if nothing writes to the destroyed
    // component.
    world.Destroy(image);  // the component alone: the tween stops writing
    Frames(10);
}

}  // namespace
}  // namespace engine::test
