/*
 * Drives a UI manager through its public calls and the back key, and checks which panels, popups
 * and top canvases end up on screen. Opening a panel makes it current and may push the one before
 * it onto a history that Back walks; popups show one at a time and wait in a queue. Changes are
 * animated, so the tests step simulated time and look both during and after a transition. The
 * waits rely on shows and hides lasting 0.4 s, while fades take their length from the config.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/input_field.h"
#include "engine/canvas/ui_builders.h"
#include "tests/ui/ui_fixture.h"
#include "ui/type_name.h"

namespace Zorvan::test {
namespace {

using UI::UIManagerError;

struct UIManagerTest : UiFixture {
    // Every test starts from here: the home panel is the root and fully shown, its show count is 1
    // and the history is empty. The 0.4 s wait lets the show finish, since a panel still coming in
    // does not take the back key.
    UIManagerTest() {
        BuildScene();
        ui->OpenPanel<HomePanel>();
        Seconds(0.4f);
    }
    // Turns the remembered panel types into short class names, so that a failed comparison prints
    // something readable.
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (std::type_index t : ui->previousPanels()) {
            names.push_back(UI::ShortTypeName(t));
        }
        return names;
    }
};

TEST_F(UIManagerTest, SetUpRegistersScreensHiddenAndTheFirstPanelBecomesTheRoot) {
    // Home is left out of this list because the fixture has already opened it.
    for (engine::Component* screen :
         std::vector<engine::Component*>{shop, game, win, notice, rating, tutorial}) {
        EXPECT_FALSE(screen->object().activeSelf()) << screen->object().name();
    }
    EXPECT_TRUE(bar->object().activeSelf());  // top canvases stay as they are
    EXPECT_EQ(ui->rootPanel(), home);
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_TRUE(home->CanClick());
    EXPECT_EQ(&ui->GetPanel<ShopPanel>(), shop);
    EXPECT_EQ(&ui->GetPopup<TutorialPopup>(), tutorial);
}

TEST_F(UIManagerTest, ShopOpenedAdditivelyAndClosedByBackReturnsToTheUntouchedHomePanel) {
    // Because home was never closed, going back has nothing to reopen. Its show count therefore
    // stays at the 1 it got from the fixture.
    ShopPanel& opened = ui->OpenPanel<ShopPanel>(0.f, false, true, /*additive=*/true);
    EXPECT_EQ(&opened, shop);
    Seconds(0.4f);
    EXPECT_TRUE(home->object().activeSelf()) << "an additive opening leaves the previous panel on screen";
    EXPECT_FALSE(home->isHiding());
    EXPECT_EQ(ui->currentPanel(), shop);
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});

    PressBack();
    EXPECT_TRUE(shop->isHiding());
    Seconds(0.4f);
    EXPECT_FALSE(shop->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_EQ(home->shows, 1) << "the panel beneath becomes current again without a new show";
    EXPECT_TRUE(History().empty());
    // Back had a panel to return to, so the scene was not asked about leaving the root.
    EXPECT_EQ(ui->leaveRootCount, 0);
}

TEST_F(UIManagerTest, BackToAPanelThatWasClosedShowsItAgain) {
    ui->OpenPanel<GamePanel>();
    Seconds(0.4f);
    ASSERT_FALSE(home->object().activeSelf());
    PressBack();
    EXPECT_EQ(ui->currentPanel(), home);
    // One show from the fixture and one from going back: a plain opening had hidden home, so it
    // has to be shown afresh.
    EXPECT_EQ(home->shows, 2);
    Seconds(0.4f);
    EXPECT_TRUE(home->CanClick()) << "on screen and pressable, not hidden behind its blocker";
    EXPECT_FALSE(game->object().activeSelf());

    // Back while the new panel is still coming in is a click it does not take yet.
    ui->OpenPanel<GamePanel>();
    // At 0.1 s the 0.4 s show is still running, so the key is dropped. It is not kept for later
    // either: after another 0.5 s the game panel is still current.
    Seconds(0.1f);
    PressBack();
    Seconds(0.5f);
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_FALSE(home->object().activeSelf());
    PressBack();
    Seconds(0.5f);
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_TRUE(home->CanClick());
}

