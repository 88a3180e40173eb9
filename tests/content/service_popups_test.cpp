// The service popups in the real main scene, worked through synthetic pointer and key
// events as a player works them, with the game's own save file and preference store.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/application_manager.h"
#include "content/game_content.h"
#include "engine/audio/audio_system.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/synthetic_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_text_entry.h"
#include "screens/app/gdpr_popup.h"
#include "screens/app/listed_popups.h"
#include "screens/app/main_scene_manager.h"
#include "screens/app/network_alert_popup.h"
#include "screens/app/no_ads_purchased_popup.h"
#include "screens/app/offline_earning_popup.h"
#include "screens/app/rating_popup.h"
#include "screens/app/scene_manager.h"
#include "screens/app/settings_popup.h"
#include "screens/app/vip_tiers_popup.h"
#include "screens/menu/main_panel.h"
#include "tests/app/fake_store.h"
#include "tests/engine/platform/temp_folder.h"
#include "ui/ui_manager.h"

namespace Zorvan::Content {
namespace {

using PurchasingManagement::PurchaseEvent;
using Scene::MainScene::UI::MainPanel;
using Scene::MainScene::UI::RatingPopup;
using Scene::MainScene::UI::SettingsPopup;
using Scene::MainScene::UI::VIPTiersPopup;

// Waits in these tests are counted in frames of this length: Frames(40) is about 0.67 s of game
// time and Frames(90) is 1.5 s.
constexpr float kFrame = 1.f / 60.f;

// One running game per test. The data folder is declared before the content and the world, so it
// is destroyed after them, and the destructor's Quit still has a folder to write to.
struct ServicePopups : ::testing::Test {
    engine::testing::TempFolder data;
    engine::LogCapture log;
    std::unique_ptr<GameContent> content;
    std::unique_ptr<engine::World> world;

    ServicePopups() { Launch(); }
    ~ServicePopups() override { Quit(); }

