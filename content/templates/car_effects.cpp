/*
 * Switches the car's particle effects according to how it is driving. The builder hangs the
 * emitters on the car and stores references to them in the component, which then compares the
 * controller and the game state with fixed thresholds in its frame update. Winning arrives as an
 * event instead. The confetti reference is not filled by the builder, so it is checked before use.
 */
#include "content/templates/car_effects.h"

#include <cmath>

#include "app/application_manager.h"
#include "engine/core/world.h"
#include "game/fx/fx_manager.h"
#include "game/game_manager.h"
#include "game/vehicle/player_controller.h"
#include "game/view/particle_effect.h"

namespace Zorvan::Content {

namespace {

ParticleEffect& Emitter(engine::Object& parent, const char* name, const char* effect, engine::Vec3 at) {
    engine::Object& o = parent.world().CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    auto& e = o.AddComponent<ParticleEffect>();
    e.effect = effect;
    return e;
}

// Acts only when the wanted state differs from the current one, so calling it every frame leaves a
// running effect alone. A missing emitter is skipped.
void PlayWhile(ParticleEffect* e, bool on) {
    if (e == nullptr || e->isPlaying() == on) {
        return;
    }
    if (on) {
        e->Play();
    } else {
        e->Stop();
    }
}

}  // namespace

void CarEffects::OnCreate() {
    // The callback captures `this`, so its subscription is kept in a member of the same component.
    end_ = GameManager::onLevelEnd.Subscribe([this](bool won) {
        if (!won) {
            return;
        }
        if (confetti) {
            confetti->Play();
        }
        if (FXManager* fx = FXManager::Instance()) {
            fx->SpawnConffetiOnCameraPos();
        }
    });
}

void CarEffects::OnFrame() {
    PlayerController* c = car.get();
    const GameManager* manager = GameManager::Instance();
    if (c == nullptr || manager == nullptr) {
        return;
    }
    const GameSettings& s = ApplicationManager::config().game;
    const bool driving = manager->gameState() == GameManager::GameState::InGame;
    const bool grounded = c->frontWheelCount + c->backWheelCount > 0;
    const float speed = std::abs(c->currentSpeed());
    // With a top speed of 20, dust starts at 11. The speed is absolute, so reversing counts too.
    PlayWhile(dust.get(), driving && grounded && c->canMove && speed >= s.maxSpeed * kDustSpeedRatio);
    const bool drifting = driving && grounded && c->canMove &&
                          std::abs(c->turnRatio) >= s.turnRatioForDrifting &&
                          speed >= s.maxSpeed * s.speedForDrifting;
    for (const engine::Ref<ParticleEffect>& e : smoke) {
        PlayWhile(e.get(), drifting);
    }
    // A blast that ends the run (not a jump zone's, which leaves the game running).
    if (couldMove_ && !c->canMove && manager->gameState() == GameManager::GameState::EndGame && blast) {
        blast->Play();
    }
    // Updated last, so the test above sees the previous frame's value and fires once, on the frame
    // canMove drops. The game must already be in EndGame on that frame.
    couldMove_ = c->canMove;
}

CarEffects& BuildCarEffects(engine::Object& car, PlayerController& controller) {
    auto& effects = car.AddComponent<CarEffects>();
    effects.car = &controller;
    effects.dust = &Emitter(car, "Dust", "dust", {0.f, 0.15f, -2.1f});
    for (float x : {-0.82f, 0.82f}) {
        // 0.82 and -1.2 repeat CarDimensions' kTrackHalf and kRearAxle: if the rear wheels move,
        // these must follow.
        effects.smoke.emplace_back(&Emitter(car, "TyreSmoke", "smoke", {x, 0.1f, -1.2f}));
    }
    effects.blast = &Emitter(car, "Blast", "blast", {0.f, 0.8f, 0.f});
    return effects;
}

const engine::TemplateRef& ConfettiBurstTemplate() {
    static const engine::TemplateRef burst = engine::MakeTemplate("ConfettiBurst", [](engine::Object& root) {
        root.transform().SetLocalPosition({0.f, -2.f, 7.f});
        auto& confetti = root.AddComponent<ParticleEffect>();
        confetti.effect = "confetti";
        // The burst is spawned as a copy that nobody here calls Play on, so it has to start by
        // itself.
        confetti.playOnEnable = true;
    });
    return burst;
}

}  // namespace Zorvan::Content