TEST_F(UIManagerTest, BackOnTheRootAsksTheSceneOnlyWhenThePanelAcceptsBack) {
    // The history is empty here, so Back falls through to the scene. The counter goes to 1, stays
    // there while the panel declines, and reaches 2 when Back is forced past the panel.
    PressBack();
    EXPECT_EQ(ui->leaveRootCount, 1);
    home->acceptsBack = false;
    PressBack();
    EXPECT_EQ(ui->leaveRootCount, 1);
    ui->Back(/*force=*/true);
    EXPECT_EQ(ui->leaveRootCount, 2);
}

TEST_F(UIManagerTest, PlainOpeningClosesThePreviousPanelAndPushesIt) {
    ui->OpenPanel<GamePanel>();
    EXPECT_TRUE(game->object().activeSelf());
    EXPECT_TRUE(home->isHiding());
    Seconds(0.4f);
    EXPECT_FALSE(home->object().activeSelf());
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});

    // Without history the leaving panel stays (and is not remembered).
    ui->OpenPanel<WinPanel>(0.f, false, /*pushHistory=*/false);
    Seconds(0.4f);
    EXPECT_TRUE(game->object().activeSelf());
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});
    EXPECT_EQ(ui->currentPanel(), win);
}

TEST_F(UIManagerTest, DeferredOpeningWaitsForTheEndOfTheOldPanelsHide) {
    // The reference to the new panel is returned at once, although the panel opens later. Until
    // the old panel has finished hiding, the old one remains current.
    GamePanel& next = ui->OpenPanel<GamePanel>(0.f, false, true, false, /*closePreviousInstant=*/false,
                                               /*closeAndOpenSimultaneous=*/false);
    EXPECT_EQ(&next, game);
    // After 0.3 s the 0.4 s hide is still running; the further 0.1 s completes it, and the new
    // panel opens at that moment.
    Seconds(0.3f);
    EXPECT_FALSE(game->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), home);
    Seconds(0.1f);
    EXPECT_FALSE(home->object().activeSelf());
    EXPECT_TRUE(game->object().activeSelf());
    EXPECT_EQ(game->shows, 1);
    EXPECT_EQ(ui->currentPanel(), game);
    EXPECT_TRUE(home->OnCloseAnimationFinishedAction.empty()) << "the one-shot opening removed itself";
}

TEST_F(UIManagerTest, ADeferredOpeningOvertakenByAnotherChangeNeverHappens) {
    const auto deferred = [&] {
        ui->OpenPanel<GamePanel>(0.f, false, true, false, /*closePreviousInstant=*/false,
                                 /*closeAndOpenSimultaneous=*/false);
    };
    // Another panel opened meanwhile: the old panel's hide ends under it.
    deferred();
    // Home is 0.1 s into its hide when the shop opens. The hide still runs to its end, and that
    // end must no longer open the game panel.
    Seconds(0.1f);
    ui->OpenPanel<ShopPanel>(0.f, false, true, /*additive=*/true);
    Seconds(0.4f);
    EXPECT_FALSE(game->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), shop);

    // The leaving panel opened again: its next, unrelated hide opens nothing either.
    PressBack();
    Seconds(0.4f);
    ASSERT_EQ(ui->currentPanel(), home);
    ui->OpenPanel<HomePanel>();
    deferred();
    Seconds(0.1f);
    // Opening home again cancels its hide, so the waiting change has no end to react to. The win
    // panel below then hides home for real, and a leftover handler would open the game panel at
    // that point.
    ui->OpenPanel<HomePanel>();
    Seconds(0.4f);
    ui->OpenPanel<WinPanel>();
    Seconds(0.4f);
    EXPECT_FALSE(game->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), win);
}

TEST_F(UIManagerTest, OpeningTheCurrentPanelRestartsItsShowAndPushesItself) {
    // A plain opening closes the current panel and shows the requested one. Here both are home, so
    // it gets a second show and also becomes its own history entry.
    ui->OpenPanel<HomePanel>();
    EXPECT_EQ(home->shows, 2);
    Seconds(0.4f);
    EXPECT_TRUE(home->object().activeSelf()) << "the new show cancelled the hide";
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});
}

TEST_F(UIManagerTest, ClosingPanelsByHand) {
    // The capture has to exist before the call whose warning it collects.
    engine::LogCapture captured;
    ui->ClosePanel<HomePanel>();
    EXPECT_TRUE(home->object().activeSelf());
    EXPECT_EQ(captured.texts(engine::LogLevel::Warning),
              std::vector<std::string>{"TestUIManager - You attempting to close manually the root panel"});

    // Both openings are additive and push history, so home and shop are remembered while game is
    // current. Closing shop takes it out from between them, and Back would then lead from game
    // straight to home.
    ui->OpenPanel<ShopPanel>(0.f, false, true, true);
    ui->OpenPanel<GamePanel>(0.f, false, true, true);
    ui->ClosePanel<ShopPanel>();  // not current: closed and dropped from the history
    Seconds(0.4f);
    EXPECT_FALSE(shop->object().activeSelf());
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});
    EXPECT_EQ(ui->currentPanel(), game);
}

