/*
 * Checks what the renderer asks of the graphics device by running it against a NullDevice that
 * records passes and draws. Tests put items, cameras, lights, sprites or overlay quads into one
 * shared RenderFrame, call the fixture's Render(), then compare the recorded program names,
 * uniforms, viewports and the returned FrameStats with exact expectations. The recording holds
 * just the latest frame, while the device's counters run on, so those are compared as differences.
 * Renderer settings and frame contents stay in place between Render() calls inside a test, which
 * lets one test change a single input and look again.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/null_device.h"
#include "engine/render/outline_shell.h"
#include "engine/render/render_frame.h"
#include "engine/render/shader_library.h"

namespace engine {
namespace {

// Both sides halve evenly, so viewport and scale checks can use exact integers: half of 540 is
// 270, half of 960 is 480, and half of that is 240.
constexpr glm::ivec2 kScreen{540, 960};

// Gives each test a fresh device, renderer and frame holding one default camera and a gradient sky
// but no items. The expectations rely on that camera standing at the origin and looking along +z,
// so a box at z 10 is in view and one at z -10 is behind it.
class RendererTest : public ::testing::Test {
  protected:
    RendererTest() {
        device.SetRecording(true);
        box = device.CreateMesh(meshes::box({1, 1, 1}));
        lit = material(shader_names::kLit);
        glass = material(shader_names::kUnlitTransparent);
        // With a skybox set, the default camera adds one "Skybox/Gradient" draw to its frame.
        // Tests that count draws either include it or switch the camera to SolidColor.
        frame.settings.skybox = std::make_shared<Material>(library.find(shader_names::kSkyboxGradient));
        frame.cameras.emplace_back();
    }

    std::shared_ptr<Material> material(std::string_view shader) {
        return std::make_shared<Material>(library.find(shader));
    }

    // Appends one item that shares the fixture's box mesh, so items added here differ only in
    // material, position and layer. A null material is accepted and stored as it is, which the
    // test of unusable items depends on.
    void addBox(std::shared_ptr<const Material> m, glm::vec3 at, std::uint8_t layer = 0) {
        DrawItem item;
        item.mesh = box;
        item.material = std::move(m);
        item.world = glm::translate(glm::mat4(1.0f), at);
        item.layer = layer;
        frame.items.push_back(item);
    }

    // Clears the recording first so that indexes and counts refer to this frame alone. References
    // taken from recordedDraws() or recordedPasses() before this call must not be used to read the
    // old frame afterwards.
    FrameStats Render() {
        device.ClearRecording();
        return renderer.Render(frame, kScreen);
    }

    // The z of each recorded draw's model translation, in draw order, for one program.
    std::vector<float> drawnDepths(std::string_view program) const {
        std::vector<float> out;
        for (const auto& d : device.recordedDraws()) {
            if (d.program == program) {
                // glm matrices are column-major, so element [3] is the translation column. The
                // whole numbers used as positions are exact in a float, which is why the tests can
                // compare these depths with ==.
                out.push_back(d.get<glm::mat4>("u_model")[3].z);
            }
        }
        return out;
    }

    std::vector<std::string> programs() const {
        std::vector<std::string> out;
        for (const auto& d : device.recordedDraws()) {
            out.push_back(d.program);
        }
        return out;
    }

    // Declaration order matters: the renderer is built from device and library, so both must be
    // declared before it. Destruction runs in reverse, so the renderer goes while the device still
    // exists.
    NullDevice device;
    ShaderLibrary library;
    Renderer renderer{device, library};
    MeshHandle box;
    std::shared_ptr<Material> lit;
    std::shared_ptr<Material> glass;
    RenderFrame frame;
};

// Items are added with depths and materials mixed, so insertion order cannot pass for sorting. The
// opaque boxes 30, 10, 20 come out as 10, 20, 30 and the transparent 5, 15 as 15, 5. The seven
// draws are five items, the sky and the overlay, yet visibleItems counts the five items only.
TEST_F(RendererTest, DrawsOpaqueFrontToBackThenSkyThenTransparentBackToFrontThenOverlay) {
    addBox(lit, {0, 0, 30});
    addBox(glass, {0, 0, 5});
    addBox(lit, {0, 0, 10});
    addBox(glass, {0, 0, 15});
    addBox(lit, {0, 0, 20});
    frame.overlay.push_back(OverlayQuad::rect({10, 10}, {100, 50}, {1, 1, 1, 1}));

    const FrameStats stats = Render();
    EXPECT_EQ(programs(),
              (std::vector<std::string>{"Lit", "Lit", "Lit", "Skybox/Gradient", "Unlit/Transparent",
                                        "Unlit/Transparent", "Hidden/Overlay"}));
    EXPECT_EQ(drawnDepths("Lit"), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(drawnDepths("Unlit/Transparent"), (std::vector<float>{15, 5}));
    EXPECT_EQ(stats.drawCalls, 7u);
    EXPECT_EQ(stats.visibleItems, 5);
    EXPECT_EQ(stats.cameras, 1);
}

// Pins the priority of the sort keys: render queue first, then sortOrder, then distance. The box
// at 5 is nearest but its queue of 2100 puts it last, and the box at 40 follows the one at 50
// because its sortOrder is 1.
TEST_F(RendererTest, QueueAndSortOrderComeBeforeDistance) {
    auto late = material(shader_names::kLit);
    late.get()->SetRenderQueue(2100);
    addBox(late, {0, 0, 5});
    addBox(lit, {0, 0, 50});
    // Copying the item at 50 keeps its mesh, material and queue, so sortOrder and distance are the
    // only keys that differ between the two.
    frame.items.push_back(frame.items[1]);
    frame.items.back().world = glm::translate(glm::mat4(1.0f), {0, 0, 40});
    frame.items.back().sortOrder = 1;
    Render();
    EXPECT_EQ(drawnDepths("Lit"), (std::vector<float>{50, 40, 5}));
}

TEST_F(RendererTest, CullsByLayerMaskAndFrustum) {
    addBox(lit, {0, 0, 10}, 0);
    addBox(lit, {0, 0, 12}, 5);
    addBox(lit, {0, 0, -10}, 0);   // behind the camera
    addBox(lit, {500, 0, 10}, 0);  // far off to the side
    addBox(lit, {0, 0, 2000}, 0);  // beyond the far plane
    // Clears bit 5 and leaves the other bits set, so layer 5 is hidden and layer 0 still shows.
    frame.cameras[0].cullingMask = ~(1u << 5);
    const FrameStats stats = Render();
    EXPECT_EQ(drawnDepths("Lit"), (std::vector<float>{10}));
    // Only the three boxes outside the frustum count as culled. The box on layer 5 appears in
    // neither figure: five items were added, and 3 culled plus 1 visible makes 4.
    EXPECT_EQ(stats.culledItems, 3);
    EXPECT_EQ(stats.visibleItems, 1);
}

// SolidColor clears to the camera's background and drops the sky draw, although the frame still
// has a skybox material. DepthOnly leaves the colour alone and clears depth, as a camera layered
// over another picture needs.
TEST_F(RendererTest, ClearFlagsDecideTheSkyAndTheClear) {
    addBox(lit, {0, 0, 10});
    frame.cameras[0].clearFlags = ClearFlags::SolidColor;
    frame.cameras[0].backgroundColor = {1, 0, 0, 1};
    Render();
    EXPECT_EQ(programs(), (std::vector<std::string>{"Lit"}));
    ASSERT_EQ(device.recordedPasses().size(), 1u);
    EXPECT_TRUE(device.recordedPasses()[0].clearColor);
    EXPECT_EQ(device.recordedPasses()[0].color, glm::vec4(1, 0, 0, 1));

    frame.cameras[0].clearFlags = ClearFlags::DepthOnly;
    Render();
    EXPECT_FALSE(device.recordedPasses()[0].clearColor);
    EXPECT_TRUE(device.recordedPasses()[0].clearDepth);
}

// The cameras are stored in the order 0, 5, -1 by depth and must render as -1, 0, 5. Each viewport
// is a fraction of its own target's size, so the preview camera fills 256 by 128 while the screen
// cameras are measured against 540 by 960.
TEST_F(RendererTest, CamerasRenderInDepthOrderIntoTheirTargetsAndViewports) {
    const RenderTargetHandle preview = device.CreateRenderTarget({256, 128});
    Camera overlayCam;
    overlayCam.depth = 5;
    overlayCam.clearFlags = ClearFlags::DepthOnly;
    // The fractions are x, y, width and height. On the 540 by 960 screen they become the rectangle
    // 270, 480, 270, 480 expected below.
    overlayCam.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    Camera previewCam;
    previewCam.depth = -1;
    previewCam.target = preview;
    frame.cameras.push_back(overlayCam);
    frame.cameras.push_back(previewCam);
    addBox(lit, {0, 0, 10});
    const FrameStats stats = Render();
    EXPECT_EQ(stats.cameras, 3);
    const auto& passes = device.recordedPasses();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].target, preview);
    EXPECT_EQ(passes[0].viewport, (TargetRect{0, 0, 256, 128}));
    EXPECT_FALSE(passes[1].target);
    EXPECT_EQ(passes[1].viewport, (TargetRect{0, 0, 540, 960}));
    EXPECT_EQ(passes[2].viewport, (TargetRect{270, 480, 270, 480}));
    // A stale target skips its camera and is counted.
    device.DestroyRenderTarget(preview);
    // The counter is cumulative, so its value is taken before the frame. A rise of exactly one
    // also shows that the camera's dead target is counted once per frame, not once per use.
    const std::uint64_t stale = device.counters().staleHandles;
    EXPECT_EQ(Render().cameras, 2);
    EXPECT_EQ(device.counters().staleHandles, stale + 1);
}

// A scaled screen camera draws its scene into a smaller target that one copy stretches
// over the camera's rectangle; cameras with a target of their own keep its size.
TEST_F(RendererTest, RenderScaleDrawsScreenCamerasSmallAndStretchesThem) {
    renderer.SetRenderScale(0.5f);
    const RenderTargetHandle preview = device.CreateRenderTarget({256, 128});
    Camera previewCam;
    previewCam.depth = -1;
    previewCam.target = preview;
    frame.cameras.push_back(previewCam);
    frame.cameras[0].viewport = {0, 0.5f, 1, 0.5f};
    addBox(lit, {0, 0, 10});
    Render();
    const auto& passes = device.recordedPasses();
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[0].target, preview);
    EXPECT_EQ(passes[0].viewport, (TargetRect{0, 0, 256, 128}));
    EXPECT_TRUE(passes[1].target);
    // The camera's rectangle is 540 by 480, and half of that is 270 by 240. Its origin moves to 0,
    // 0 because the small target holds this camera's picture alone; the copy in the next pass puts
    // it back at y 480.
    EXPECT_EQ(passes[1].viewport, (TargetRect{0, 0, 270, 240}));
    EXPECT_FALSE(passes[2].target);
    EXPECT_EQ(passes[2].viewport, (TargetRect{0, 480, 540, 480}));
    EXPECT_EQ(programs().back(), "Hidden/Blit");

    // Out-of-range scales are clamped; at 1 the scene goes straight to the screen.
    renderer.SetRenderScale(7.0f);
    EXPECT_EQ(renderer.renderScale(), 1.0f);
    Render();
    // The two passes left are the preview camera and the screen camera, with no copy after them.
    EXPECT_EQ(device.recordedPasses().size(), 2u);
    renderer.SetRenderScale(0.0f);
    EXPECT_EQ(renderer.renderScale(), 0.25f);
}

TEST_F(RendererTest, ImageEffectsRunAfterTheSceneWithItsColourAndDepth) {
    // The effect gets a pass of its own only in this mode. With InPass the same material would
    // produce shell draws inside the scene pass, and only for items that have a shell.
    renderer.SetOutlineQuality(OutlineQuality::FullScreen);
    addBox(lit, {0, 0, 10});
    auto outline = material(shader_names::kOutlineDepth);
    frame.cameras[0].imageEffects.push_back(outline);
    frame.cameras[0].viewport = {0, 0, 1, 0.5f};
    Render();
    EXPECT_EQ(programs(), (std::vector<std::string>{"Lit", "Skybox/Gradient", "Hidden/OutlineDepth"}));
    const auto& passes = device.recordedPasses();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes[0].target) << "the scene goes to an intermediate target";
    EXPECT_EQ(passes[0].viewport, (TargetRect{0, 0, 540, 480}));
    EXPECT_FALSE(passes[1].target) << "the effect writes the camera's own target";
    EXPECT_EQ(passes[1].viewport, (TargetRect{0, 0, 540, 480}));
    // This refers into the recording, so the checks on it have to come before the next Render()
    // clears it.
    const auto& effect = device.recordedDraws().back();
    // The effect is told the size of the camera's rectangle, 540 by 480, not that of the whole
    // screen.
    EXPECT_EQ(effect.get<glm::vec4>("_ScreenRes"), glm::vec4(540, 480, 0, 0));
    EXPECT_NE(std::find(effect.textures.begin(), effect.textures.end(), "_CameraDepthTexture"),
              effect.textures.end());
    // Nothing in this test sets _Width, so 16 is what the material yields without an edit.
    EXPECT_FLOAT_EQ(effect.get<float>("_Width"), 16.0f);

    // Post-processing needs both the camera's flag and the settings' material.
    frame.cameras[0].postProcessing = true;
    Render();
    EXPECT_EQ(programs().back(), "Hidden/OutlineDepth");
    frame.settings.postProcess = material(shader_names::kPostProcess);
    Render();
    EXPECT_EQ(programs(), (std::vector<std::string>{"Lit", "Skybox/Gradient", "Hidden/OutlineDepth",
                                                    "Hidden/PostProcess"}));
    EXPECT_EQ(device.recordedPasses().size(), 3u);
}

// Runs the same frame through the three qualities. Three items are present but just one is both
// opaque and given a shell, so InPass must add a single hull draw, placed after the sky and before
// the transparent box.
TEST_F(RendererTest, OutlineQualityDecidesHowTheOutlineEffectIsDrawn) {
    const MeshHandle shell = device.CreateMesh(BuildOutlineShell(meshes::box({1, 1, 1})).mesh);
    addBox(lit, {0, 0, 10});
    frame.items.back().outline = shell;
    addBox(glass, {0, 0, 12});
    frame.items.back().outline = shell;  // transparent: never outlined
    addBox(lit, {0, 0, 14});             // no shell given: not outlined either
    auto outline = material(shader_names::kOutlineDepth);
    outline->SetFloat("_Width", 16.0f);
    frame.cameras[0].imageEffects.push_back(outline);
    // The expected pass counts depend on this flag having no effect by itself: Off and InPass must
    // still finish in one pass.
    frame.cameras[0].depthTexture = true;  // asks for a depth texture no pass reads
    const struct {
        OutlineQuality quality;
        std::vector<std::string> programs;
        std::size_t passes;
    } cases[] = {
        {OutlineQuality::Off, {"Lit", "Lit", "Skybox/Gradient", "Unlit/Transparent"}, 1},
        {OutlineQuality::InPass,
         {"Lit", "Lit", "Skybox/Gradient", "Hidden/OutlineHull", "Unlit/Transparent"},
         1},
        {OutlineQuality::FullScreen,
         {"Lit", "Lit", "Skybox/Gradient", "Unlit/Transparent", "Hidden/OutlineDepth"},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        renderer.SetOutlineQuality(c.quality);
        Render();
        EXPECT_EQ(programs(), c.programs);
        EXPECT_EQ(device.recordedPasses().size(), c.passes);
    }

    // The shell: the item's own matrix, back faces only, blended without writing depth,
    // and a line 16 quarter pixels of a 1920-pixel-tall picture wide, so 2 at 960.
    renderer.SetOutlineQuality(OutlineQuality::InPass);
    Render();
    const auto& draws = device.recordedDraws();
    const auto hull = std::find_if(draws.begin(), draws.end(),
                                   [](const auto& d) { return d.program == "Hidden/OutlineHull"; });
    // Has to be an ASSERT, since the lines below dereference the iterator and the end iterator
    // must not be dereferenced.
    ASSERT_NE(hull, draws.end());
    EXPECT_EQ(hull->mesh, shell);
    EXPECT_EQ(hull->state.cull, CullMode::Front);
    EXPECT_FALSE(hull->state.depthWrite);
    EXPECT_EQ(hull->get<glm::mat4>("u_model")[3].z, 10.0f);
    EXPECT_EQ(hull->get<glm::vec4>("u_outline"), glm::vec4(540, 960, 2, 0));
    EXPECT_EQ(hull->get<glm::vec4>("_Color"), outline->GetColor("_Color"));

    // Wholly past the fade, an item's shell is not drawn at all.
    outline->SetFloat("_FadeStart", 5.0f);
    outline->SetFloat("_FadeEnd", 9.0f);
    Render();
    // Kept in a named vector because programs() returns a new one on each call, and begin() and
    // end() must belong to the same vector.
    const std::vector<std::string> drawn = programs();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Hidden/OutlineHull"), 0);
}

// Outline quality is left at the renderer's initial setting, which has to be one that draws hulls
// or the first check would fail.
TEST_F(RendererTest, ALargeShellIsDrawnOnlyWhereItIsInViewAndNearEnough) {
    // 400 m of flat ground ahead of the camera, the lines fading out by 100 m.
    const OutlineShell shell = BuildOutlineShell(meshes::plane({40, 400}, 40));
    DrawItem ground;
    ground.mesh = device.CreateMesh(meshes::plane({40, 400}, 40));
    ground.material = lit;
    ground.world = glm::translate(glm::mat4(1.0f), {0, -2, 200});
    ground.outline = device.CreateMesh(shell.mesh);
    // The clusters describe parts of the shell mesh, so both must come from the same
    // BuildOutlineShell result.
    ground.outlineClusters = std::make_shared<const std::vector<ShellCluster>>(shell.clusters);
    frame.items.push_back(ground);
    auto outline = material(shader_names::kOutlineDepth);
    outline->SetFloat("_FadeStart", 50.0f);
    outline->SetFloat("_FadeEnd", 100.0f);
    frame.cameras[0].imageEffects.push_back(outline);
    Render();
    std::uint32_t triangles = 0;
    int draws = 0;
    for (const auto& d : device.recordedDraws()) {
        if (d.program == "Hidden/OutlineHull") {
            // One shell may be split over several draws, so its triangles are summed.
            triangles += d.triangles;
            ++draws;
        }
    }
    EXPECT_GT(triangles, 0u);
    // The ground runs from z 0 to 400 and lines end at 100, so about a quarter of the shell is
    // near enough. The limit of two fifths leaves room for clusters that straddle the edge.
    // Multiplying before dividing keeps the integer result from being rounded down early.
    EXPECT_LT(triangles, shell.mesh.triangleCount() * 2 / 5) << "the far 300 m are left out";
    EXPECT_LT(draws, static_cast<int>(shell.clusters.size()) / 2) << "neighbouring clusters share draws";
}

TEST_F(RendererTest, FogIsTakenPerPixelOnlyOnMeshesWithLongFaces) {
    const MeshHandle ground = device.CreateMesh(meshes::box({200, 0.1f, 200}));
    addBox(lit, {0, 0, 10});
    DrawItem big;
    big.mesh = ground;
    big.material = lit;
    big.world = glm::translate(glm::mat4(1.0f), {0, -2, 50});
    frame.items.push_back(big);
    // Finds a Lit draw by its depth and tells whether it was compiled with PIXEL_FOG. A missing
    // draw is reported as a failure, because the plain false returned after it would otherwise
    // satisfy the EXPECT_FALSE checks.
    const auto pixelFog = [&](float z) {
        for (const auto& d : device.recordedDraws()) {
            if (d.program == "Lit" && d.get<glm::mat4>("u_model")[3].z == z) {
                return std::find(d.defines.begin(), d.defines.end(), "PIXEL_FOG") != d.defines.end();
            }
        }
        ADD_FAILURE() << "no draw at z " << z;
        return false;
    };
    frame.settings.fog = true;
    frame.settings.fogStart = 20.0f;
    frame.settings.fogEnd = 120.0f;
    Render();
    EXPECT_FALSE(pixelFog(10.0f)) << "a 1 m box is fogged per vertex";
    EXPECT_TRUE(pixelFog(50.0f)) << "a 200 m face is fogged per pixel";
    // The scale is applied before the translation, so the item keeps its z of 50 and pixelFog can
    // still find it. The mesh is unchanged, which shows that the choice follows the size in the
    // world, 200 times 0.01, and not the size of the mesh.
    frame.items.back().world = glm::scale(glm::translate(glm::mat4(1.0f), {0, -2, 50}), glm::vec3(0.01f));
    Render();
    EXPECT_FALSE(pixelFog(50.0f)) << "scaled down to 2 m it is small enough";
    frame.settings.fog = false;
    // Restores the full-sized ground, so that switched-off fog is the only reason left for the
    // define to be absent.
    frame.items.back().world = big.world;
    Render();
    EXPECT_FALSE(pixelFog(50.0f)) << "no fog, no per-pixel distance";
}

TEST_F(RendererTest, WarmUpCompilesEveryVariantAFewAtATimeSoNoDrawCompiles) {
    std::size_t calls = 0;
    std::size_t left = 0;
    // Starts from the current count, so programs created before the first WarmUp call are not
    // charged to it.
    std::uint64_t compiled = device.counters().programsCreated;
    do {
        left = renderer.WarmUp(3);
        ++calls;
        EXPECT_LE(device.counters().programsCreated - compiled, 3u);
        compiled = device.counters().programsCreated;
    } while (left > 0 && calls < 100);
    EXPECT_EQ(left, 0u);
    EXPECT_GT(calls, 3u) << "spread over several calls";
    EXPECT_EQ(renderer.WarmUp(3), 0u);
    EXPECT_TRUE(renderer.shaderErrors().empty()) << renderer.shaderErrors();

    // Every variant a frame can ask for: textured or not, with and without point
    // lights, fog per vertex and per pixel, the outline, sprites and the overlay.
    addBox(lit, {0, 0, 10});
    addBox(glass, {0, 0, 12});
    auto textured = material(shader_names::kLit);
    // A texture other than the white default is needed here, or the material would use the
    // untextured variant again.
    textured->SetTexture("_MainTex", renderer.defaultTexture(DefaultTexture::SoftDisc));
    addBox(textured, {1, 0, 10});
    DrawItem ground;
    ground.mesh = device.CreateMesh(meshes::box({300, 0.1f, 300}));
    ground.material = lit;
    // The plain box serves as a shell, since this test looks at which programs are needed and not
    // at the shape of the outline.
    ground.outline = box;
    frame.items.push_back(ground);
    frame.settings.fog = true;
    frame.settings.fogEnd = 100.0f;
    frame.cameras[0].imageEffects.push_back(material(shader_names::kOutlineDepth));
    frame.sprites.emplace_back().world = glm::translate(glm::mat4(1.0f), {0, 0, 5});
    frame.overlay.push_back(OverlayQuad::rect({0, 0}, {10, 10}, glm::vec4(1.0f)));
    // Taken after warming up and compared once at the end, so the three frames together may not
    // create a single program. They cover no point light, one point light, and then full-screen
    // outlines with post-processing.
    const std::uint64_t before = device.counters().programsCreated;
    Render();
    Light lamp;
    lamp.type = LightType::Point;
    frame.lights.push_back(lamp);
    Render();
    renderer.SetOutlineQuality(OutlineQuality::FullScreen);
    frame.cameras[0].postProcessing = true;
    frame.settings.postProcess = material(shader_names::kPostProcess);
    Render();
    EXPECT_EQ(device.counters().programsCreated, before);
}

TEST_F(RendererTest, IntermediateTargetsAreReusedAndFreedWhenUnneeded) {
    renderer.SetOutlineQuality(OutlineQuality::FullScreen);
    addBox(lit, {0, 0, 10});
    frame.cameras[0].imageEffects.push_back(material(shader_names::kOutlineDepth));
    Render();
    const std::size_t targets = device.liveRenderTargets();
    Render();
    EXPECT_EQ(device.liveRenderTargets(), targets) << "no new target per frame";
    frame.cameras[0].imageEffects.clear();
    // Without an effect the scene needs no intermediate target, and this one frame must be enough
    // to free those held. Zero can be expected because the test creates no render target itself.
    Render();
    EXPECT_EQ(device.liveRenderTargets(), 0u);
}

TEST_F(RendererTest, SpritesBatchWhileTheyShareATexture) {
    const TextureHandle a = device.CreateTexture(TextureDesc{4, 4});
    const TextureHandle b = device.CreateTexture(TextureDesc{4, 4});
    for (float z : {10.0f, 11.0f, 12.0f, 13.0f}) {
        SpriteQuad s;
        s.world = glm::translate(glm::mat4(1.0f), {0, 0, z});
        // The sprites at 10, 11 and 12 get texture a and the one at 13 gets b. Drawn back to
        // front, b comes first with 2 triangles, then the three with a merge into 6.
        s.texture = z < 12.5f ? a : b;
        frame.sprites.push_back(s);
    }
    // Removes the sky draw, so the two recorded draws are the sprite batches.
    frame.cameras[0].clearFlags = ClearFlags::SolidColor;
    Render();
    const auto& draws = device.recordedDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].triangles, 2u) << "the farthest sprite alone (texture b)";
    EXPECT_EQ(draws[1].triangles, 6u) << "the three nearer sprites in one draw";
}

TEST_F(RendererTest, OverlayBatchesByTextureAndClip) {
    const TextureHandle atlas = device.CreateTexture(TextureDesc{8, 8, TextureFormat::R8});
    // With no cameras left, the overlay must still be drawn, and its batches are the only draws
    // counted.
    frame.cameras.clear();
    frame.overlay.push_back(OverlayQuad::rect({0, 0}, {10, 10}, glm::vec4(1)));
    frame.overlay.push_back(OverlayQuad::rect({10, 0}, {20, 10}, glm::vec4(1)));
    OverlayQuad glyph = OverlayQuad::rect({0, 20}, {8, 28}, glm::vec4(1), atlas);
    glyph.alphaMask = true;
    frame.overlay.push_back(glyph);
    frame.overlay.push_back(glyph);
    // Same texture and mask as the glyphs before it, so the clip rectangle alone forces a new
    // batch.
    OverlayQuad clipped = glyph;
    clipped.clip = TargetRect{0, 0, 5, 5};
    frame.overlay.push_back(clipped);
    const FrameStats stats = Render();
    EXPECT_EQ(stats.drawCalls, 3u);
    const auto& draws = device.recordedDraws();
    EXPECT_EQ(draws[0].triangles, 4u);
    EXPECT_EQ(draws[1].get<int>("u_alphaMask"), 1);
    // The batches share one index buffer range by range: the first holds two quads of 6 indices,
    // so the glyphs start at 12.
    EXPECT_EQ(draws[1].firstIndex, 12u);
    EXPECT_EQ(draws[2].triangles, 2u);
    EXPECT_EQ(draws[2].get<glm::vec2>("u_screenSize"), glm::vec2(540, 960));
}

TEST_F(RendererTest, LightsAndFogReachTheLitShader) {
    addBox(lit, {0, 0, 10});
    frame.settings.fog = true;
    frame.settings.fogColor = {0.5f, 0.6f, 0.7f, 1};
    frame.settings.fogStart = 5;
    frame.settings.fogEnd = 50;
    Light dim;
    dim.intensity = 0.2f;
    Light sun;
    sun.direction = {0, -1, 1};
    sun.color = {1, 0.9f, 0.8f};
    // The weaker light is listed first, so taking the first directional light instead of the
    // strongest would fail the colour check.
    frame.lights = {dim, sun};
    for (int i = 0; i < 6; ++i) {
        Light point;
        point.type = LightType::Point;
        point.position = {0, 0, static_cast<float>(i * 10)};
        frame.lights.push_back(point);
    }
    Render();
    const auto& d = device.recordedDraws().front();
    EXPECT_EQ(d.get<glm::vec4>("u_fogParams"), glm::vec4(5, 50, 1, 0));
    EXPECT_EQ(d.get<glm::vec4>("u_fogColor"), glm::vec4(0.5f, 0.6f, 0.7f, 1));
    EXPECT_EQ(d.get<glm::vec3>("u_lightColor"), glm::vec3(1, 0.9f, 0.8f)) << "the strongest sun wins";
    // Six point lights were added, at z 0 to 50, and the shader receives at most four.
    EXPECT_EQ(d.get<int>("u_lightCount"), 4);
}

// Lit and unlit surfaces leave out the texture fetch when they only have the white
// default, and the light loop when the camera has no local lights.
TEST_F(RendererTest, SurfaceShadersDropWhatADrawDoesNotNeed) {
    struct Case {
        std::string_view shader;
        bool textured;
        bool pointLight;
        std::vector<std::string> defines;
    };
    // Defines are compared in order as well as by name. The unlit rows never expect
    // NO_POINT_LIGHTS, even without a light, because that define belongs to the lit shader's light
    // loop.
    const std::vector<Case> cases = {
        {shader_names::kLit, false, false, {"UNTEXTURED", "NO_POINT_LIGHTS"}},
        {shader_names::kLit, true, false, {"NO_POINT_LIGHTS"}},
        {shader_names::kLit, false, true, {"UNTEXTURED"}},
        {shader_names::kLit, true, true, {}},
        {shader_names::kUnlit, false, false, {"UNTEXTURED"}},
        {shader_names::kUnlit, true, true, {}},
    };
    const TextureHandle checker = device.CreateTexture(Image(2, 2, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + (c.textured ? " textured" : "") + (c.pointLight ? " lit" : ""));
        // Items and lights from the previous case would add draws and change the defines, so both
        // lists are emptied for each case.
        frame.items.clear();
        frame.lights.clear();
        auto m = material(c.shader);
        if (c.textured) {
            m->SetTexture("_MainTex", checker);
        }
        addBox(m, {0, 0, 10});
        if (c.pointLight) {
            Light point;
            point.type = LightType::Point;
            point.position = {0, 0, 8};
            frame.lights.push_back(point);
        }
        Render();
        ASSERT_EQ(device.recordedDraws().size(), 2u);  // the box and the sky
        EXPECT_EQ(device.recordedDraws().front().program, c.shader);
        EXPECT_EQ(device.recordedDraws().front().defines, c.defines);
    }
}

TEST_F(RendererTest, UnusableItemsAreSkippedAndCounted) {
    addBox(lit, {0, 0, 10});
    addBox(nullptr, {0, 0, 10});
    addBox(frame.settings.skybox, {0, 0, 10});  // not a surface shader
    // Creating and then destroying a mesh yields a handle that was once valid, which tests a stale
    // handle and not merely an empty one.
    const MeshHandle gone = device.CreateMesh(meshes::box({1, 1, 1}));
    device.DestroyMesh(gone);
    addBox(lit, {0, 0, 10});
    frame.items.back().mesh = gone;
    const FrameStats stats = Render();
    EXPECT_EQ(stats.invalidItems, 3);
    EXPECT_EQ(drawnDepths("Lit").size(), 1u);
}

// The item and the fixture share one material, so an edit through lit must reach the next frame
// without the item being added again. This guards against uniform values being cached from the
// first frame.
TEST_F(RendererTest, MaterialEditsShowUpInTheNextFrame) {
    addBox(lit, {0, 0, 10});
    Render();
    EXPECT_EQ(device.recordedDraws()[0].get<glm::vec4>("_EmissionColor"), glm::vec4(0.0f));
    lit->SetColor("_EmissionColor", {1, 0, 0, 1});
    Render();
    EXPECT_EQ(device.recordedDraws()[0].get<glm::vec4>("_EmissionColor"), glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine
