/*
 * Checks the shared behaviour of panels, popups, confirm popups and the animator that moves and
 * fades their containers. The fixture builds a manager with a home panel, a shop panel and a
 * notice popup; the tests open and close them, let time pass and read alpha, position,
 * clickability and callback counts. Showing and hiding a panel has a duration of its own, apart
 * from that of its containers, so the two are checked at separate moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/confirm_popup.h"
#include "ui/leave_game_popup.h"
#include "ui/push_button.h"

namespace Zorvan::test {
namespace {

// An empty subclass, so what is tested is the base class alone.
struct QuestionPopup : UI::AConfirmPopup {};

struct BasesTest : UiFixture {
    BasesTest() { BuildScene(); }

    // Reads the first container, so the panel must have at least one.
    MoveAndFadeRectTransform& container(UI::AUIPanel& panel) { return *panel.m_containerMoveArray.front(); }
    float alpha(UI::AUIPanel& panel) { return container(panel).m_canvasGroup->alpha(); }

    // A confirm popup of the given class with its three buttons, opened at once.
    template <class P>
    P& OpenConfirm() {
        engine::Template t{
            "Confirm", [](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                auto& popup = root.AddComponent<P>();
                auto button = [&](const char* name) {
                    return &engine::CreateUiObject(rt, name).object().AddComponent<UI::PushButton>();
                };
                popup.m_closeButton = button("Close");
                popup.m_acceptButton = button("Accept");
                popup.m_declineButton = button("Decline");
            }};
        P& popup = *world->Instantiate(t, &ui->object()).template GetComponent<P>();
        popup.ShowPopup(0.f, true);
        return popup;
    }
};

TEST_F(BasesTest, PanelsStartHiddenAndShowTheirContainers) {
    ui->OpenPanel<HomePanel>();
    EXPECT_EQ(alpha(*home), 0.f) << "snapped to hidden at creation";
    EXPECT_FALSE(home->CanClick()) << "clicks wait for the end of the show";
    // Clicks are allowed as soon as the panel's own duration is over, while its containers may
    // still be moving.
    Seconds(0.4f);
    EXPECT_TRUE(home->CanClick()) << "after the show duration";
    Seconds(0.1f);
    EXPECT_EQ(alpha(*home), 1.f) << "after the containers' own duration";
    EXPECT_EQ(container(*home).rect().anchoredPosition(), engine::Vec2(0.f));

    ui->OpenPanel<ShopPanel>(0.f, /*showInstant=*/true);
    EXPECT_EQ(alpha(*shop), 1.f);
    EXPECT_TRUE(shop->CanClick()) << "an instant show allows clicks in the same frame";
}

TEST_F(BasesTest, AShowDuringAHideCancelsIt) {
    ui->OpenPanel<HomePanel>(0.f, true);
    int closed = 0;
    home->OnCloseAnimationFinishedAction += [&] { ++closed; };
    home->Close();
    // Partway through the hide, so the panel is still active and a pending close exists to be
    // cancelled.
    Seconds(0.2f);
    home->ShowPanel(0.f, false);
    // Long enough for the old hide to have ended; had it survived, it would have switched the
    // panel off and counted a close.
    Seconds(1.f);
    EXPECT_TRUE(home->object().activeSelf());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(alpha(*home), 1.f);
}