TEST_F(UIManagerTest, PopupsOpenOneAtATimeAndQueue) {
    NoticePopup& a = ui->OpenPopup<NoticePopup>();
    EXPECT_TRUE(notice->object().activeSelf());
    RatingPopup& b = ui->OpenPopup<RatingPopup>();
    EXPECT_EQ(&b, rating);
    EXPECT_FALSE(rating->object().activeSelf());
    ASSERT_EQ(ui->succesivePopups().size(), 1u);
    // Asking for the popup that is already active returns it without queueing it, so the queue
    // stays at one entry.
    EXPECT_EQ(&ui->OpenPopup<NoticePopup>(), &a) << "the active popup is left alone";
    EXPECT_EQ(ui->succesivePopups().size(), 1u);

    a.Close();
    // The first 0.4 s covers the hide of the notice, whose end releases the rating popup. The
    // second 0.4 s covers the show of the rating popup, after which it can be clicked.
    Seconds(0.4f);
    EXPECT_FALSE(notice->object().activeSelf());
    EXPECT_TRUE(rating->object().activeSelf()) << "released from the queue when the first is disabled";
    EXPECT_TRUE(ui->succesivePopups().empty());
    Seconds(0.4f);
    EXPECT_TRUE(rating->CanClick()) << "and it showed itself";
    ui->CloseActivePopup();
    EXPECT_TRUE(rating->isHiding()) << "the released popup is the active one";
}

TEST_F(UIManagerTest, AQueuedPopupAskedForAgainTakesOverAtOnce) {
    ui->OpenPopup<NoticePopup>();
    ui->OpenPopup<RatingPopup>();
    // The second request pulls the popup out of the queue. The queue must end up empty, or the
    // popup would come out again once it was closed.
    ui->OpenPopup<RatingPopup>();
    EXPECT_TRUE(rating->object().activeSelf());
    EXPECT_TRUE(rating->isShowing());
    EXPECT_TRUE(notice->isHiding()) << "the newly enabled popup closes the active one";
    Seconds(0.4f);
    EXPECT_FALSE(notice->object().activeSelf());
    EXPECT_TRUE(rating->object().activeSelf());
    EXPECT_TRUE(ui->succesivePopups().empty());
    ui->CloseActivePopup();
    EXPECT_TRUE(rating->isHiding());
}

TEST_F(UIManagerTest, BackKeyGoesToTheBusyOverlayFirstThenToTheActivePopup) {
    ui->OpenPopup<NoticePopup>();
    ui->OpenProcessingPopup("Restoring purchases");
    EXPECT_TRUE(busy->object().activeSelf());
    EXPECT_EQ(busy->m_message->text(), "Restoring purchases");

    // One press acts on one layer. The overlay goes away without a hide to wait for, and the popup
    // beneath it is left untouched.
    PressBack();
    EXPECT_FALSE(busy->object().activeSelf());
    EXPECT_TRUE(notice->object().activeSelf());
    EXPECT_FALSE(notice->isHiding());

    PressBack();
    EXPECT_FALSE(notice->isHiding()) << "a popup still coming in takes no back key yet";
    Seconds(0.5f);
    PressBack();
    EXPECT_TRUE(notice->isHiding());
    EXPECT_EQ(ui->leaveRootCount, 0);
}

TEST_F(UIManagerTest, AnUnclosablePopupSwallowsTheBackKey) {
    // The shop is opened first so that there is a history to walk. If the key slipped past the
    // popup, the current panel would change to home.
    ui->OpenPanel<ShopPanel>(0.f, false, true, true);
    ui->OpenPopup<TutorialPopup>();
    Seconds(0.4f);
    PressBack();
    PressBack();
    EXPECT_TRUE(tutorial->object().activeSelf());
    EXPECT_FALSE(tutorial->isHiding());
    EXPECT_EQ(ui->currentPanel(), shop) << "the history is not walked either";

    // Forcing the close gets past the popup's refusal, which applies to the back key.
    ui->CloseActivePopup(/*forceClose=*/true);
    EXPECT_TRUE(tutorial->isHiding());
}

