// The launch: the init scene compiles the renderer's programs over its loading frames,
// and the device tier picks how the outline is drawn, on the null device.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "content/art/art.h"
#include "content/art/model_shape_mesh.h"
#include "content/art/view_bridge.h"
#include "content/game_content.h"
#include "content/levels/level_builder.h"
#include "content/model/model_catalog.h"
#include "content/scenes/init_scene.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/null_device.h"
#include "engine/render/render_host.h"
#include "engine/render/render_system.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Launch {
    engine::testing::TempFolder data;
    engine::LogCapture log;
    GameContent content = LoadGameContent("assets");
    engine::World world;
    engine::RenderHost host{world};
    engine::NullDevice& device = static_cast<engine::NullDevice&>(host.device());

    // Runs the init scene until the main scene is up; returns the frames it took.
    int Start(engine::DeviceTier tier) {
        world.Get<engine::Platform>().dataFolder = data.path();
        // The art as the executable sets it up, so the level has its meshes.
        Art::InstallArt(world);
        world.Get<Art::ViewBridge>().SetMeshSource(
            [this](std::string_view name) -> std::shared_ptr<const engine::MeshData> {
                const ModelShape* shape = world.Get<ModelCatalog>().Find(name);
                return shape ? Art::MeshFromModelShape(*shape) : nullptr;
            });
        host.system().deviceTier = tier;
        RegisterScenes(world, content);
        world.LoadSceneNow("InitScene");
        int frames = 0;
        while (world.activeScene().name() != kMainSceneName && frames < 100) {
            world.RunFrame(kFrame);
            ++frames;
        }
        return frames;
    }

    // Runs `n` frames, recording what the last one drew.
    void Frames(int n) {
        device.SetRecording(true);
        for (int i = 0; i < n; ++i) {
            device.ClearRecording();
            world.RunFrame(kFrame);
        }
    }

    int Draws(std::string_view program) const { return device.recordedDrawsOf(program); }
};

TEST(Launch, ShadersCompileInTheLoadingFramesAndNotOnTheLevelsFirstFrames) {
    Launch launch;
    const int frames = launch.Start(engine::DeviceTier::Standard);
    ASSERT_LT(frames, 100) << "the main scene never came";
    EXPECT_GT(frames, 3) << "the compiling is spread over several frames";
    const std::uint64_t compiled = launch.device.counters().programsCreated;
    EXPECT_GT(compiled, 10u);

    // The level is loaded behind the home screen and drawn from its first frame on.
    launch.Frames(60);
    EXPECT_GT(launch.Draws("Lit"), 0) << "the level is on screen";
    EXPECT_EQ(launch.device.counters().programsCreated, compiled) << "no program compiled on first use";
}

// The level shown behind the home screen is worked out while the screens are built: by
// the time the main scene is up, its geometry is under way on the worker (or done) before
// the game manager has asked for it.
TEST(Launch, TheFirstLevelIsPreparedWhileTheMainSceneIsBuilt) {
    Launch launch;
    const std::int64_t before = LevelGeometryBuilds();
    launch.Start(engine::DeviceTier::Standard);
    for (int i = 0; i < 20000 && LevelGeometryBuilds() == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(LevelGeometryBuilds(), before + 1) << "no frame of the main scene has run yet";
}

TEST(Launch, TheDeviceTierPicksTheConfiguredOutline) {
    const struct {
        engine::DeviceTier tier;
        engine::OutlineQuality quality;
        bool shells;
    } cases[] = {
        {engine::DeviceTier::Standard, engine::OutlineQuality::InPass, true},
        {engine::DeviceTier::Low, engine::OutlineQuality::Off, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tier));
        Launch launch;
        launch.Start(c.tier);
        EXPECT_EQ(launch.host.system().outlineQuality(), c.quality);
        launch.Frames(30);
        EXPECT_GT(launch.Draws("Lit"), 0);
        EXPECT_EQ(launch.Draws("Hidden/OutlineHull") > 0, c.shells);
        EXPECT_EQ(launch.Draws("Hidden/OutlineDepth"), 0);
    }
}

}  // namespace
}  // namespace Zorvan::Content