    // A launch as the executable does it, on the same data folder each time.
    void Launch(const std::function<void(GameContent&)>& adjust = {}) {
        // The content is loaded afresh on each launch, so a change made by adjust lasts for one
        // launch. Launch does not quit a game that is still running: call Quit first, or the old
        // world loses its content while it is still alive.
        content = std::make_unique<GameContent>(LoadGameContent("assets"));
        if (adjust) {
            // Runs before the scenes are registered, so they are built from the adjusted
            // configuration.
            adjust(*content);
        }
        world = std::make_unique<engine::World>();
        engine::Platform& p = world->Get<engine::Platform>();
        // The folder and the preferences are set before a scene is loaded, so the first read
        // already finds what an earlier launch left in them.
        p.dataFolder = data.path();
        p.preferences = std::make_unique<engine::JsonFilePreferences>(data / "prefs.json");
        world->Get<engine::CanvasSystem>().LoadFonts("assets/fonts");
        RegisterScenes(*world, *content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
        Frames(90);
    }
    // The quit message goes out while the world and its content still exist, then the world goes
    // before the content it was registered with. Without a world it does nothing, so a Quit before
    // the destructor's own is harmless.
    void Quit() {
        if (world) {
            world->SendApplicationQuit();
            world.reset();
            content.reset();
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kFrame);
        }
    }
    // A missing button fails the test here, but ASSERT_TRUE returns only from Press, so the
    // calling test runs on with its next line.
    void Press(std::string_view name) {
        ASSERT_TRUE(engine::PressButtonByName(*world, name)) << name;
        Frames(40);  // the click, then any show or hide
    }
    void Back() {
        world->Get<engine::SyntheticInput>().Back();
        Frames(40);
    }
    // Looked up on each call, because a relaunch builds a new scene. A popup reference taken
    // before Quit must not be used after Launch; the relaunch tests fetch theirs again.
    UI::AUIManager& ui() { return *ApplicationManager::currentSceneManager()->UI(); }
    GameDatas& datas() { return ApplicationManager::datas(); }
    engine::Platform& platform() { return world->Get<engine::Platform>(); }
    template <class P>
    bool open() {
        // Reads the popup object's own active flag, so a popup that is queued but not yet shown
        // counts as closed.
        return ui().GetPopup<P>().object().activeSelf();
    }
    // The master volume in decibels: 0 is full volume and -80 is what the muted game sets.
    float master() {
        float db = 0.f;
        world->Get<engine::AudioSystem>().mixer().GetFloat("Master", db);
        return db;
    }
    // Reads the file from disk and not the preferences in memory, so it shows only what has really
    // been written. A file that does not exist yet gives an empty string.
    std::string prefsText() const {
        std::ifstream in(data / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The list is the whole registration: each listed popup is found by its type, hidden,
// and drawn over the ones listed before it.
TEST_F(ServicePopups, EveryListedPopupIsRegisteredHiddenInTheListsDrawingOrder) {
    int count = 0;
    // Starts below the lowest sibling index, so a first popup at index 0 passes. The indexes must
    // rise strictly but may have gaps, as other objects can sit between the popups.
    int lastIndex = -1;
    Scene::MainScene::UI::ForEachListedPopup([&]<class Popup>(const char* file) {
        ++count;
        Popup* popup = ui().FindPopup<Popup>();
        // Inside the lambda this assertion leaves only the current call, so the popups after a
        // missing one are still checked.
        ASSERT_NE(popup, nullptr) << file;
        EXPECT_FALSE(popup->object().activeSelf()) << file;
        const int index = popup->object().siblingIndex();
        EXPECT_GT(index, lastIndex) << file;
        lastIndex = index;
    });
    // An empty list would run none of the checks above and pass unnoticed.
    EXPECT_GT(count, 0);
}

TEST_F(ServicePopups, ANameTypedInTheSettingsShowsOnTheHomeScreenAndIsSaved) {
    Press("SettingsBtn");
    ASSERT_TRUE(open<SettingsPopup>());
    SettingsPopup& settings = ui().GetPopup<SettingsPopup>();
    EXPECT_EQ(settings.m_inputNameField->text(), "PLAYER");

    Press("InputNameBtn");
    ASSERT_TRUE(settings.m_inputNameField->isFocused());
    EXPECT_EQ(settings.m_inputNameField->text(), "") << "editing starts from an empty box";
    world->Get<engine::SyntheticInput>().Type("  ace driver");
    Frames(2);
    EXPECT_EQ(settings.m_inputNameField->text(), "  ACE DRIVER") << "capitals while typing";
    world->Get<engine::SyntheticInput>().PressKey(engine::Key::Return);
    Frames(3);
    EXPECT_FALSE(settings.m_inputNameField->isFocused());
    // Return trims the entry and stores it: "  ace driver" is shown as "  ACE DRIVER" while typing
    // and ends as "ACE DRIVER" in the data, the field and the home screen.
    EXPECT_EQ(datas().playerName(), "ACE DRIVER");
    EXPECT_EQ(settings.m_inputNameField->text(), "ACE DRIVER");
    EXPECT_EQ(ui().GetPanel<MainPanel>().m_playerNameText->text(), "ACE DRIVER");

    // An empty entry keeps the name.
    Press("InputNameBtn");
    world->Get<engine::SyntheticInput>().PressKey(engine::Key::Return);
    Frames(3);
    EXPECT_EQ(datas().playerName(), "ACE DRIVER");
    EXPECT_EQ(settings.m_inputNameField->text(), "ACE DRIVER");

    Frames(70);  // the requested save
    Quit();
    Launch();
    // The world and the content are new, so the name can only have come back through the data
    // folder.
    EXPECT_EQ(datas().playerName(), "ACE DRIVER");
    EXPECT_EQ(ui().GetPanel<MainPanel>().m_playerNameText->text(), "ACE DRIVER");
}

// The keyboard path of a desktop run: SDL's own events, through SdlInput and the SDL text
// entry, into the name field.
TEST_F(ServicePopups, ANameTypedOnTheKeyboardThroughSdlEvents) {
    // Only SDL's event queue is needed. The block below ends before SDL_QuitSubSystem, so the
    // input and text entry objects are gone by the time the subsystem closes.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        engine::SdlInput sdlInput(world->Get<engine::Input>());
        engine::SdlTextEntry textEntry;
        // The canvas system is given a pointer to a local object, so it has to be set back to null
        // before the block ends and textEntry is destroyed.
        world->Get<engine::CanvasSystem>().SetTextEntryPlatform(&textEntry);
        // SDL_PushEvent copies the event into its queue and returns 1 when it was added; 0 means a
        // filter dropped it. Because of the copy, the same event variable can be changed and
        // pushed again.
        const auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
        // Empties the SDL queue before each frame, so a pushed event reaches the game in the very
        // next one. The fixture's own Frames does not poll SDL, so events pushed in this test need
        // this version.
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                SDL_Event e;
                while (SDL_PollEvent(&e) != 0) {
                    sdlInput.Handle(e);
                }
                world->RunFrame(kFrame);
            }
        };
        Press("SettingsBtn");
        EXPECT_FALSE(textEntry.active()) << "no text input outside a field";
        Press("InputNameBtn");
        EXPECT_TRUE(textEntry.active());

        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::strcpy(text.text.text, "max ");
        push(text);
        // A letter outside ASCII, to show that the field's capitals work beyond a to z: "max " and
        // "ñ" arrive as two text events and join into "MAX Ñ".
        std::strcpy(text.text.text, "ñ");
        push(text);
        frames(2);
        EXPECT_EQ(ui().GetPopup<SettingsPopup>().m_inputNameField->text(), "MAX Ñ");
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_RETURN;
        push(key);
        // One frame runs between key down and key up, so the field sees the key pressed before it
        // sees it released.
        frames(1);
        key.type = SDL_KEYUP;
        push(key);
        frames(2);
        EXPECT_FALSE(textEntry.active()) << "Return ends the edit and the text input";
        EXPECT_EQ(datas().playerName(), "MAX Ñ");
        world->Get<engine::CanvasSystem>().SetTextEntryPlatform(nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(ServicePopups, SoundAndVibrationSwitchAtOnceAndStaySwitchedAfterARelaunch) {
    ASSERT_EQ(master(), 0.f);
    Press("SettingsBtn");
    SettingsPopup& settings = ui().GetPopup<SettingsPopup>();
    Press("SoundBtn");
    EXPECT_EQ(master(), -80.f) << "muted at once";
    EXPECT_EQ(settings.m_soundText->text(), "SOUND: OFF");

    // The count is compared before and after and not with a fixed number, since earlier clicks may
    // have pulsed too.
    const int before = platform().haptics.totalPulses();
    Press("VibrationBtn");  // its own click's pulse comes before the switch
    EXPECT_FALSE(platform().haptics.enabled());
    EXPECT_EQ(settings.m_vibrationText->text(), "VIBRATIONS: OFF");
    const int afterSwitch = platform().haptics.totalPulses();
    EXPECT_LE(afterSwitch, before + 1);
    // Two presses turn the sound on and off again. That leaves the volume at -80 for the check
    // below and gives two clicks that would each have had the chance to pulse.
    Press("SoundBtn");
    Press("SoundBtn");
    EXPECT_EQ(platform().haptics.totalPulses(), afterSwitch) << "no pulse once vibration is off";
    EXPECT_EQ(master(), -80.f);

    Frames(70);
    // Looks for the key and its value as raw text, with no space after the colon, so the test
    // depends on how the file is laid out as well as on what it holds.
    EXPECT_NE(prefsText().find("\"kb457hfj343jbj3535l2\":0"), std::string::npos) << prefsText();
    Quit();
    Launch();
    EXPECT_EQ(master(), -80.f);
    EXPECT_FALSE(platform().haptics.enabled());
    Press("SettingsBtn");
    EXPECT_EQ(ui().GetPopup<SettingsPopup>().m_soundText->text(), "SOUND: OFF");
    EXPECT_EQ(ui().GetPopup<SettingsPopup>().m_vibrationText->text(), "VIBRATIONS: OFF");
    EXPECT_FALSE(ui().GetPopup<SettingsPopup>().m_restorePurchase->object().activeSelf());

    // Twice more returns both to where they started.
    Press("VibrationBtn");
    EXPECT_TRUE(platform().haptics.enabled());
    EXPECT_EQ(ui().GetPopup<SettingsPopup>().m_vibrationText->text(), "VIBRATIONS: ON");
}

TEST_F(ServicePopups, BackClosesTheClosablePopupsAndTheRatingQuestionWaits) {
    Press("SettingsBtn");
    ASSERT_TRUE(open<SettingsPopup>());
    Back();
    EXPECT_FALSE(open<SettingsPopup>());
    EXPECT_EQ(ui().currentPanel(), &ui().GetPanel<MainPanel>()) << "the home screen stays";

    std::vector<engine::RatingPrompt::Answer> answers;
    // The prompt is started through the platform, as game code would do it, and the popup comes up
    // in answer. The callback records into a vector, so a second or unwanted answer would show as
    // an extra entry.
    ASSERT_TRUE(platform().ratingPrompt.Show([&](engine::RatingPrompt::Answer a) { answers.push_back(a); }));
    Frames(40);
    ASSERT_TRUE(open<RatingPopup>());
    Back();
    EXPECT_TRUE(open<RatingPopup>()) << "the rating question is not closable";
    // Back must neither close the question nor count as an answer to it.
    EXPECT_TRUE(answers.empty());
}

TEST_F(ServicePopups, TheRatingPopupTurnsToTheStarsAndAnswersThePromptOnce) {
    std::vector<engine::RatingPrompt::Answer> answers;
    platform().ratingPrompt.Show([&](engine::RatingPrompt::Answer a) { answers.push_back(a); });
    Frames(40);
    RatingPopup& rating = ui().GetPopup<RatingPopup>();
    ASSERT_EQ(rating.m_stars.size(), 5u);
    Press("YesLikeButton");
    ASSERT_TRUE(rating.onRatePage());
    EXPECT_TRUE(rating.seq.IsPlaying());
    // Read after the page has turned, so the difference of one belongs to the Rate press alone.
    const int shown = datas().rateboxShown();
    Press("YesRateButton");
    EXPECT_EQ(datas().rateboxShown(), shown + 1);
    // Comparing the whole vector checks the answer and also that it came exactly once.
    EXPECT_EQ(answers, std::vector<engine::RatingPrompt::Answer>{engine::RatingPrompt::Answer::Rate});
    EXPECT_FALSE(open<RatingPopup>());
    EXPECT_FALSE(rating.seq.IsActive()) << "the stars stop with the popup";
}

TEST_F(ServicePopups, TheStarsBounceOneAfterAnotherAndTheLoopRestartsASecondAfterTheLast) {
    platform().ratingPrompt.Show([](engine::RatingPrompt::Answer) {});
    Frames(40);
    RatingPopup& rating = ui().GetPopup<RatingPopup>();
    // Called directly and not through the button, because Press would run 40 frames and the timing
    // below has to start at zero.
    rating.OpenRatePanel();
    const auto scale = [&](std::size_t i) { return rating.m_stars[i]->object().transform().localScale().x; };
    const std::size_t last = rating.m_stars.size() - 1;
    Frames(6);  // 0.1 s: the first star has shrunk, the last has not started
    EXPECT_LT(scale(0), 0.05f);
    EXPECT_GT(scale(last), 0.5f);
    // One round: the last star starts at (n-1) x 0.05 s, shrinks for 0.1 s, grows for 1.5 s,
    // then 1 s of rest.
    const float round = static_cast<float>(last) * 0.05f + 0.1f + 1.5f + 1.f;
    // With five stars a round is 4 x 0.05 + 0.1 + 1.5 + 1 = 2.8 s. The 0.1 s already played and a
    // 0.05 s margin are taken off, which stops at about 2.75 s, inside the rest that began at 1.8
    // s.
    Frames(static_cast<int>((round - 0.1f - 0.05f) / kFrame));
    for (std::size_t i = 0; i <= last; ++i) {
        EXPECT_NEAR(scale(i), 1.f, 1e-3f) << "resting before the loop restarts, star " << i;
    }
    Frames(9);  // 0.15 s into the next round
    EXPECT_LT(scale(0), 0.9f) << "the loop has restarted";
}

TEST_F(ServicePopups, TheNetworkAlertSinksAwayAndComesBackInPlace) {
    ui().OpenPopup<Scene::MainScene::UI::NetworkAlertPopup>();
    Frames(40);
    auto& alert = ui().GetPopup<Scene::MainScene::UI::NetworkAlertPopup>();
    // The resting height, kept to measure how far the panel sinks and to check that reopening puts
    // it back.
    const float y = alert.m_panel->transform().localPosition().y;
    EXPECT_NEAR(alert.m_background->color().a, Scene::MainScene::UI::NetworkAlertPopup::kBackgroundAlpha,
                1e-3f);
    // Press itself runs 40 frames, about 0.67 s, which is just short of the 0.7 s wait, so the
    // alert must still be active.
    Press("CloseAnimButton");
    EXPECT_TRUE(alert.object().activeSelf()) << "waits 0.7 s first";
    Frames(60);
    EXPECT_LT(alert.m_panel->transform().localPosition().y, y - 500.f);
    Frames(40);
    EXPECT_FALSE(alert.object().activeSelf());
    ui().OpenPopup<Scene::MainScene::UI::NetworkAlertPopup>();
    Frames(40);
    // The same object is shown again, so the closing animation's changes to position and
    // background alpha have to be undone when it opens.
    EXPECT_FLOAT_EQ(alert.m_panel->transform().localPosition().y, y);
    EXPECT_NEAR(alert.m_background->color().a, Scene::MainScene::UI::NetworkAlertPopup::kBackgroundAlpha,
                1e-3f);
}

TEST_F(ServicePopups, TheConsentIsAnsweredOnceAndThePolicyOpensInTheBrowser) {
    // Never shown yet, so found by name under the canvas.
    const std::function<engine::Object*(engine::Object&)> find = [&](engine::Object& o) -> engine::Object* {
        if (o.name() == "GDPRPopup") {
            return &o;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            if (engine::Object* hit = find(o.child(i))) {
                return hit;
            }
        }
        return nullptr;
    };
    engine::Object* node = find(ui().object());
    ASSERT_NE(node, nullptr);
    UI::GDPRPopup* gdpr = node->GetComponent<UI::GDPRPopup>();
    ASSERT_NE(gdpr, nullptr);
    EXPECT_FALSE(gdpr->object().activeSelf()) << "shown only when the content asks";
    std::vector<bool> answers;
    // Set before the popup is shown, so no answer can be missed.
    gdpr->onGDPRAnswered = [&](bool yes) { answers.push_back(yes); };
    gdpr->object().SetActive(true);
    Frames(2);
    Press("PrivacyPolicyLinkButton");
    EXPECT_EQ(platform().urlOpener.requests(), std::vector<std::string>{gdpr->m_privacyPolicyLink});
    Press("AcceptButton");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(gdpr->object().activeSelf());
    // The popup is hidden by now, so the handler is called directly. A second answer must not
    // reach the callback, and the list still holds the single true.
    gdpr->OnDeclineButtonClicked();
    EXPECT_EQ(answers, std::vector<bool>{true}) << "the answer was taken";
}

TEST_F(ServicePopups, AnOfflineOfferPaidThroughAVideoIsNotedByTheSceneAndPaysDouble) {
    auto& offer = ui().OpenPopup<Scene::MainScene::UI::OfflineEarningPopup>();
    offer.SetValue(150);
    Frames(40);
    EXPECT_FALSE(offer.m_collectCoinsRewardButton->object().activeSelf())
        << "ads are off in the shipped game";
    const std::uint64_t coins = datas().softCurrency();
    // The video's outcome is passed in by hand, since the button that would start it is hidden.
    // The offer of 150 pays 2 x 150 = 300 coins on top of the balance read above.
    offer.OnCollectVideoEnd(AdsManagement::RewardedVideoEvent::Rewarded);
    EXPECT_EQ(datas().softCurrency(), coins + 300);
    auto* scene =
        dynamic_cast<Scene::MainScene::MainSceneManager*>(ApplicationManager::currentSceneManager());
    // The cast gives null when the current scene is not the main one.
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->rewardedShown());
    Frames(40);
    EXPECT_FALSE(offer.object().activeSelf());
}

// The base constructor has already launched the game with the shipped configuration. This one
// quits it, gives the fake store its price and launches again with the purchase options switched
// on.
struct StorePopups : ServicePopups {
    test::FakeStore::Installed store;
    StorePopups() {
        Quit();
        store->prices = {{ApplicationManager::kNoAdsProductId, "1,99 €"}};
        Launch([](GameContent& c) {
            c.config->application.enableVIPSub = true;
            c.config->application.enableNoAdsPurchase = true;
            c.config->application.enablePurchasing = true;
        });
    }
};

TEST_F(StorePopups, APurchaseWaitsBehindTheBusyOverlayAndASuccessIsConfirmed) {
    Press("NoAdsBtn");
    ASSERT_TRUE(open<VIPTiersPopup>()) << "the home's no-ads button sells on the VIP popup";
    VIPTiersPopup& vip = ui().GetPopup<VIPTiersPopup>();
    EXPECT_EQ(vip.m_noAdsBtn->text(), "1,99 €");
    Press("VipBtn");
    // The press must send exactly one request. It stays unanswered, so the busy overlay is still
    // up for the Back below.
    ASSERT_EQ(store->requests.size(), 1u);
    EXPECT_TRUE(ui().m_processingPopup->object().activeSelf());
    Back();
    EXPECT_FALSE(ui().m_processingPopup->object().activeSelf()) << "back takes the overlay first";
    EXPECT_TRUE(open<VIPTiersPopup>());

    Press("NoAdsBtn");
    // A failed purchase confirms nothing and must leave the popup ready for another try.
    store->Answer(PurchaseEvent::Status::Fail);
    Frames(40);
    EXPECT_FALSE(open<NoAdsPurchasedPopup>());
    EXPECT_TRUE(vip.CanClick());

    Press("NoAdsBtn");
    // Ownership is reported before the success answer, so both have arrived when the 40 frames run
    // and the popup swaps its buy button for the already purchased mark.
    store->ReportOwned(ApplicationManager::kNoAdsProductId);
    store->Answer(PurchaseEvent::Status::Success);
    Frames(40);
    EXPECT_TRUE(datas().noAds());
    EXPECT_FALSE(vip.m_noAdsBtn->object().activeSelf());
    EXPECT_TRUE(vip.m_noAdsAlreadyPurchasedGO->activeSelf());
    EXPECT_FALSE(open<NoAdsPurchasedPopup>()) << "waits in the queue behind the VIP popup";
    Back();
    EXPECT_FALSE(open<VIPTiersPopup>());
    EXPECT_TRUE(open<NoAdsPurchasedPopup>());
    Back();
    EXPECT_FALSE(open<NoAdsPurchasedPopup>());
}

TEST_F(ServicePopups, WithoutAStoreTheBuyButtonsSayUnavailableAndNeverHang) {
    // The shipped configuration hides the buttons that open it; a caller may still.
    ui().OpenPopup<VIPTiersPopup>();
    Frames(40);
    VIPTiersPopup& vip = ui().GetPopup<VIPTiersPopup>();
    EXPECT_EQ(vip.m_vipBtn->text(), VIPTiersPopup::kUnavailable);
    EXPECT_FALSE(vip.m_vipBtn->isInteractable());
    // Called directly, past the disabled button. With no store to answer, an overlay raised here
    // would never be taken down, so the click must leave the popup as it was.
    vip.OnClickVIP();
    EXPECT_FALSE(ui().m_processingPopup->object().activeSelf());
    EXPECT_TRUE(vip.CanClick());
}

}  // namespace
}  // namespace Zorvan::Content