TEST_F(UIManagerTest, ClassesThatAreNotRegisteredRaiseTheirErrors) {
    const std::string panel = "TestUIManager - Do not have panel [UnregisteredPanel].";
    const std::string popup = "TestUIManager - Do not have popup [UnregisteredPopup].";
    const std::string top = "TestUIManager - Do not have topCanvas [UnregisteredTopCanvas].";
    // Each entry pairs a call with the exact text it must raise. Opening, closing, showing, hiding
    // and looking up all have to report an unregistered class in the same words for its kind.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { ui->OpenPanel<UnregisteredPanel>(); }, panel},
        {[&] { ui->OpenPanelAllTime<UnregisteredPanel>(); }, panel},
        {[&] { ui->OpenPanelWithFade<UnregisteredPanel>(); }, panel},
        {[&] { ui->ClosePanel<UnregisteredPanel>(); }, panel},
        {[&] { ui->GetPanel<UnregisteredPanel>(); }, panel},
        {[&] { ui->OpenPopup<UnregisteredPopup>(); }, popup},
        {[&] { ui->ClosePopup<UnregisteredPopup>(); }, popup},
        {[&] { ui->GetPopup<UnregisteredPopup>(); }, popup},
        {[&] { ui->ShowTopCanvas<UnregisteredTopCanvas>(); }, top},
        {[&] { ui->HideTopCanvas<UnregisteredTopCanvas>(); }, top},
        {[&] { ui->GetTopCanvas<UnregisteredTopCanvas>(); }, top},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << "no error for: " << message;
        } catch (const UIManagerError& e) {
            // The message is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ(e.what(), message);
        }
    }
    // The class must be looked up before anything else happens: a refused call leaves the current
    // panel, the history and the curtain as they were.
    EXPECT_EQ(ui->currentPanel(), home);
    EXPECT_TRUE(ui->previousPanels().list.empty());
    EXPECT_FALSE(curtain->object().activeSelf()) << "nothing changes before the error";
}

TEST_F(UIManagerTest, APanelClassRegisteredTwiceStopsTheSetUp) {
    engine::Template t{"Twice", [](engine::Object& root) {
                           engine::RectTransform& rt = engine::RequireRectTransform(root);
                           auto& manager = root.AddComponent<TestUIManager>();
                           // The two objects have different names but the same class. Panels are
                           // found by class, so the second one could not be told from the first,
                           // and set-up fails while the template is being instantiated.
                           manager.m_panels = {&AddPanel<ShopPanel>(rt, "A"), &AddPanel<ShopPanel>(rt, "B")};
                       }};
    EXPECT_THROW(world->Instantiate(t), UIManagerError);
}

TEST_F(UIManagerTest, TopCanvasesAreShownAndHiddenByClass) {
    EXPECT_EQ(&ui->ShowTopCanvas<BarTopCanvas>(), bar);
    EXPECT_TRUE(bar->Visible());
    ui->HideTopCanvas<BarTopCanvas>();
    EXPECT_FALSE(bar->Visible());
}

TEST_F(UIManagerTest, PanelChangeBehindTheFade) {
    int actions = 0;
    // The fade has two halves of equal length. The screen is covered first with home still
    // current, then the panels change and the action runs, and the second half uncovers the
    // result.
    WinPanel& target = ui->OpenPanelWithFade<WinPanel>([&] {
        ++actions;
        EXPECT_EQ(ui->currentPanel(), win) << "the action runs once the panel is open";
    });
    EXPECT_EQ(&target, win);
    EXPECT_FALSE(win->object().activeSelf());
    EXPECT_TRUE(curtain->object().activeSelf());

    Seconds(config->ui.fadeTransitionDuration);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(ui->currentPanel(), win);
    EXPECT_TRUE(home->isHiding()) << "the previous panel is closed instantly behind the curtain";
    EXPECT_EQ(History(), std::vector<std::string>{"HomePanel"});
    EXPECT_TRUE(fx->isFading()) << "and the screen is being uncovered";

    Seconds(config->ui.fadeTransitionDuration);
    EXPECT_FALSE(curtain->object().activeSelf());
    EXPECT_FALSE(home->object().activeSelf());
    // Checked again after the uncovering, to show that the action does not run a second time.
    EXPECT_EQ(actions, 1);
}

