// The game's main scene drawn by its own renderer on an offscreen GL context, on the
// manual clock, as the executable sets it up: the art, the render host, the fonts and
// the canvas link, then the two scenes. For screenshot tests that work the screens
// through real taps and check the pictures in-process.
//
//   RenderedGameWorld game({540, 960});           // throws engine::WindowError without GL
//   game.content.config->application.enableVIPSub = true;
//   game.Load();
//   game.Frames(60);
//   game.host->CaptureNow("shots/home.png");
#pragma once

#include <filesystem>
#include <memory>

#include "content/art/art.h"
#include "content/art/model_shape_mesh.h"
#include "content/art/view_bridge.h"
#include "content/game_content.h"
#include "content/model/model_catalog.h"
#include "engine/canvas/canvas_render_link.h"
#include "engine/canvas/canvas_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/render/render_host.h"
#include "tests/engine/platform/temp_folder.h"

namespace Zorvan::Content::test {

struct RenderedGameWorld {
    static constexpr float kFrameTime = 1.f / 60.f;

    engine::testing::TempFolder data;
    engine::LogCapture log;
    std::unique_ptr<engine::Window> window;
    GameContent content;  // the shipped content unless given; change it before Load
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderHost> host;

    explicit RenderedGameWorld(engine::IVec2 size, GameContent c = LoadGameContent("assets"))
        : window(engine::Window::Open({.width = size.x, .height = size.y, .headless = true})),
          content(std::move(c)) {}
    ~RenderedGameWorld() {
        if (world) {
            world->SendApplicationQuit();
        }
        host.reset();  // before the world it draws and the window it draws into
        world.reset();
    }
    RenderedGameWorld(const RenderedGameWorld&) = delete;
    RenderedGameWorld& operator=(const RenderedGameWorld&) = delete;

    // Builds the world over `content` and loads the main scene.
    void Load() {
        world = std::make_unique<engine::World>();
        world->Get<engine::Platform>().dataFolder = data.path();
        Art::InstallArt(*world);
        host = std::make_unique<engine::RenderHost>(*world, *window);
        world->Get<Art::ViewBridge>().SetMeshSource(
            [w = world.get()](std::string_view name) -> std::shared_ptr<const engine::MeshData> {
                const ModelShape* shape = w->Get<ModelCatalog>().Find(name);
                return shape ? Art::MeshFromModelShape(*shape) : nullptr;
            });
        world->Get<engine::CanvasSystem>().LoadFonts("assets/fonts");
        world->Get<engine::CanvasRenderLink>();
        world->Get<engine::Input>().SetScreenSize(window->drawableSize());
        RegisterScenes(*world, content);
        world->LoadSceneNow("InitScene");
        world->LoadSceneNow("MainScene");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->RunFrame(kFrameTime);
        }
    }

    // Draws one more frame and writes it to `path`.
    bool Shoot(const std::filesystem::path& path) {
        Frames(1);
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path());
        }
        return host->CaptureNow(path);
    }
};

}  // namespace Zorvan::Content::test
