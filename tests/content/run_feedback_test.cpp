#include "content/templates/level_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/autopilot/autopilot.h"
#include "content/templates/car_effects.h"
#include "content/templates/finisher_template.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_audio_backend.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"
#include "game/view/particle_effect.h"
#include "tests/content/game_world.h"

namespace Zorvan::Content {
namespace {

bool Played(const engine::RecordingAudioBackend& rec, const std::string& clip) {
    return std::any_of(rec.plays().begin(), rec.plays().end(), [&](const auto& p) { return p.clip == clip; });
}

// A whole run of the first level: the world's music from the menu on, the engine rising
// in pitch as the car gets going, a chime per coin, the fanfare at the finish, and the
// engine silent once the run is over.
TEST(LevelAudio, ScoresARunThroughTheMixerGroups) {
    test::GameWorld game;
    auto* rec = game.world->Get<engine::AudioSystem>().backendAs<engine::RecordingAudioBackend>();
    ASSERT_NE(rec, nullptr);
    const engine::Ref<Autopilot> pilot(&StartAutopilot(*game.world, AutopilotOptions{}));
    game.Frames(2);
    const LevelAudio* audio = nullptr;
    for (int i = 0; i < 10 && audio == nullptr; ++i) {
        game.Frames(1);
        Level* level = GameManager::Instance() != nullptr ? GameManager::Instance()->level() : nullptr;
        audio = level != nullptr ? level->object().GetComponent<LevelAudio>() : nullptr;
    }
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->music()->group(), engine::AudioGroup::Music);
    EXPECT_TRUE(audio->music()->isPlaying());
    EXPECT_EQ(audio->music()->clip()->name(), "music-day");
    EXPECT_EQ(audio->engineSound()->group(), engine::AudioGroup::Sfx);

    game.Frames(30);
    ASSERT_TRUE(audio->engineSound()->isPlaying());
    const float early = audio->engineSound()->pitch();
    game.Frames(120);
    EXPECT_GT(audio->engineSound()->pitch(), early + 0.2f) << "the engine revs up with the speed";
    EXPECT_LE(audio->engineSound()->pitch(), LevelAudio::kTopPitch * 1.2f);

    for (int frame = 0; frame < 60 * 60 && pilot && !pilot->done(); ++frame) {
        game.Frames(1);
    }
    ASSERT_TRUE(pilot && pilot->done());
    ASSERT_TRUE(pilot->runs().at(0).won);
    EXPECT_TRUE(Played(*rec, "coin"));
    EXPECT_TRUE(Played(*rec, "win"));
    EXPECT_FALSE(Played(*rec, "lose"));
    EXPECT_FALSE(audio->engineSound()->isPlaying());
}

}  // namespace
}  // namespace Zorvan::Content

namespace Zorvan::Content {
namespace {

// The same run seen through the particles: dust while the car goes fast, confetti over
// the finish once, and no blast for a clean win.
TEST(CarEffects, DustAtSpeedAndConfettiForAWin) {
    test::GameWorld game;
    const engine::Ref<Autopilot> pilot(&StartAutopilot(*game.world, AutopilotOptions{}));
    const CarEffects* effects = nullptr;
    int dustFrames = 0;
    for (int frame = 0; frame < 60 * 60 && pilot && !pilot->done(); ++frame) {
        game.Frames(1);
        if (effects == nullptr) {
            Level* level = GameManager::Instance() != nullptr ? GameManager::Instance()->level() : nullptr;
            PlayerController* car = level != nullptr ? level->player() : nullptr;
            effects = car != nullptr ? car->GetComponent<CarEffects>() : nullptr;
        } else if (effects->dust->isPlaying()) {
            ++dustFrames;
        }
    }
    ASSERT_TRUE(pilot && pilot->done());
    ASSERT_NE(effects, nullptr);
    ASSERT_TRUE(pilot->runs().at(0).won);
    EXPECT_GT(dustFrames, 300) << "most of the run is at speed";
    ASSERT_NE(effects->confetti.get(), nullptr);
    EXPECT_EQ(effects->confetti->playCount(), 1);
    EXPECT_EQ(effects->blast->playCount(), 0);
    EXPECT_FALSE(effects->dust->isPlaying()) << "the dust settles when the run is over";
}

}  // namespace
}  // namespace Zorvan::Content

namespace Zorvan::Content {
namespace {

// A level that ends in a finisher: its gate hands the car over (InFinisher, the finisher
// camera live, the tap hint up), the finisher runs it past the finish and wins the level,
// although the finish volume itself only acts InGame.
TEST(Finisher, TakesTheCarOverAndWinsTheRun) {
    test::GameWorld game;
    const std::vector<std::string>& files = game.content.assets->gameLevelFiles;
    const auto at = std::find(files.begin(), files.end(), "levels/06-meadow-finale.json");
    ASSERT_NE(at, files.end());
    AutopilotOptions options;
    options.firstLevel = static_cast<std::int32_t>(at - files.begin());
    const engine::Ref<Autopilot> pilot(&StartAutopilot(*game.world, options));
    bool sawFinisher = false;
    bool hintShown = false;
    bool finisherCameraLive = false;
    for (int frame = 0; frame < 60 * 60 && pilot && !pilot->done(); ++frame) {
        game.Frames(1);
        GameManager* manager = GameManager::Instance();
        if (manager == nullptr || manager->level() == nullptr ||
            manager->gameState() != GameManager::GameState::InFinisher) {
            continue;
        }
        sawFinisher = true;
        Level* level = manager->level();
        const auto* run = dynamic_cast<const FinisherRun*>(level->finisher());
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->running());
        hintShown = hintShown || (run->tapHint && run->tapHint->activeInHierarchy());
        finisherCameraLive = finisherCameraLive || level->m_finisherVirtualCamera->priority() ==
                                                       GameManager::kCurrentCameraPriority;
    }
    ASSERT_TRUE(pilot && pilot->done());
    EXPECT_TRUE(sawFinisher);
    EXPECT_TRUE(hintShown);
    EXPECT_TRUE(finisherCameraLive);
    EXPECT_TRUE(pilot->runs().at(0).won);
    EXPECT_EQ(pilot->runs().at(0).end, "finish");
}

}  // namespace
}  // namespace Zorvan::Content
