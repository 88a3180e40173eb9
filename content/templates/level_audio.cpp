/*
 * Plays a level's sounds through four child audio sources: loops for music, engine and screech,
 * and one source for the one-shots. OnCreate builds the sources and subscribes to the coin, key
 * and level-end events; OnStart gathers the police cars and starts the music. OnFrame then
 * compares the car's state with what is playing, starts or stops the engine and screech loops, and
 * fires one-shots on changes it detects from remembered state.
 */
#include "content/templates/level_audio.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "app/application_manager.h"
#include "content/templates/world_music.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_synth.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/game_manager.h"
#include "game/objects/car_police.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::Content {

namespace {

engine::AudioSource& Source(engine::Object& parent, const char* name, engine::AudioGroup group, bool loop) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.playOnEnable = false;
    source.SetGroup(group);
    source.SetLoop(loop);
    return source;
}

bool Driving() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && (manager->gameState() == GameManager::GameState::InGame ||
                                  manager->gameState() == GameManager::GameState::InFinisher);
}

}  // namespace

const engine::ClipPtr& LevelAudio::Clip(std::string_view name) {
    // One cache for the whole process: a clip is made at its first request and shared by later
    // levels. Map nodes do not move, so a returned reference stays valid as more clips are added.
    static std::map<std::string, engine::ClipPtr, std::less<>> clips;
    auto it = clips.find(name);
    if (it == clips.end()) {
        it = clips.emplace(std::string(name), engine::ClipSynth::Make(name)).first;
    }
    return it->second;
}

void LevelAudio::OnCreate() {
    music_ = &Source(object(), "Music", engine::AudioGroup::Music, true);
    engine_ = &Source(object(), "Engine", engine::AudioGroup::Sfx, true);
    engine_->SetClip(Clip("engine"));
    engine_->SetVolume(kEngineVolume);
    screech_ = &Source(object(), "Screech", engine::AudioGroup::Sfx, true);
    screech_->SetClip(Clip("screech"));
    screech_->SetVolume(kScreechVolume);
    effects_ = &Source(object(), "Effects", engine::AudioGroup::Sfx, false);
    coin_ = CollectibleSoftCurrency::onSoftCurrencyCollected.Subscribe([this] { OneShot("coin", 0.6f); });
    key_ = CollectibleKey::onKeyCollected.Subscribe([this] { OneShot("key"); });
    end_ = GameManager::onLevelEnd.Subscribe([this](bool won) { OnLevelEnd(won); });
}

void LevelAudio::OnStart() {
    // The list is taken once, so a police car added to the level later gets no siren.
    for (CarPolice* police : object().GetComponentsInChildren<CarPolice>(true)) {
        police_.emplace_back(police);
    }
    // The theme is read only here, so it must be set before OnStart.
    music_->SetClip(WorldMusic(theme));
    music_->SetVolume(0.55f);
    music_->Play();
}

void LevelAudio::OneShot(std::string_view name, float volume) {
    if (engine::AudioSource* source = effects_.get()) {
        source->PlayOneShot(Clip(name), volume);
    }
}

void LevelAudio::OnLevelEnd(bool won) {
    // The closing one-shot plays on the separate effects source, so stopping these loops does not
    // cut it.
    engine_->Stop();
    screech_->Stop();
    OneShot(won ? "win" : "lose");
}

void LevelAudio::OnFrame() {
    PlayerController* car = player.get();
    if (car == nullptr) {
        return;
    }
    const GameSettings& s = ApplicationManager::config().game;
    const bool driving = Driving();

    // The engine follows the speed the car actually moves at (a blast or the finisher
    // moves it without the controller's speed).
    if (driving) {
        const engine::Rigidbody* body = car->m_rb.get();
        const float speed = body != nullptr ? glm::length(body->velocity()) : std::abs(car->currentSpeed());
        // The divisor is at least 1, so a zero maxSpeed cannot divide by zero. With maxSpeed 20, a
        // speed of 10 gives ratio 0.5 and pitch 0.6 + 1.1 * 0.5 = 1.15; the cap of 1.2 gives 1.92.
        const float ratio = std::clamp(speed / std::max(s.maxSpeed, 1.f), 0.f, 1.2f);
        engine_->SetPitch(kIdlePitch + (kTopPitch - kIdlePitch) * ratio);
        if (!engine_->isPlaying()) {
            engine_->Play();
        }
    } else if (engine_->isPlaying()) {
        engine_->Stop();
    }

    // The same rule as the car's tyre marks: hard steering at speed, wheels on the ground.
    const bool drifting = driving && car->canMove && car->frontWheelCount + car->backWheelCount > 0 &&
                          std::abs(car->turnRatio) >= s.turnRatioForDrifting &&
                          std::abs(car->currentSpeed()) >= s.maxSpeed * s.speedForDrifting;
    if (drifting && !screech_->isPlaying()) {
        screech_->Play();
    } else if (!drifting && screech_->isPlaying()) {
        screech_->Stop();
    }

    // Losing control means a jump zone threw the car (still driving) or a blast ended it.
    if (couldMove_ && !car->canMove) {
        OneShot(driving ? "jump" : "blast");
    }
    // Kept for the next frame, so the sound fires once per loss of control and again only after
    // canMove has returned.
    couldMove_ = car->canMove;

    for (const engine::Ref<CarPolice>& police : police_) {
        const bool on = police && police->m_isLightOn;
        // The insert succeeds only the first time, so a light that goes off and on again does not
        // repeat the siren. The stored pointer is only a key and is never dereferenced.
        if (on && sirens_.insert(police.get()).second) {
            OneShot("siren", 0.5f);
        }
    }
}

}  // namespace Zorvan::Content