TEST_F(BasesTest, AnInstantCloseSnapsButLeavesAfterTheHideDuration) {
    ui->OpenPanel<HomePanel>(0.f, true);
    int closed = 0;
    home->OnCloseAnimationFinishedAction += [&] { ++closed; };
    // Instant applies to the look only: the container jumps to its hidden pose 300 units below,
    // but the object stays active and the finish action waits until the hide duration has passed,
    // between 0.3 and 0.4 s.
    home->Close(0.f, /*instant=*/true);
    EXPECT_EQ(alpha(*home), 0.f);
    EXPECT_EQ(container(*home).rect().anchoredPosition(), engine::Vec2(0.f, -300.f));
    EXPECT_FALSE(home->CanClick());
    Seconds(0.3f);
    EXPECT_TRUE(home->object().activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(home->object().activeSelf());
    EXPECT_EQ(closed, 1);
}

TEST_F(BasesTest, AnInactiveContainerKeepsItsState) {
    MoveAndFadeRectTransform& box = container(*home);
    // Switched off before the first opening, so neither the snap to hidden nor the show may touch
    // it.
    box.object().SetActive(false);
    ui->OpenPanel<HomePanel>(0.f, true);
    EXPECT_EQ(box.m_canvasGroup->alpha(), 1.f) << "never snapped to hidden, never shown";
    home->Close(0.f, true);
    EXPECT_EQ(box.m_canvasGroup->alpha(), 1.f);
}

TEST_F(BasesTest, ContainerAnimatorCapturesItsPosesOnFirstUse) {
    engine::RectTransform& rt =
        engine::CreateUiObject(*ui->object().GetComponent<engine::RectTransform>(), "Box");
    rt.SetAnchoredPosition({50.f, 80.f});
    auto& box = rt.object().AddComponent<MoveAndFadeRectTransform>();
    box.m_HideOffset = {0.f, 100.f};
    // The first use stores (50, 80) as the shown pose, and the hidden one is that plus the offset:
    // (50, 180).
    box.SetVisible(false, true);
    EXPECT_EQ(rt.anchoredPosition(), engine::Vec2(50.f, 180.f));
    rt.SetAnchoredPosition({0.f, 0.f});  // a later layout change is not seen
    box.SetVisible(1);
    Seconds(0.5f);
    EXPECT_EQ(rt.anchoredPosition(), engine::Vec2(50.f, 80.f));

    // With only a group alpha it fades in place, and reports the end of the fade.
    auto& faded = engine::CreateUiObject(rt, "Faded").object().AddComponent<MoveAndFadeRectTransform>();
    faded.m_canvasGroup = &faded.object().AddComponent<engine::CanvasGroup>();
    int finished = 0;
    faded.onTweenFinishAction += [&] { ++finished; };
    // No offset was set, so the shown and hidden poses coincide and only the alpha changes.
    faded.SetVisible(false);
    Seconds(0.5f);
    EXPECT_EQ(faded.m_canvasGroup->alpha(), 0.f);
    EXPECT_EQ(faded.rect().anchoredPosition(), engine::Vec2(0.f));
    EXPECT_EQ(finished, 1);
}

TEST_F(BasesTest, PopupsReportTheirClosingOnce) {
    ui->OpenPanel<HomePanel>();
    int closed = 0;
    notice->onClosed += [&] { ++closed; };
    ui->OpenPopup<NoticePopup>();
    EXPECT_FALSE(notice->CanClick());
    Seconds(0.4f);
    EXPECT_TRUE(notice->CanClick());
    // Pressing close has to work for a popup that has no close button assigned.
    notice->m_closeButton = nullptr;
    notice->OnCloseButtonPressed();
    Seconds(0.4f);
    EXPECT_FALSE(notice->object().activeSelf());
    EXPECT_EQ(closed, 1);
    // A second round with the same popup, this time closed by the manager, must not run the
    // handler again.
    ui->OpenPopup<NoticePopup>(0.f, true);
    ui->CloseActivePopup();
    Seconds(0.4f);
    EXPECT_EQ(closed, 1) << "onClosed is one-shot";
}

TEST_F(BasesTest, AConfirmPopupCountsEveryHideWithoutAcceptAsOneDecline) {
    auto& popup = OpenConfirm<QuestionPopup>();
    int confirms = 0;
    int declines = 0;
    popup.onConfirm += [&] { ++confirms; };
    popup.onDecline += [&] { ++declines; };
    // The close button neither accepts nor declines, yet the hide it starts counts as a decline.
    popup.closeButton()->InvokeOnClick();
    Seconds(0.4f);
    EXPECT_FALSE(popup.object().activeSelf());
    EXPECT_EQ(declines, 1);
    EXPECT_TRUE(popup.onConfirm.empty()) << "disabling clears both actions";

    popup.object().SetActive(true);
    popup.ShowPopup(0.f, true);
    // Both actions were cleared when the popup was disabled, so they are added again for this
    // round.
    popup.onConfirm += [&] { ++confirms; };
    popup.onDecline += [&] { ++declines; };
    popup.confirmButton().InvokeOnClick();
    // Accepting does not use up the action, so two presses give two confirms.
    popup.confirmButton().InvokeOnClick();
    EXPECT_TRUE(popup.object().activeSelf()) << "the base buttons do not close";
    popup.declineButton().InvokeOnClick();
    // Hiding after an explicit decline must not report a second one: one from the first round and
    // one from this make 2.
    popup.Close();
    Seconds(0.4f);
    EXPECT_EQ(confirms, 2);
    EXPECT_EQ(declines, 2) << "the decline button ran it once; the hide found it cleared";
}

TEST_F(BasesTest, AcceptingTheLeaveGamePopupQuits) {
    auto& popup = OpenConfirm<Scene::MainScene::UI::LeaveGamePopup>();
    // Being a child of the manager's object is not enough to be found as one of its popups.
    EXPECT_EQ(popup.mainSceneUIManager<TestUIManager>(), nullptr) << "not in a manager";
    popup.confirmButton().InvokeOnClick();
    // The quit is recorded as a request on the world, which is what lets a test observe it.
    EXPECT_TRUE(world->quitRequested());
}

}  // namespace
}  // namespace Zorvan::test
