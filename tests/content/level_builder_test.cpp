#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "app/application_manager.h"
#include "content/levels/course_info.h"
#include "content/levels/level_builder.h"
#include "content/model/model_catalog.h"
#include "content/templates/end_volume_info.h"
#include "content/templates/finisher_template.h"
#include "content/templates/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/level/level.h"
#include "game/level/level_end_trigger.h"
#include "game/objects/bridge.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/objects/jump_zone.h"
#include "game/objects/ragdoll.h"
#include "game/vehicle/player_controller.h"
#include "tests/content/game_world.h"

namespace Zorvan::Content {
namespace {

using test::GameWorld;

// The test framework creates a new fixture for each test, so each one starts with a fresh world
// whose main scene is already loaded.
struct LevelBuild : ::testing::Test {
    GameWorld game;

    // An index past the last level throws from at(). The instance stays in the world until the
    // caller destroys it, which matters when a test builds several levels in a row.
    engine::Object& Build(std::size_t index) {
        engine::Object& root = game.world->Instantiate(*game.content.assets->gameLevels.at(index));
        game.Frames(2);
        return root;
    }
    // Taken from the running game's configuration, so a changed wheel mask is tested without
    // editing a copy here.
    std::uint32_t WheelMask() const {
        return static_cast<std::uint32_t>(ApplicationManager::config().game.wheelDetectionLayerMask);
    }
};

// Counts components, not objects: two of the same type on one object count twice.
template <class T>
std::size_t Count(const engine::Object& root) {
    return root.GetComponentsInChildren<T>(true).size();
}

// The parser has already expanded coin rows, so a row of five coins counts as five here, matching
// one component per coin.
std::size_t CountObjects(const LevelDesc& desc, ObjectKind kind) {
    std::size_t n = 0;
    for (const ObjectDesc& o : desc.objects) {
        n += o.kind == kind ? 1 : 0;
    }
    return n;
}

// Loading the campaign makes a template per level and works out no geometry; a level's
// geometry is worked out when it is first played, the next level's on a worker while it
// is, and each is kept for its next instances.
TEST(LevelTemplates, GeometryIsWorkedOutWhenALevelIsFirstPlayedAndOnlyThen) {
    const std::int64_t atStart = LevelGeometryBuilds();
    GameContent content = LoadGameContent("assets");
    ASSERT_GT(content.assets->gameLevels.size(), 2u);
    EXPECT_EQ(LevelGeometryBuilds(), atStart) << "the content's load built a level";

    GameWorld game(std::move(content));
    game.Frames(5);  // the game manager loads the saved level, the first, over a few frames
    const auto& levels = game.content.assets->gameLevels;
    while (!engine::TemplatePrepared(*levels.at(1))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::int64_t played = LevelGeometryBuilds();
    EXPECT_EQ(played, atStart + 2) << "only the level to play and the next one are built";

    game.world->Instantiate(*levels.at(0));
    EXPECT_EQ(LevelGeometryBuilds(), played) << "a level played again reuses its geometry";
    game.world->Instantiate(*levels.at(1));
    EXPECT_EQ(LevelGeometryBuilds(), played) << "the next level was made ready ahead";
    game.world->Instantiate(*levels.at(2));
    game.world->Instantiate(*levels.at(2));
    EXPECT_EQ(LevelGeometryBuilds(), played + 1);
    game.Frames(2);
}

// What the game's components look for in a level is there, with the tags and layers the
// wheels, pick-ups and volumes test.
TEST_F(LevelBuild, EveryShippedLevelIsWiredAsTheGameExpects) {
    // The exact count makes a level that goes missing from the campaign fail here; adding one
    // means changing this number.
    ASSERT_EQ(game.content.assets->gameLevels.size(), 24u);
    for (std::size_t i = 0; i < game.content.assets->gameLevels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        engine::Object& root = Build(i);
        const Level* level = root.GetComponent<Level>();
        const CourseInfo* course = root.GetComponent<CourseInfo>();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(course, nullptr);
        const LevelDesc& desc = *course->desc;

        // A set drops duplicates, so five entries without a null prove that the five roles have
        // five different cameras.
        const std::set<const void*> cameras = {
            level->m_startVirtualCamera.get(), level->m_levelVirtualCamera.get(),
            level->m_finisherVirtualCamera.get(), level->m_levelWonVirtualCamera.get(),
            level->m_levelFailedVirtualCamera.get()};
        EXPECT_EQ(cameras.size(), 5u);
        EXPECT_EQ(cameras.count(nullptr), 0u);
        EXPECT_NE(level->m_finisher.get(), nullptr);
        ASSERT_NE(level->wheelTransform.get(), nullptr);
        ASSERT_NE(level->leverTransform.get(), nullptr);
        ASSERT_NE(level->speedArrowTransform.get(), nullptr);
        EXPECT_EQ(level->m_levelVirtualCamera->follow(), &level->player()->object());
        // One object sits between the steering wheel and the camera, hence the two parent steps.
        EXPECT_EQ(level->wheelTransform->parent()->parent(), &level->m_levelVirtualCamera->object())
            << "the dashboard rides on the driving camera";

        // The car: its body and every one of its colliders are the player's, and none of
        // them is something its own wheels could stand on.
        const PlayerController* player = level->player();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->m_rb.get(), nullptr);
        EXPECT_TRUE(player->m_rb->object().CompareTag("Player"));
        EXPECT_TRUE(player->m_rb->isKinematic()) << "the level start hands the car to physics";
        // Two wheels in the front couple and two in the back one give the four probes that the
        // road test below checks.
        EXPECT_EQ(player->m_frontWheelCoupleArray.at(0).wheelTransformArray.size(), 2u);
        EXPECT_EQ(player->m_backWheelCoupleArray.at(0).wheelTrailArray.size(), 2u);
        EXPECT_EQ(player->m_loadRBArray.size(), 2u);
        for (const engine::Collider* c : player->object().GetComponentsInChildren<engine::Collider>(true)) {
            EXPECT_TRUE(c->object().CompareTag("Player")) << c->object().name();
            EXPECT_EQ(c->attachedRigidbody(), player->m_rb.get()) << c->object().name();
            // A car collider in the wheel mask would let a probe touch the car itself and report
            // ground in mid-air.
            EXPECT_FALSE(engine::LayerMask(WheelMask()).Contains(c->object().layer())) << c->object().name();
        }

        // Every static mesh the car can stand on is in the wheels' mask; every trigger is not.
        std::size_t ground = 0;
        for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
            const bool wheelsSeeIt = engine::LayerMask(WheelMask()).Contains(c->object().layer());
            // The rule runs one way: a trigger must be outside the mask, but a solid collider
            // outside it, such as the car's own, is no failure.
            if (c->isTrigger()) {
                EXPECT_FALSE(wheelsSeeIt) << c->object().name();
            }
            // Only mesh colliders in the mask count as ground, so a box the wheels can touch does
            // not stand in for the road.
            if (dynamic_cast<const engine::MeshCollider*>(c) != nullptr && wheelsSeeIt) {
                ++ground;
            }
        }
        EXPECT_GE(ground, 1u) << "the road";

        EXPECT_EQ(Count<CollectibleSoftCurrency>(root), CountObjects(desc, ObjectKind::Coin));
        EXPECT_EQ(Count<CollectibleKey>(root), CountObjects(desc, ObjectKind::Key));
        EXPECT_EQ(Count<JumpZone>(root), CountObjects(desc, ObjectKind::JumpZone));
        EXPECT_EQ(Count<Ragdoll>(root), CountObjects(desc, ObjectKind::Ragdoll));
        // Both sides must agree: a level without a finisher description still needs a non-null
        // m_finisher, checked above, but it must not be a FinisherRun.
        EXPECT_EQ(dynamic_cast<const FinisherRun*>(level->m_finisher.get()) != nullptr,
                  desc.finisher.has_value())
            << "a level with a finisher hands the car to it";
        std::size_t finishes = 0;
        std::size_t falls = 0;
        // Each end volume needs its trigger on the same object, and the trigger may win only for
        // the Finish kind; a fall volume that won would end a lost run as a victory.
        for (const EndVolumeInfo* v : root.GetComponentsInChildren<EndVolumeInfo>(true)) {
            const LevelEndTrigger* end = v->object().GetComponent<LevelEndTrigger>();
            ASSERT_NE(end, nullptr);
            EXPECT_EQ(end->m_triggerWin, v->kind == EndVolumeKind::Finish);
            finishes += v->kind == EndVolumeKind::Finish ? 1 : 0;
            falls += v->kind == EndVolumeKind::Fall ? 1 : 0;
        }
        EXPECT_EQ(finishes, 1u);
        EXPECT_EQ(falls, 1u);
        for (const Bridge* bridge : root.GetComponentsInChildren<Bridge>(true)) {
            // An unbreakable bridge keeps its trigger disabled, yet it must still have its bodies
            // and its colliders object.
            EXPECT_EQ(bridge->m_trigger->enabled(), bridge->m_isBreakable);
            EXPECT_FALSE(bridge->m_rbArray.empty());
            EXPECT_NE(bridge->m_collidersGO.get(), nullptr);
        }

        // Nothing visible names a model the renderer could not find.
        const ModelCatalog& models = game.world->Get<ModelCatalog>();
        for (const ModelRenderer* r : root.GetComponentsInChildren<ModelRenderer>(true)) {
            EXPECT_TRUE(models.Contains(r->mesh)) << r->mesh;
        }
        // Removing the level before the next one is built keeps the 24 trees from piling up in one
        // world. The pointers and the desc reference taken above must not be used after this.
        game.world->Destroy(root);
        game.Frames(1);
    }
}

// The braking glow goes on the renderer the controller was given: that must be the rear
// lamps alone, at the back of the car, and not the painted body.
TEST_F(LevelBuild, TheBrakingGlowLightsOnlyTheRearLamps) {
    engine::Object& root = Build(0);
    const PlayerController* player = root.GetComponent<Level>()->player();
    const ModelShape* lit = game.world->Get<ModelCatalog>().Find(player->m_bodyRenderer->mesh);
    ASSERT_NE(lit, nullptr);
    ASSERT_FALSE(lit->parts.empty());
    for (const ShapePart& part : lit->parts) {
        EXPECT_LT(part.position.z, -1.8f) << "a lamp at the rear";
        EXPECT_LT(part.size.x * part.size.y, 0.1f) << "a lamp, not a panel";
    }
    for (const ModelRenderer* r : player->object().GetComponentsInChildren<ModelRenderer>(true)) {
        if (r != player->m_bodyRenderer.get()) {
            EXPECT_NE(r->sharedMaterial, player->m_bodyRenderer->sharedMaterial) << r->mesh << " glows too";
        }
    }
}

// Seen by the driver coming up the road, level 1's "arrowRight" sign points to the
// road's right: its arrow head lies right of the shaft.
TEST_F(LevelBuild, AnArrowSignPointsTheWayItsFileSays) {
    engine::Object& root = Build(0);
    const CourseInfo& course = *root.GetComponent<CourseInfo>();
    const ModelCatalog& models = game.world->Get<ModelCatalog>();
    int signs = 0;
    for (const ModelRenderer* r : root.GetComponentsInChildren<ModelRenderer>(true)) {
        const bool right = r->mesh == "sign/arrowRight";
        if (!right && r->mesh != "sign/arrowLeft") {
            continue;
        }
        ++signs;
        const ModelShape* shape = models.Find(r->mesh);
        ASSERT_NE(shape, nullptr);
        const engine::Transform& icon = r->object().transform();
        const engine::Vec3 roadRight =
            course.line->FrameAt(course.line->ClosestDistance(icon.position())).right;
        // The head's two strokes are the parts turned about the plate's normal.
        float head = 0.f;
        for (const ShapePart& part : shape->parts) {
            if (part.rotation.z != 0.f) {
                head += glm::dot(icon.TransformPoint(part.position) - icon.position(), roadRight);
            }
        }
        EXPECT_EQ(head > 0.f, right) << r->mesh;
    }
    EXPECT_GE(signs, 1);
}

// The car waits on the road with all four probes touching it; the road surface rises
// along the ramp as its file says.
TEST_F(LevelBuild, TheRoadCarriesTheCarAndTheRamp) {
    // This level has to contain a ramp, which is asserted further down.
    engine::Object& root = Build(1);
    const PlayerController& player = *root.GetComponent<Level>()->player();
    engine::PhysicsWorld& physics = game.world->Get<engine::PhysicsWorld>();
    const engine::LayerMask mask(WheelMask());
    for (const auto* couples : {&player.m_frontWheelCoupleArray, &player.m_backWheelCoupleArray}) {
        for (const engine::Ref<engine::Object>& wheel : couples->at(0).wheelTransformArray) {
            const engine::Vec3 at = wheel->transform().position();
            EXPECT_TRUE(physics.CheckSphere(at, PlayerController::kWheelProbeRadius, mask));
            // The same probe one unit higher must touch nothing; otherwise the check above could
            // pass because the sphere hits something around the car and not the road under it.
            EXPECT_FALSE(physics.CheckSphere(at + engine::Vec3(0.f, 1.f, 0.f),
                                             PlayerController::kWheelProbeRadius, mask));
        }
    }

    const CourseInfo& course = *root.GetComponent<CourseInfo>();
    const PieceDesc* ramp = nullptr;
    for (const PieceDesc& p : course.desc->pieces) {
        // With several ramps the last one in the list wins.
        ramp = p.kind == PieceKind::Ramp ? &p : ramp;
    }
    ASSERT_NE(ramp, nullptr);
    const PathFrame middle = course.line->FrameAt((ramp->from + ramp->to) * 0.5f);
    // The ray starts 10 above the centreline and one unit to the right, and its length of 20 takes
    // it 10 below, so it crosses the surface whether or not the ramp raises it.
    const auto hit = physics.Raycast(middle.Point(1.f, 10.f), -middle.up, 20.f, mask);
    ASSERT_TRUE(hit.has_value());
    // Projecting on the up axis drops the sideways offset and leaves the height over the
    // centreline, which does not include the ramp. Halfway along, a ramp of height 1.5 must give
    // 0.75, within 0.05.
    EXPECT_NEAR(glm::dot(hit->point - middle.position, middle.up), ramp->height * 0.5f, 0.05f);
}

}  // namespace
}  // namespace Zorvan::Content
