/*
 * Checks the two full-screen overlays, the loading screen and the black screen. Both are driven
 * through static calls that act on a single registered instance, so each test first creates the
 * object and then calls the class. Timing is checked by running frames just short of and just past
 * a limit, and the black screen's completion action is followed through finished, interrupted and
 * restarted fades.
 */
#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_builders.h"
#include "tests/app/app_fixture.h"
#include "ui/black_screen.h"
#include "ui/loading_screen.h"

namespace Zorvan::test {
namespace {

using UI::BlackScreen;
using UI::LoadingScreen;

struct OverlayTest : AppFixture {
    OverlayTest() {
        Launch();
        Frames(3);
    }
    // Returns the object and not the component, because a second screen is only asked whether it
    // is being destroyed.
    engine::Object& MakeLoadingScreen() {
        engine::Template t{"Loading", [](engine::Object& root) {
                               engine::RectTransform& rt = engine::RequireRectTransform(root);
                               root.AddComponent<engine::Canvas>();
                               auto& screen = root.AddComponent<LoadingScreen>();
                               screen.m_loader = &engine::CreateUiObject(rt, "Spinner").object();
                               // Starts off, so finding it active after the splash proves that the
                               // screen switched it on.
                               screen.m_loader->SetActive(false);
                               screen.m_loadingText = &engine::CreateText(rt, "Text", "", 40.f);
                               screen.m_viewPortBack = &engine::CreateImage(rt, "Back");
                               screen.m_viewPortFront = &engine::CreateImage(rt, "Front");
                               screen.m_splashScreen.name = "splash";
                           }};
        return world->Instantiate(t);
    }
};

TEST_F(OverlayTest, TheSplashStaysUpForItsMinimumTimeThenFades) {
    config->application.splashScreenDuration = 1;
    LoadingScreen& screen = *MakeLoadingScreen().GetComponent<LoadingScreen>();
    EXPECT_FALSE(screen.object().activeSelf()) << "hidden at creation";
    EXPECT_EQ(screen.object().scene(), &world->persistentScene());

    LoadingScreen::ShowSplashScreen();
    EXPECT_TRUE(screen.object().activeSelf());
    // An ordinary Hide must not cut the splash short; only HideSplashScreen ends it.
    LoadingScreen::Hide();
    EXPECT_TRUE(screen.object().activeSelf()) << "ignored during the splash";
    Frames(30);
    // The request comes after half a second, but the minimum runs from the moment the splash was
    // shown: 30 + 29 = 59 frames, one short of a second.
    LoadingScreen::HideSplashScreen();
    Frames(29);
    EXPECT_EQ(screen.m_viewPortFront->color().a, 1.f) << "still within the minimum time";
    // 74 frames in all, against 60 for the minimum and 12 for the fade.
    Frames(15);  // the rest of the second, then the 0.2 s fade
    EXPECT_FALSE(screen.object().activeSelf());
    EXPECT_TRUE(screen.m_loader->activeSelf());
    EXPECT_FALSE(screen.splashScreenActivated());

    // Past the minimum time (or with none) the fade starts in the same frame.
    config->application.splashScreenDuration = 0;
    LoadingScreen::ShowSplashScreen();
    EXPECT_EQ(screen.m_viewPortFront->color().a, 1.f) << "opaque again";
    LoadingScreen::HideSplashScreen();
    // The 0.2 s fade takes 12 frames, and one more lets it finish.
    Frames(13);
    EXPECT_FALSE(screen.object().activeSelf());

    LoadingScreen::Show("Loading");
    EXPECT_TRUE(screen.object().activeSelf());
    EXPECT_EQ(screen.m_loadingText->text(), "Loading");
    // Outside a splash, Hide works at once, with no fade to wait for.
    LoadingScreen::Hide();
    EXPECT_FALSE(screen.object().activeSelf());
}

TEST_F(OverlayTest, ASecondOverlayLeavesTheFirstInCharge) {
    LoadingScreen* first = MakeLoadingScreen().GetComponent<LoadingScreen>();
    // The newcomer removes itself and the registered instance stays, so static calls keep reaching
    // the first screen.
    EXPECT_TRUE(MakeLoadingScreen().destroying());
    EXPECT_EQ(LoadingScreen::instance(), first);

    auto& black = world->CreateObject("Black").AddComponent<BlackScreen>();
    auto& again = world->CreateObject("Black2").AddComponent<BlackScreen>();
    EXPECT_TRUE(again.object().destroying());
    EXPECT_EQ(BlackScreen::instance(), &black);
}

TEST_F(OverlayTest, TheBlackScreenRunsItsActionForOneFadeOnly) {
    engine::Object& root = world->CreateObject("Black");
    // Made before the component, which is handed no reference to it and has to find it by itself.
    engine::UiImage& image = engine::CreateImage(engine::RequireRectTransform(root), "Image");
    root.AddComponent<BlackScreen>();
    Frames(1);
    EXPECT_FALSE(image.object().activeSelf());
    EXPECT_EQ(image.color(), engine::Color(0.f, 0.f, 0.f, 0.f));

    int shown = 0;
    BlackScreen::onShowComplete = [&] { ++shown; };
    BlackScreen::Show(0.2f);
    EXPECT_TRUE(image.object().activeSelf());
    Frames(13);
    EXPECT_EQ(image.color().a, 1.f);
    EXPECT_EQ(shown, 1);
    BlackScreen::Hide(0.2f);
    Frames(13);
    EXPECT_FALSE(image.object().activeSelf());
    // The action was dropped after its first run, so a second complete fade leaves the count at 1.
    BlackScreen::Show(0.2f);
    Frames(13);
    EXPECT_EQ(shown, 1);
}

TEST_F(OverlayTest, AFadeToBlackCutShortByAHideDropsItsAction) {
    engine::Object& root = world->CreateObject("Black");
    engine::CreateImage(engine::RequireRectTransform(root), "Image");
    root.AddComponent<BlackScreen>();
    Frames(1);

    int shown = 0;
    BlackScreen::onShowComplete = [&] { ++shown; };
    BlackScreen::Show(0.2f);
    // Six frames are half of the fade, so the hide catches it before it reaches black.
    Frames(6);
    BlackScreen::Hide(0.2f);
    Frames(13);
    // This fade does complete; a count of 1 would mean that the action had survived the hide.
    BlackScreen::Show(0.2f);
    Frames(13);
    EXPECT_EQ(shown, 0) << "the abandoned fade's action does not run on a later one";

    // A second fade to black on top of a first one still reaches black: the action runs.
    BlackScreen::Hide(0.f);
    // Lets the instant hide settle, so the next fade starts from a clear screen.
    Frames(2);
    BlackScreen::onShowComplete = [&] { ++shown; };
    BlackScreen::Show(0.2f);
    Frames(6);
    // Restarting the fade in the same direction keeps the pending action, which then runs once and
    // not once per Show.
    BlackScreen::Show(0.2f);
    Frames(13);
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace Zorvan::test
