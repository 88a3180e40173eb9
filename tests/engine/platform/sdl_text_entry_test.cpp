/*
 * Feeds made-up SDL text events to SdlTextEntry and checks when text input is active and which
 * composition is reported. The fixture starts SDL's event system once for the suite and empties
 * the shared queue before each test. The composition is read straight after each push, with no
 * event loop run in between. The coordinate conversion is tested without the fixture, as it needs
 * no SDL state.
 */
#include "engine/platform/sdl_text_entry.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

class SdlTextEntryTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    static void PushText(Uint32 type, const char* text) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTEDITING) {
            // The event starts zeroed and at most size - 1 bytes are copied, so the text stays
            // terminated even when cut.
            std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
        } else {
            std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(SdlTextEntryTest, TextInputRunsOnlyWhileAFieldIsEdited) {
    SDL_StartTextInput();  // as SDL leaves it at start-up on a desktop
    SdlTextEntry entry;
    EXPECT_FALSE(entry.active()) << "typing outside a field must not reach an input method";
    entry.StartTextInput(Rect{10.f, 20.f, 300.f, 60.f});
    EXPECT_TRUE(entry.active());
    entry.StopTextInput();
    EXPECT_FALSE(entry.active());
    EXPECT_FALSE(entry.screenKeyboardShown()) << "no screen keyboard on a desktop";
}

TEST_F(SdlTextEntryTest, TheCompositionFollowsTheInputMethodUntilCommitted) {
    SdlTextEntry entry;
    PushText(SDL_TEXTEDITING, "ignored");
    EXPECT_EQ(entry.composition(), "") << "nothing is composed while no field is edited";

    entry.StartTextInput(Rect{});
    PushText(SDL_TEXTEDITING, "k");
    // An editing event replaces the composition and does not append: "k" then "か" must give "か",
    // not "kか".
    PushText(SDL_TEXTEDITING, "か");
    EXPECT_EQ(entry.composition(), "か");
    PushText(SDL_TEXTINPUT, "か");
    EXPECT_EQ(entry.composition(), "") << "committed text arrives as typed text instead";

    PushText(SDL_TEXTEDITING, "ñ");
    entry.StopTextInput();
    EXPECT_EQ(entry.composition(), "") << "an abandoned composition is dropped";
}

TEST(SdlTextEntryArea, PixelsFromTheBottomBecomeWindowUnitsFromTheTop) {
    // A HiDPI window: 540×960 units drawn at 1080×1920 pixels.
    const Rect area = SdlTextEntry::ToWindowArea(Rect{100.f, 200.f, 600.f, 120.f}, {540, 960}, {1080, 1920});
    // Half a unit per pixel: x 100 becomes 50, and the size 600×120 becomes 300×60. The top edge
    // is (1920 - 200 - 120) / 2 = 800 units down.
    EXPECT_EQ(area, (Rect{50.f, 800.f, 300.f, 60.f}));
}

}  // namespace
}  // namespace engine
