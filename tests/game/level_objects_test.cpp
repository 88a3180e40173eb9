/*
 * Plays the engine's part for objects placed in a level. The pickup, jump zone and police tests
 * call a trigger or collision hook themselves, and where an effect takes time they run frames
 * until it shows. The pickups report through static events, which both the test's counters and the
 * level listen to. In the bridge test the car drives into the trigger by itself, and the ragdoll
 * and mesh swapper tests need no contact. Checks right after a call show its immediate effects;
 * those after Frames show what time adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/platform.h"
#include "game/objects/bridge.h"
#include "game/objects/car_police.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/objects/jump_zone.h"
#include "game/objects/ragdoll.h"
#include "game/objects/random_mesh_swapper.h"
#include "tests/game/game_fixture.h"

namespace Zorvan {
namespace {

using test::GameFixture;

// A loaded level in play, and the car's collider to feed the objects' hooks by hand.
struct ObjectsFixture : GameFixture {
    Level* level = nullptr;
    engine::Collider* car = nullptr;

    void SetUp() override {
        level = &LoadedLevel();
        car = level->player()->GetComponent<engine::BoxCollider>();
        manager().StartGame();
    }

    // The object gets no collider here, so physics has nothing of it to hit and a test calls the
    // component's hooks by hand.
    template <class C>
    C& Place(const std::string& name) {
        engine::Object& o = test::Child(level->object(), name, engine::Vec3(0.f, 1.f, 30.f));
        return o.AddComponent<C>();
    }
};

// The handlers capture this, so an instance has to stay where it was built; after a copy or a move
// they would still count into the old one.
struct CoinCounts {
    int coins = 0;
    int keys = 0;
    engine::Subscription a = CollectibleSoftCurrency::onSoftCurrencyCollected.Subscribe([this] { ++coins; });
    engine::Subscription b = CollectibleKey::onKeyCollected.Subscribe([this] { ++keys; });
};

template <class C>
C& BuildCollectible(engine::Object& parent, const std::string& name) {
    engine::Object& o = test::Child(parent, name, engine::Vec3(0.f, 1.f, 30.f));
    auto& trigger = o.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    auto& c = o.AddComponent<C>();
    c.m_renderer = &o.AddComponent<ModelRenderer>();
    auto& idle = test::Child(o, "Spin").AddComponent<ParticleEffect>();
    idle.playOnEnable = true;
    // The loop has to be playing before the pickup, or the later check that it has stopped would
    // prove nothing.
    idle.Play();
    c.m_loopPS = &idle;
    c.m_collisionPS = &test::Child(o, "Burst").AddComponent<ParticleEffect>();
    return c;
}

TEST_F(ObjectsFixture, PickUpsRaiseTheirEventOnceAfterAnInstantOfRealTimeEvenWhilePaused) {
    // Time scale 0 pauses game time. The event must come after the same number of frames in both
    // passes, which ties its delay to real time.
    for (float timeScale : {1.f, 0.f}) {
        SCOPED_TRACE(timeScale);
        world->time().timeScale = timeScale;
        CoinCounts counts;
        auto& coin = BuildCollectible<CollectibleSoftCurrency>(level->object(), "Coin");
        auto& key = BuildCollectible<CollectibleKey>(level->object(), "Key");
        // Refs turn false when their target is destroyed, so they can be tested after the coin is
        // gone, when the plain reference coin may no longer be used.
        engine::Ref<engine::Object> coinObject(&coin.object());
        engine::Ref<ParticleEffect> burst = coin.m_collisionPS;
        // The platform's count goes on across passes, so it is taken before the pickups. The rise
        // by 2 is one pulse for the coin and one for the key, none for the repeated entry.
        const int pulses = platform().haptics.pulseCount(engine::HapticType::LightImpact);

        coin.OnTriggerEnter(*car);
        coin.OnTriggerEnter(*car);  // a second collider of the car, the same step
        key.OnTriggerEnter(*car);
        EXPECT_TRUE(coin.m_collected);
        EXPECT_FALSE(coin.m_loopPS->isPlaying());
        EXPECT_TRUE(burst->isPlaying());
        EXPECT_EQ(burst->object().parent(), &level->object()) << "the burst outlives the coin";
        EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::LightImpact), pulses + 2);

        Frames(8);  // 0.133 s
        EXPECT_EQ(counts.coins, 0);
        Frames(2);  // 0.167 s
        EXPECT_EQ(counts.coins, 1);
        EXPECT_EQ(counts.keys, 1);
        Frames(30);
        EXPECT_EQ(counts.coins, 1);
        if (timeScale == 1.f) {
            EXPECT_FALSE(coinObject) << "gone once shrunk to nothing";
            // Each coin adds 2 to the level's count, and the level keeps it across both passes,
            // hence 2 and then 4.
            EXPECT_EQ(level->softCurrencyCollected, 2);
            // Brings the total to 190 frames, 3.17 s, just past the 3 s life of the burst.
            Frames(150);
            EXPECT_FALSE(burst) << "the burst is destroyed 3 s after the pickup";
        } else {
            EXPECT_TRUE(coinObject) << "the shrink runs on game time";
            EXPECT_EQ(level->softCurrencyCollected, 4);
            // With game time stopped the shrink does not end, so the leftovers are removed by
            // hand.
            world->Destroy(*coinObject);
            world->Destroy(*key.object().parent()->Find("Key"));
        }
    }
    EXPECT_EQ(level->keyCollected, 2);
}

TEST_F(ObjectsFixture, PickUpsIgnoreCollidersNotTaggedPlayerButNotTheGameState) {
    CoinCounts counts;
    auto& coin = BuildCollectible<CollectibleSoftCurrency>(level->object(), "Coin");
    engine::Object& stranger = world->CreateObject("Stranger");
    coin.OnTriggerEnter(stranger.AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(coin.m_collected);
    manager().LevelWon();
    coin.OnTriggerEnter(*car);
    Frames(10);
    EXPECT_EQ(counts.coins, 1) << "collected after the level has ended";
}

TEST_F(ObjectsFixture, AJumpZoneBlastsTheCarOnceAndOnlyThePlayersBody) {
    auto& zone = Place<JumpZone>("Jump");
    zone.m_angularDrag = 0.3f;
    zone.m_blastValue = 1.f;
    engine::Object& loose = world->CreateObject("Loose");
    loose.SetTag("Player");
    // The tag alone is not enough: the collider must belong to a rigidbody. The rejected entry
    // must not use up the zone either.
    zone.OnTriggerEnter(loose.AddComponent<engine::BoxCollider>());
    EXPECT_FALSE(zone.isUsed) << "a collider without a body";
    zone.OnTriggerEnter(*car);
    EXPECT_TRUE(zone.isUsed);
    EXPECT_FALSE(level->player()->canMove);
    EXPECT_FLOAT_EQ(level->player()->m_rb->angularDrag(), 0.3f);

    level->player()->CanMoveAgain();
    // A different drag makes a second blast visible: the zone is used up, so the body keeps 0.3.
    zone.m_angularDrag = 0.9f;
    zone.OnTriggerEnter(*car);  // crossed again after a revive
    EXPECT_TRUE(level->player()->canMove);
    EXPECT_FLOAT_EQ(level->player()->m_rb->angularDrag(), 0.3f);
}

// A bridge 8 m ahead of the car: a trigger over the deck, the deck's solid collider and,
// when breakable, two kinematic deck pieces.
template <bool kBreakable>
void BridgeLevel(engine::Object& root) {
    test::BuildLevel(root);
    engine::Object& b = test::Child(root, "Bridge", engine::Vec3(0.f, 0.f, 8.f));
    auto& bridge = b.AddComponent<Bridge>();
    bridge.m_isBreakable = kBreakable;
    auto& trigger = b.AddComponent<engine::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize(engine::Vec3(6.f, 3.f, 4.f));
    bridge.m_trigger = &trigger;
    bridge.m_collidersGO = &test::Child(b, "Deck");
    // The fixed variant ends here, with a deck that has no collider and an empty piece array.
    if (!kBreakable) {
        return;
    }
    bridge.m_collidersGO->AddComponent<engine::BoxCollider>();
    for (float x : {-1.f, 1.f}) {
        engine::Object& piece = test::Child(b, "Piece", engine::Vec3(x, 3.f, 0.f));
        piece.AddComponent<engine::BoxCollider>();
        auto& body = piece.AddComponent<engine::Rigidbody>();
        // Kinematic bodies ignore gravity, so the pieces hang at y = 3 until the bridge lets them
        // go.
        body.SetKinematic(true);
        bridge.m_rbArray.emplace_back(&body);
    }
}

TEST_F(GameFixture, ABreakableBridgeDropsItsDeckAndAFixedOneNeverNotices) {
    for (bool breakable : {true, false}) {
        SCOPED_TRACE(breakable);
        // Both instantiations are functions of the same type, so the conditional can pick between
        // their addresses; a run-time parameter would not fit a builder that takes only the root.
        CatalogLevels(1, breakable ? &BridgeLevel<true> : &BridgeLevel<false>);
        if (GameManager::Instance() == nullptr) {
            CreateManager();
        } else {
            manager().SetTargetLevelAndLoadLevel();
        }
        Frames(3);
        Level& level = *manager().level();
        Bridge& bridge = *level.object().Find("Bridge")->GetComponent<Bridge>();
        EXPECT_EQ(bridge.m_trigger->enabled(), breakable);
        manager().StartGame();
        Frames(120);  // the car drives through the bridge's volume at 10 m/s
        EXPECT_GT(level.player()->transform().position().z, 12.f);
        // Breaking deactivates the whole Deck object, its solid collider with it, which clears the
        // way for the car.
        EXPECT_EQ(bridge.m_collidersGO->activeSelf(), !breakable);
        for (const auto& piece : bridge.m_rbArray) {
            EXPECT_FALSE(piece->isKinematic());
            EXPECT_LT(piece->transform().position().y, 2.5f) << "the pieces fall";
        }
        manager().LevelFailed();
    }
}

TEST_F(ObjectsFixture, APoliceCarFlashesItsFirstLightFromTheFirstHitUntilItIsDeactivated) {
    auto& police = Place<CarPolice>("Police");
    auto& light = test::Child(police.object(), "Beacon").AddComponent<LightSource>();
    auto& other = test::Child(police.object(), "Headlight").AddComponent<LightSource>();
    light.intensity = 0.f;
    police.m_lightArray = {&light, &other};

    engine::Object& crate = world->CreateObject("Crate");
    engine::Collision byCrate;
    byCrate.collider = &crate.AddComponent<engine::BoxCollider>();
    byCrate.rigidbody = &crate.AddComponent<engine::Rigidbody>();
    police.OnCollisionEnter(byCrate);
    EXPECT_FALSE(police.m_isLightOn);

    engine::Collision byCar;
    byCar.collider = car;
    byCar.rigidbody = level->player()->m_rb.get();
    police.OnCollisionEnter(byCar);
    EXPECT_TRUE(police.m_isLightOn);
    struct Sample {
        int frame;  // since the hit
        float intensity;
    };
    // Swells to 5 over 2 s, fades to 0 over the next 2 s, and again.
    const Sample samples[] = {{120, 5.f}, {240, 0.f}, {360, 5.f}, {480, 0.f}};
    int frame = 0;
    for (const Sample& s : samples) {
        Frames(s.frame - frame);
        frame = s.frame;
        // An even swell of 5 over 120 frames moves 0.042 a frame, so the tolerance is worth about
        // one frame.
        EXPECT_NEAR(light.intensity, s.intensity, 0.05f) << "at frame " << s.frame;
        if (s.frame == 120) {
            // A restart at the peak would shift the later samples off their values.
            police.OnCollisionEnter(byCar);  // hit again: nothing restarts
        }
    }
    Frames(60);
    EXPECT_GT(light.intensity, 1.f);
    EXPECT_FLOAT_EQ(other.intensity, 1.f) << "only the first light is animated";

    police.object().SetActive(false);
    // The light may still move for a while after the deactivation. 180 frames outlast a swing of
    // 120, and from then on the value must hold.
    Frames(180);
    const float stopped = light.intensity;
    Frames(120);
    EXPECT_FLOAT_EQ(light.intensity, stopped);
}

TEST_F(ObjectsFixture, RagdollStatesSwitchCollidersAndKinematicFlagsOnlyOnChange) {
    engine::Object& doll = test::Child(level->object(), "Doll");
    auto& arm = test::Child(doll, "Arm");
    auto& armCollider = arm.AddComponent<engine::BoxCollider>();
    auto& armBody = arm.AddComponent<engine::Rigidbody>();
    armBody.SetKinematic(true);
    auto& ragdoll = doll.AddComponent<Ragdoll>();
    ragdoll.m_ragdollCols = {&armCollider};
    ragdoll.m_ragdollRbs = {&armBody};

    ragdoll.SetRagdollState(true);  // already true: nothing changes
    EXPECT_TRUE(armCollider.enabled());
    auto& animator = doll.AddComponent<ModelRenderer>();  // any component stands in for the animator
    // The flag works on both sides: false enables the animator and lets the limbs collide and
    // fall, true disables it, switches the colliders off and makes the bodies kinematic.
    ragdoll.RagdollAnimatorSwitch(animator, false);
    EXPECT_TRUE(animator.enabled());
    EXPECT_FALSE(ragdoll.m_enabled);
    EXPECT_TRUE(armCollider.enabled());
    EXPECT_FALSE(armBody.isKinematic()) << "the limbs fall under physics";
    ragdoll.RagdollAnimatorSwitch(animator, true);
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(armCollider.enabled());
    EXPECT_TRUE(armBody.isKinematic());
}

TEST_F(ObjectsFixture, AMeshSwapperReplacesThePlaceholderByAFreshInstance) {
    auto variant = engine::MakeTemplate(
        "Tree", [](engine::Object& o) { o.transform().SetLocalPosition(engine::Vec3(0.f, 2.f, 0.f)); });
    engine::Template decor{"Decor", [&](engine::Object& root) {
                               engine::Object& slot = test::Child(root, "Slot");
                               auto& swapper = root.AddComponent<RandomMeshSwapper>();
                               swapper.m_currentMesh = &test::Child(slot, "Placeholder");
                               // With one entry the random choice is certain. The builder captures
                               // variant by reference, so it may run only while variant lives, as
                               // it does in this test.
                               swapper.m_meshPrefabArray = {variant};
                           }};
    engine::Object& root = world->Instantiate(decor, &level->object());
    auto& swapper = *root.GetComponent<RandomMeshSwapper>();
    engine::Object* slot = root.Find("Slot");
    ASSERT_TRUE(swapper.m_currentMesh);
    // The swap is done by the time Instantiate returns; no frame has run yet.
    EXPECT_EQ(swapper.m_currentMesh->name(), "Tree");
    EXPECT_EQ(swapper.m_currentMesh->parent(), slot);
    EXPECT_EQ(swapper.m_currentMesh->transform().localPosition(), engine::Vec3(0.f, 2.f, 0.f));
    // The old mesh is looked for only after a frame, since its destruction may wait for the end of
    // the current one.
    Frames(1);
    EXPECT_EQ(slot->Find("Placeholder"), nullptr);
}

}  // namespace
}  // namespace Zorvan
