// The dashboard drawn by the game's own renderer on an offscreen GL context: the
// steering wheel's spokes must cover the pixels they should at every angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/canvas/canvas_bots.h"
#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "game/game_manager.h"
#include "game/level/level.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/hud/game_panel.h"
#include "tests/content/rendered_game_world.h"
#include "tests/support/png_stats.h"

namespace Zorvan::Content {
namespace {

using engine::Vec3;
using Scene::MainScene::UI::GamePanel;
using Scene::MainScene::UI::MainSceneUIManager;

// Each test gets its own world, loaded and already past the play button, so the body finds the
// level and the game panel in place.
struct Dashboard : ::testing::Test {
    std::unique_ptr<test::RenderedGameWorld> game;

    void SetUp() override {
        // Only a WindowError becomes a skip, which also keeps the test body from running without a
        // game; other exceptions fail the test.
        try {
            game = std::make_unique<test::RenderedGameWorld>(engine::IVec2{540, 960});
        } catch (const engine::WindowError& e) {
            GTEST_SKIP() << "no offscreen GL context here: " << e.what();
        }
        game->Load();
        game->Frames(60);
        ASSERT_TRUE(engine::PressButtonByName(*game->world, "PlayBtn"));
        game->Frames(90);  // the driving camera has blended in
    }
};

float Lum(Vec3 c) {
    return testing_support::Luminance(c);
}

TEST_F(Dashboard, TheSteeringWheelsSpokesAreDrawnWholeAtEveryAngle) {
    GamePanel& hud = game->world->FindObjectOfType<MainSceneUIManager>()->GetPanel<GamePanel>();
    hud.m_playerAtWheel = false;  // the wheel keeps the angle the test gives it
    hud.m_tutorialFade->object().SetActive(false);
    engine::Transform& wheel = GameManager::Instance()->level()->wheelTransform->transform();
    const engine::CameraComponent& camera = *engine::CameraComponent::main(*game->world);

    for (int i = 0; i < 12; ++i) {
        // The angles run from -165 to 165 in steps of 30: i = 5 gives -15 and i = 6 gives 15. None
        // is a multiple of 90, so no shot has the wheel at a quarter turn.
        const float angle = -165.f + 30.f * static_cast<float>(i);
        SCOPED_TRACE("wheel at " + std::to_string(angle) + " degrees");
        const Vec3 euler = wheel.localEulerAngles();
        wheel.SetLocalEulerAngles(Vec3(euler.x, euler.y, angle));
        const auto path = game->data.path() / ("wheel" + std::to_string(i) + ".png");
        // The shot must follow the turn, because patch() below projects points through the wheel's
        // current transform.
        ASSERT_TRUE(game->Shoot(path));
        const testing_support::Png png = testing_support::Load(path);
        ASSERT_GT(png.width, 0);
        // The mean colour of a 3 by 3 patch at a point of the wheel's front face.
        const auto patch = [&](float x, float y, bool& onScreen) {
            const Vec3 p = camera.WorldToScreenPoint(wheel.TransformPoint(Vec3(x, y, -0.07f)));
            const int px = static_cast<int>(p.x);
            // Image rows count from the top and screen y from the bottom, so y = 0 lands on row
            // height - 1.
            const int py = png.height - 1 - static_cast<int>(p.y);
            // One pixel is kept free at each edge: a patch around px = 1 reads columns 0 to 2.
            onScreen = px >= 1 && py >= 1 && px < png.width - 1 && py < png.height - 1;
            Vec3 sum(0.f);
            // An off-screen point reads no pixels and yields black, which would pass for a spoke,
            // so callers test onScreen first.
            for (int dy = -1; onScreen && dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    sum += png.at(px + dx, py + dy);
                }
            }
            return sum / 9.f;
        };
        int spokes = 0;
        for (const float r : {0.15f, 0.22f, 0.3f}) {
            for (const Vec3 dir : {Vec3(1.f, 0.f, 0.f), Vec3(-1.f, 0.f, 0.f), Vec3(0.f, -1.f, 0.f)}) {
                bool onScreen = false;
                const Vec3 c = patch(dir.x * r, dir.y * r, onScreen);
                if (onScreen) {
                    ++spokes;
                    EXPECT_LT(Lum(c), 0.3f) << "spoke pixel at radius " << r << " towards " << dir.x << ","
                                            << dir.y << " is " << c.x << " " << c.y << " " << c.z;
                }
            }
        }
        // At least 6 of the 9 samples must count, or the darkness check could pass with nothing
        // looked at.
        EXPECT_GE(spokes, 6) << "most of the wheel is on screen";
        // Between the spokes the light face shows.
        for (const float side : {1.f, -1.f}) {
            bool onScreen = false;
            // The point (0.17, 0.17) lies about 0.24 from the centre, midway between the sideways
            // and upward directions.
            const Vec3 c = patch(side * 0.17f, 0.17f, onScreen);
            if (onScreen) {
                EXPECT_GT(Lum(c), 0.35f) << "face between the spokes";
            }
        }
    }
}

}  // namespace
}  // namespace Zorvan::Content