// A popup that counts how often its show routine starts.
struct CountingPopup : UI::AClosablePopup {
    int shows = 0;
    // This is an ordinary function that hands back the base routine, so the count goes up when the
    // show is requested and not when the routine first resumes.
    engine::Routine ShowPopupCR(float delay, bool instant) override {
        ++shows;
        return UI::AClosablePopup::ShowPopupCR(delay, instant);
    }
};

TEST_F(UIManagerTest, APopupShowsOnceWithItsDelayAlsoWhenReleasedFromTheQueue) {
    engine::Template t{
        "Counting", [&](engine::Object& root) {
            engine::RectTransform& rt = engine::RequireRectTransform(root);
            auto& manager = root.AddComponent<TestUIManager>();
            manager.m_panels = {&AddPanel<HomePanel>(rt, "Home")};
            manager.m_popups = {&AddPopup<CountingPopup>(rt, "First"), &AddPopup<RatingPopup>(rt, "Second")};
            manager.m_processingPopup = busy;
        }};
    // A scene of its own, so its manager alone hears its popups.
    ui->object().SetActive(false);
    auto& manager = *world->Instantiate(t).GetComponent<TestUIManager>();
    auto& first = manager.GetPopup<CountingPopup>();
    manager.OpenPanel<HomePanel>();

    // The delay of 0.5 s and the show of 0.4 s make 0.9 s: at 0.8 s the popup cannot be clicked
    // yet, at 0.9 s it can.
    manager.OpenPopup<CountingPopup>(0.5f);
    EXPECT_EQ(first.shows, 1);
    Seconds(0.8f);
    EXPECT_FALSE(first.CanClick()) << "the delay comes before the show duration";
    Seconds(0.1f);
    EXPECT_TRUE(first.CanClick());
    EXPECT_EQ(first.shows, 1);

    // The same popup queued behind another, with a delay of its own.
    first.Close(0.f, true);
    Seconds(0.4f);
    manager.OpenPopup<RatingPopup>();
    // The delay is stored with the queued request and starts to count when the popup is released.
    // From then on 0.3 s of delay and 0.4 s of show make 0.7 s, so the checks below fall at about
    // 0.6 s and 0.7 s.
    manager.OpenPopup<CountingPopup>(0.3f);
    manager.CloseActivePopup();
    Seconds(0.4f);
    ASSERT_TRUE(first.object().activeSelf()) << "released from the queue";
    EXPECT_EQ(first.shows, 2) << "one show for each opening";
    Seconds(0.6f);
    EXPECT_FALSE(first.CanClick()) << "0.3 s of delay, then 0.4 s of show";
    Seconds(0.1f);
    EXPECT_TRUE(first.CanClick());
    EXPECT_EQ(first.shows, 2);
}

TEST_F(UIManagerTest, AQueuedPopupThatIsDestroyedIsSkipped) {
    ui->OpenPopup<NoticePopup>();
    ui->OpenPopup<RatingPopup>();
    ui->OpenPopup<TutorialPopup>();
    // Rating is first in the queue when it is destroyed, so the release has to step over it to
    // reach the tutorial. The test must not use the rating pointer after this.
    world->Destroy(rating->object());
    Frames(1);
    ui->CloseActivePopup();
    Seconds(0.4f);
    EXPECT_TRUE(tutorial->object().activeSelf()) << "the next live popup comes out";
    Seconds(0.4f);
    EXPECT_TRUE(tutorial->CanClick());
    EXPECT_TRUE(ui->succesivePopups().empty());
}

TEST_F(UIManagerTest, ClosingAQueuedPopupCancelsItsTurn) {
    ui->OpenPopup<NoticePopup>();
    ui->OpenPopup<RatingPopup>();
    ui->OpenPopup<TutorialPopup>();
    // Rating is waiting and not on screen, so closing it means giving up its place. The next
    // release then goes to the tutorial.
    ui->ClosePopup<RatingPopup>();
    ui->CloseActivePopup();
    Seconds(0.4f);
    EXPECT_FALSE(rating->object().activeSelf()) << "it was closed before its turn came";
    EXPECT_TRUE(tutorial->object().activeSelf());
}

TEST_F(UIManagerTest, ADeferredOpeningOverAPanelThatIsNotOnScreenOpensAtOnce) {
    // A deferred opening waits for the old panel's hide to end. A panel that is already inactive
    // has no hide to end, so waiting on it would leave the game panel closed for good.
    home->object().SetActive(false);
    ui->OpenPanel<GamePanel>(0.f, false, true, false, /*closePreviousInstant=*/false,
                             /*closeAndOpenSimultaneous=*/false);
    EXPECT_TRUE(game->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), game);
    Seconds(0.4f);
    EXPECT_TRUE(game->CanClick());
    EXPECT_TRUE(home->OnCloseAnimationFinishedAction.empty()) << "nothing left waiting on the hidden panel";
}

TEST_F(UIManagerTest, ABackKeyThatEndsATextEditIsNotAlsoBack) {
    ui->OpenPopup<NoticePopup>();
    Seconds(0.4f);
    engine::InputField& field =
        engine::CreateInputField(engine::RequireRectTransform(notice->object()), "NameField", "Your name");
    // Escape cancels the edit, the phone's back key keeps what was typed; neither closes.
    const std::pair<engine::Key, std::string> cases[] = {{engine::Key::Escape, "Ann"},
                                                         {engine::Key::Back, "Annie"}};
    for (const auto& [key, kept] : cases) {
        // The text is reset for each key, because the second pass starts from what the first one
        // kept. Typing adds "ie" after "Ann", so "Ann" afterwards means cancelled and "Annie"
        // means kept.
        field.SetText("Ann");
        field.ActivateInputField();
        world->Get<engine::SyntheticInput>().Type("ie");
        Frames(2);
        ASSERT_EQ(field.text(), "Annie");
        world->Get<engine::SyntheticInput>().PressKey(key);
        Frames(2);
        EXPECT_FALSE(field.isFocused());
        EXPECT_EQ(field.text(), kept);
        EXPECT_FALSE(notice->isHiding()) << "the key ended the edit and did nothing else";
    }
    // This press shows that the popup was able to take the back key all along, so its staying open
    // above was due to the text field using up the key.
    PressBack();
    EXPECT_TRUE(notice->isHiding()) << "the next back key is back again";
}

TEST_F(UIManagerTest, AFadeTakenOverByAnUncoveringNeverRunsItsChangeLater) {
    int winActions = 0;
    ui->OpenPanelWithFade<WinPanel>([&] { ++winActions; });
    Seconds(0.1f);
    // Uncovering begins before the screen was fully covered, so the moment at which the win panel
    // would have opened does not come. Home stays current.
    fx->FadeOut();
    Seconds(config->ui.fadeTransitionDuration);
    EXPECT_FALSE(curtain->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), home);

    int shopActions = 0;
    // A second fade does reach full cover. Had the first change been left pending, it would run
    // here together with the shop's.
    ui->OpenPanelWithFade<ShopPanel>([&] { ++shopActions; });
    Seconds(config->ui.fadeTransitionDuration);
    EXPECT_EQ(shopActions, 1);
    EXPECT_EQ(winActions, 0) << "the abandoned change does not ride on the next fade";
    EXPECT_FALSE(win->object().activeSelf());
    EXPECT_EQ(ui->currentPanel(), shop);
}

TEST_F(UIManagerTest, TwoFadedChangesInARowBothHappenOnceTheScreenIsCovered) {
    std::vector<std::string> order;
    ui->OpenPanelWithFade<WinPanel>([&] { order.push_back("win"); });
    Seconds(0.1f);
    // The second request arrives while the first is still covering the screen. Both changes run in
    // the order they were asked for, so the shop, asked for last, ends up current.
    ui->OpenPanelWithFade<ShopPanel>([&] { order.push_back("shop"); });
    Seconds(config->ui.fadeTransitionDuration);
    EXPECT_EQ(order, (std::vector<std::string>{"win", "shop"}));
    EXPECT_EQ(ui->currentPanel(), shop);
}

// Screens look each other up by class: exactly that class (a derived one is another
// screen), and null, not an exception, for a class the scene does not have.
TEST_F(UIManagerTest, TypedLookUpsFindExactlyTheRegisteredClass) {
    EXPECT_EQ(ui->FindPanel<HomePanel>(), home);
    EXPECT_EQ(ui->FindPanel<ShopPanel>(), shop);
    EXPECT_EQ(ui->FindPopup<NoticePopup>(), notice);
    // GetPanel and GetPopup raise an error for these same classes; the Find calls return null, so
    // a caller can test for a screen that may not be there.
    EXPECT_EQ(ui->FindPanel<UnregisteredPanel>(), nullptr);
    EXPECT_EQ(ui->FindPopup<UnregisteredPopup>(), nullptr);
}

}  // namespace
}  // namespace Zorvan::test
