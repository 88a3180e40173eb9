// Renders on the offscreen GL context of this machine (Mesa's software renderer) for
// both profiles, and checks coarse statistics of the read-back pixels, never exact ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/platform/window.h"
#include "engine/render/gl_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/outline_shell.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/shader_library.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// A third of the 540×960 window on each side, so the aspect ratio is the same.
constexpr glm::ivec2 kTarget{180, 320};
const glm::vec4 kSkyTop{0.15f, 0.35f, 0.85f, 1.0f};
const glm::vec4 kSkyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
const glm::vec4 kSkyBottom{0.55f, 0.60f, 0.50f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.5f, 0.1f, 1.0f};

// Mean colour over x0..x1 and y0..y1 with the ends excluded, scaled from bytes to 0..1. The area
// must not be empty, as the sum is divided by its pixel count.
glm::vec3 meanColor(const Image& image, int x0, int y0, int x1, int y1) {
    glm::dvec3 sum(0.0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.at(x, y);
            sum += glm::dvec3(p[0], p[1], p[2]);
        }
    }
    return glm::vec3(sum / double((x1 - x0) * (y1 - y0)) / 255.0);
}

// Weighted brightness on the 0..255 scale of the bytes, so the thresholds in the outline tests are
// in byte steps.
float luminance(const std::uint8_t* p) {
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// Standard deviation of the brightness, taken in one pass as the mean of the squares minus the
// square of the mean.
float luminanceSpread(const Image& image) {
    double sum = 0.0;
    double squares = 0.0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const double l = luminance(image.at(x, y));
            sum += l;
            squares += l * l;
        }
    }
    const double n = double(image.width) * image.height;
    // On a flat image rounding can make the difference slightly negative; without the clamp the
    // square root would give NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))));
}

// An orange box pixel, told from the blue-ish sky.
bool isBox(const Image& image, int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    // The margin of 40 keeps out the sky's bottom colour, whose red is also above its blue, but
    // only by about 13 (0.55 against 0.50 of 255).
    return p[0] > p[2] + 40;
}

class GlRender : public ::testing::TestWithParam<GlProfileChoice> {
  protected:
    void SetUp() override {
        WindowConfig config;
        config.headless = true;
        config.profile = GetParam();
        try {
            window = Window::Open(config);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no GL context for this profile here: " << e.what();
        }
        device = std::make_unique<GlDevice>(window->gl().profile());
        renderer = std::make_unique<Renderer>(*device, library);
        boxMesh = device->CreateMesh(meshes::box({1.6f, 1.6f, 1.6f}, kOrange));
        target = device->CreateRenderTarget({kTarget.x, kTarget.y, true});
        sky = std::make_shared<Material>(library.find(shader_names::kSkyboxGradient));
        sky->SetColor("_TopColor", kSkyTop);
        sky->SetColor("_HorizonColor", kSkyHorizon);
        sky->SetColor("_BottomColor", kSkyBottom);
        boxMaterial = std::make_shared<Material>(library.find(shader_names::kLit));

        Camera camera;
        camera.position = {0.0f, 1.2f, -5.0f};
        camera.rotation = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));  // looking slightly down
        camera.target = target;
        frame.cameras.push_back(camera);
        frame.settings.skybox = sky;
        frame.settings.ambientColor = glm::vec3(0.35f);
        Light sun;
        sun.direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
        frame.lights.push_back(sun);
        DrawItem item;
        item.mesh = boxMesh;
        item.material = boxMaterial;
        frame.items.push_back(item);
    }

    void TearDown() override {
        // GL objects go before the context that owns them.
        renderer.reset();
        // The renderer was built on a reference to this device, so it has to be gone by now.
        device.reset();
        window.reset();
    }

    Image renderToImage() {
        renderer->Render(frame, window->drawableSize());
        Image image;
        EXPECT_TRUE(device->ReadPixels(target, {0, 0, kTarget.x, kTarget.y}, image));
        return image;
    }

    // Declared first so that the renderer and the materials built from it are destroyed before it.
    ShaderLibrary library;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<Renderer> renderer;
    MeshHandle boxMesh;
    RenderTargetHandle target;
    std::shared_ptr<Material> sky;
    std::shared_ptr<Material> boxMaterial;
    RenderFrame frame;
};

TEST_P(GlRender, OpensAPortraitContextOfTheRequestedProfileAndCompilesEveryShader) {
    const GlProfile expected = GetParam() == GlProfileChoice::EsOnly ? GlProfile::Es30 : GlProfile::Core33;
    EXPECT_EQ(window->gl().profile(), expected);
    EXPECT_EQ(window->size(), glm::ivec2(540, 960));
    EXPECT_EQ(window->drawableSize(), glm::ivec2(540, 960));
    EXPECT_TRUE(window->headless());
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (env == nullptr || std::string_view(env) == "offscreen") {
        EXPECT_EQ(window->videoDriver(), "offscreen");
    }
    EXPECT_NE(window->id(), 0u);
    EXPECT_TRUE(renderer->WarmUp()) << renderer->shaderErrors();
    EXPECT_EQ(device->counters().failures, 0u);
}

TEST_P(GlRender, BoxUnderAGradientSkyWithFog) {
    const Image clear = renderToImage();
    ASSERT_EQ(clear.width, kTarget.x);
    EXPECT_TRUE(renderer->shaderErrors().empty()) << renderer->shaderErrors();

    // The top rows show the sky's top colour (rows are top first in images).
    const glm::vec3 top = meanColor(clear, 0, 0, kTarget.x, 8);
    EXPECT_LT(glm::distance(top, glm::vec3(kSkyTop)), 0.08f) << top.x << " " << top.y << " " << top.z;
    // The middle is the lit orange box, which is not the sky.
    const glm::vec3 middle = meanColor(clear, 80, 150, 100, 170);
    EXPECT_GT(middle.x, middle.y);
    EXPECT_GT(middle.y, middle.z);
    EXPECT_GT(middle.x, 0.4f);
    EXPECT_GT(luminanceSpread(clear), 15.0f) << "not a flat image";
    // Lower down the sky darkens towards its bottom colour.
    const glm::vec3 low = meanColor(clear, 0, kTarget.y - 8, 20, kTarget.y);
    EXPECT_LT(glm::distance(low, glm::vec3(kSkyBottom)), 0.1f);

    // Fog pulls the box towards the fog colour; the sky is not fogged.
    const glm::vec3 fogColor(0.7f);
    frame.settings.fog = true;
    frame.settings.fogColor = glm::vec4(fogColor, 1.0f);
    // The range of 1 to 8 units puts the box's front, a little over 4 units away, partway into the
    // fog.
    frame.settings.fogStart = 1.0f;
    frame.settings.fogEnd = 8.0f;
    const Image fogged = renderToImage();
    const glm::vec3 foggedMiddle = meanColor(fogged, 80, 150, 100, 170);
    // The fogged box must come at least 0.1 closer to the fog colour; merely changing colour is
    // not enough.
    EXPECT_LT(glm::distance(foggedMiddle, fogColor), glm::distance(middle, fogColor) - 0.1f);
    EXPECT_LT(glm::distance(meanColor(fogged, 0, 0, kTarget.x, 8), top), 0.01f);
}

// Without local lights a lit surface is shaded per vertex (untextured ones fogged there
// too); a point light of no strength keeps the per-pixel path as the reference. Both give
// the same picture, textured or not, with the fog per vertex or per pixel.
TEST_P(GlRender, LightPerVertexMatchesLightPerPixel) {
    boxMaterial->SetColor("_Color", {0.9f, 0.8f, 0.7f, 1.0f});
    boxMaterial->SetColor("_EmissionColor", {0.1f, 0.05f, 0.0f, 1.0f});
    Image whitePixel(1, 1, 4);
    whitePixel.pixels = {255, 255, 255, 255};
    const TextureHandle white = device->CreateTexture(whitePixel);  // not the default: a textured draw
    frame.settings.fog = true;
    frame.settings.fogColor = glm::vec4(0.7f, 0.7f, 0.75f, 1.0f);
    frame.settings.fogStart = 1.0f;
    Light none;
    none.type = LightType::Point;
    none.position = {0.0f, 50.0f, 0.0f};
    none.intensity = 0.0f;
    struct Case {
        bool textured;
        float fogEnd;  // 8 m: the box's faces are long against the fog (per pixel); 40 m: per vertex
    };
    for (const Case c : {Case{false, 8.0f}, Case{false, 40.0f}, Case{true, 8.0f}, Case{true, 40.0f}}) {
        SCOPED_TRACE(std::string(c.textured ? "textured" : "untextured") + ", fog to " +
                     std::to_string(c.fogEnd));
        boxMaterial->SetTexture("_MainTex", c.textured ? white : TextureHandle{});
        frame.settings.fogEnd = c.fogEnd;
        frame.lights.resize(1);
        const Image perVertex = renderToImage();
        frame.lights.push_back(none);
        const Image perPixel = renderToImage();
        ASSERT_TRUE(renderer->shaderErrors().empty()) << renderer->shaderErrors();
        int worst = 0;
        int boxPixels = 0;
        for (int y = 0; y < kTarget.y; ++y) {
            for (int x = 0; x < kTarget.x; ++x) {
                boxPixels += isBox(perPixel, x, y) ? 1 : 0;
                for (int k = 0; k < 3; ++k) {
                    worst = std::max(worst, std::abs(perVertex.at(x, y)[k] - perPixel.at(x, y)[k]));
                }
            }
        }
        EXPECT_GT(boxPixels, 1000);
        EXPECT_LE(worst, 2);
    }
}

TEST_P(GlRender, SkyboxOffsetScrollsTheGradient) {
    const glm::vec3 before = meanColor(renderToImage(), 0, 100, 20, 110);
    // A negative vertical offset moves the horizon up the screen, as when the camera pitches down.
    sky->SetVector("_Offset", {0.0f, -0.3f, 0.0f, 0.0f});
    const glm::vec3 after = meanColor(renderToImage(), 0, 100, 20, 110);
    EXPECT_GT(glm::distance(before, after), 0.05f);
}

TEST_P(GlRender, SkyboxDrawsASunDiscWhereAsked) {
    const Image plain = renderToImage();
    sky->SetColor("_SunColor", {1.0f, 1.0f, 0.2f, 1.0f});
    sky->SetVector("_SunPosSize", {0.2f, 0.9f, 0.06f, 0.05f});
    const Image sun = renderToImage();
    // Rows of images run top first: the disc's centre is 10 % of the height from the top.
    const int cx = kTarget.x / 5;
    const int cy = kTarget.y / 10;
    const glm::vec3 centre = meanColor(sun, cx - 2, cy - 2, cx + 2, cy + 2);
    EXPECT_GT(centre.x, 0.95f);
    EXPECT_LT(centre.z, 0.3f) << "the disc takes the sun's colour";
    // Far from it the sky is untouched.
    EXPECT_EQ(meanColor(sun, kTarget.x - 10, cy, kTarget.x - 2, cy + 4),
              meanColor(plain, kTarget.x - 10, cy, kTarget.x - 2, cy + 4));
}

TEST_P(GlRender, FullScreenOutlineDarkensTheSilhouetteEdgeOnly) {
    renderer->SetOutlineQuality(OutlineQuality::FullScreen);
    const Image plain = renderToImage();
    auto outline = std::make_shared<Material>(library.find(shader_names::kOutlineDepth));
    outline->SetColor("_Color", {0, 0, 0, 1});
    frame.cameras[0].imageEffects.push_back(outline);
    frame.cameras[0].depthTexture = true;
    const Image outlined = renderToImage();
    ASSERT_TRUE(renderer->shaderErrors().empty()) << renderer->shaderErrors();

    double edgeBefore = 0.0;
    double edgeAfter = 0.0;
    int edges = 0;
    double innerBefore = 0.0;
    double innerAfter = 0.0;
    int inner = 0;
    for (int y = 3; y < kTarget.y - 3; ++y) {
        for (int x = 3; x < kTarget.x - 3; ++x) {
            if (!isBox(plain, x, y)) {
                continue;
            }
            int boxNeighbours = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx) {
                    boxNeighbours += isBox(plain, x + dx, y + dy) ? 1 : 0;
                }
            }
            const bool onEdge = !isBox(plain, x + 1, y) || !isBox(plain, x - 1, y) ||
                                !isBox(plain, x, y + 1) || !isBox(plain, x, y - 1);
            if (onEdge) {
                edgeBefore += luminance(plain.at(x, y));
                edgeAfter += luminance(outlined.at(x, y));
                ++edges;
            } else if (boxNeighbours == 49) {
                innerBefore += luminance(plain.at(x, y));
                innerAfter += luminance(outlined.at(x, y));
                ++inner;
            }
        }
    }
    ASSERT_GT(edges, 50);
    ASSERT_GT(inner, 200);
    EXPECT_LT(edgeAfter / edges, edgeBefore / edges - 30.0) << "the silhouette turns dark";
    EXPECT_NEAR(innerAfter / inner, innerBefore / inner, 3.0)
        << "faces inside the silhouette stay as they were";

    // With the fade nearer than the box, its silhouette carries no line at all.
    outline->SetFloat("_FadeStart", 0.1f);
    outline->SetFloat("_FadeEnd", 0.2f);
    const Image faded = renderToImage();
    double edgeFaded = 0.0;
    for (int y = 3; y < kTarget.y - 3; ++y) {
        for (int x = 3; x < kTarget.x - 3; ++x) {
            if (isBox(plain, x, y) && (!isBox(plain, x + 1, y) || !isBox(plain, x - 1, y) ||
                                       !isBox(plain, x, y + 1) || !isBox(plain, x, y - 1))) {
                edgeFaded += luminance(faded.at(x, y));
            }
        }
    }
    EXPECT_NEAR(edgeFaded / edges, edgeBefore / edges, 3.0) << "far edges fade out";
}

// The in-pass outline is the box's shell pushed out past its silhouette: a ring of dark
// pixels just outside the box, the box itself and the sky further out as they were.
TEST_P(GlRender, InPassOutlineRingsTheSilhouetteFromOutside) {
    const Image plain = renderToImage();
    const MeshHandle shell =
        device->CreateMesh(BuildOutlineShell(meshes::box({1.6f, 1.6f, 1.6f}, kOrange)).mesh);
    frame.items[0].outline = shell;
    auto outline = std::make_shared<Material>(library.find(shader_names::kOutlineDepth));
    outline->SetColor("_Color", {0, 0, 0, 1});
    outline->SetFloat("_Width", 48.0f);  // 2 pixels at this height
    frame.cameras[0].imageEffects.push_back(outline);
    const Image outlined = renderToImage();
    ASSERT_TRUE(renderer->shaderErrors().empty()) << renderer->shaderErrors();

    // Sky pixels by their distance to the box: next to it, and well away from it.
    const auto ringMeans = [&](const Image& image) {
        double ring = 0.0, away = 0.0, box = 0.0;
        int rings = 0, aways = 0, boxes = 0;
        for (int y = 6; y < kTarget.y - 6; ++y) {
            for (int x = 6; x < kTarget.x - 6; ++x) {
                if (isBox(plain, x, y)) {
                    box += luminance(image.at(x, y));
                    ++boxes;
                    continue;
                }
                int nearest = 99;
                for (int dy = -5; dy <= 5; ++dy) {
                    for (int dx = -5; dx <= 5; ++dx) {
                        if (isBox(plain, x + dx, y + dy)) {
                            nearest = std::min(nearest, std::max(std::abs(dx), std::abs(dy)));
                        }
                    }
                }
                if (nearest == 1) {
                    ring += luminance(image.at(x, y));
                    ++rings;
                } else if (nearest == 99) {
                    away += luminance(image.at(x, y));
                    ++aways;
                }
            }
        }
        EXPECT_GT(rings, 50);
        return glm::dvec3(ring / rings, away / std::max(aways, 1), box / std::max(boxes, 1));
    };
    const glm::dvec3 before = ringMeans(plain);
    const glm::dvec3 after = ringMeans(outlined);
    EXPECT_LT(after.x, before.x - 60.0) << "the pixels around the silhouette turn dark";
    EXPECT_NEAR(after.y, before.y, 1.0) << "the sky away from the box is untouched";
    EXPECT_NEAR(after.z, before.z, 3.0) << "the box is drawn as it was";

    // With the fade nearer than the box the shell draws nothing.
    outline->SetFloat("_FadeStart", 0.1f);
    outline->SetFloat("_FadeEnd", 0.2f);
    EXPECT_NEAR(ringMeans(renderToImage()).x, before.x, 3.0) << "far silhouettes fade out";
}

TEST_P(GlRender, PostProcessingIsSwitchable) {
    const Image plain = renderToImage();
    // The flag alone must change nothing: until the settings carry a material, the corner has to
    // match exactly.
    frame.cameras[0].postProcessing = true;
    EXPECT_EQ(meanColor(renderToImage(), 0, 0, 20, 20), meanColor(plain, 0, 0, 20, 20))
        << "no post-process material in the settings: nothing changes";
    frame.settings.postProcess = std::make_shared<Material>(library.find(shader_names::kPostProcess));
    const Image graded = renderToImage();
    // The vignette darkens the corners more than the centre.
    const float cornerDrop =
        glm::length(meanColor(plain, 0, 0, 10, 10)) - glm::length(meanColor(graded, 0, 0, 10, 10));
    // The drop is plain minus graded, so a positive value means the corner got darker.
    EXPECT_GT(cornerDrop, 0.03f);
}

TEST_P(GlRender, ScreenshotIsAReadablePng) {
    const Image image = renderToImage();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvan_render_gl_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "shot.png";
    ASSERT_TRUE(CaptureScreenshot(*device, target, kTarget, file));
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, kTarget.x);
    EXPECT_EQ(h, kTarget.y);
    EXPECT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), pixels)) << "lossless";
    stbi_image_free(pixels);
    std::filesystem::remove_all(dir);
}

TEST_P(GlRender, OverlayDrawsOnTheBackBufferWithBottomLeftOriginAndGlyphCoverage) {
    frame.cameras[0].target = {};
    frame.cameras[0].clearFlags = ClearFlags::SolidColor;
    frame.cameras[0].backgroundColor = {0, 0, 0, 1};
    frame.items.clear();
    // A one-channel atlas: its left half is covered after a sub-image update.
    const TextureHandle atlas =
        device->CreateTexture(TextureDesc{4, 4, TextureFormat::R8, TextureFilter::Nearest});
    const std::vector<std::uint8_t> covered(8, 255);
    ASSERT_TRUE(device->UpdateTexture(atlas, {0, 0, 2, 4}, covered));
    OverlayQuad glyph = OverlayQuad::rect({0, 0}, {200, 200}, {1, 0, 0, 1}, atlas);
    glyph.alphaMask = true;
    frame.overlay.push_back(glyph);
    frame.overlay.push_back(OverlayQuad::rect({440, 860}, {540, 960}, {0, 1, 0, 1}));
    const glm::ivec2 size = window->drawableSize();
    renderer->Render(frame, size);
    Image shot;
    ASSERT_TRUE(device->ReadPixels({}, {0, 0, size.x, size.y}, shot));
    // Image rows are top first: the glyph sits at the bottom-left, the green quad top-right.
    const glm::vec3 coveredHalf = meanColor(shot, 10, size.y - 190, 90, size.y - 10);
    const glm::vec3 emptyHalf = meanColor(shot, 110, size.y - 190, 190, size.y - 10);
    const glm::vec3 topRight = meanColor(shot, 450, 10, 530, 90);
    EXPECT_GT(coveredHalf.x, 0.95f);
    EXPECT_LT(emptyHalf.x, 0.05f);
    EXPECT_GT(topRight.y, 0.95f);
    EXPECT_LT(meanColor(shot, 250, 400, 290, 440).x + meanColor(shot, 250, 400, 290, 440).y, 0.05f);
    device->DestroyTexture(atlas);
}

// The device gives up every GL object, as a lost context takes them, and makes them all
// again from what it kept: the same handles then draw the same pictures, into the render
// target (mesh, textured material, programs) and on the back buffer (a glyph atlas written
// by a sub-image update after creation, and never written elsewhere).
TEST_P(GlRender, RebuiltResourcesDrawTheSamePicturesAsBefore) {
    Image checker(2, 2, 4);
    checker.pixels = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    const TextureHandle texture = device->CreateTexture(checker, TextureFilter::Nearest, TextureWrap::Repeat);
    const std::vector<std::uint8_t> red{255, 0, 0, 255};
    ASSERT_TRUE(device->UpdateTexture(texture, {1, 1, 1, 1}, red));
    boxMaterial->SetTexture("_MainTex", texture);
    const TextureHandle atlas =
        device->CreateTexture(TextureDesc{4, 4, TextureFormat::R8, TextureFilter::Nearest});
    ASSERT_TRUE(device->UpdateTexture(atlas, {0, 0, 2, 4}, std::vector<std::uint8_t>(8, 255)));
    OverlayQuad glyph = OverlayQuad::rect({0, 0}, {200, 200}, {1, 0, 0, 1}, atlas);
    glyph.alphaMask = true;
    frame.overlay.push_back(glyph);
    const glm::ivec2 size = window->drawableSize();
    auto draw = [&](Image& scene, Image& screen) {
        renderer->Render(frame, size);
        ASSERT_TRUE(device->ReadPixels(target, {0, 0, kTarget.x, kTarget.y}, scene));
        ASSERT_TRUE(device->ReadPixels({}, {0, 0, size.x, size.y}, screen));
    };
    Image sceneBefore, screenBefore, sceneAfter, screenAfter;
    draw(sceneBefore, screenBefore);
    const std::uint64_t failures = device->counters().failures;
    ASSERT_TRUE(device->RebuildResources(false));
    EXPECT_EQ(device->counters().failures, failures);
    EXPECT_EQ(device->counters().rebuilds, 1u);
    draw(sceneAfter, screenAfter);
    ASSERT_TRUE(renderer->shaderErrors().empty()) << renderer->shaderErrors();
    EXPECT_EQ(device->counters().staleHandles, 0u);

    int boxPixels = 0;
    for (int y = 0; y < kTarget.y; ++y) {
        for (int x = 0; x < kTarget.x; ++x) {
            boxPixels += isBox(sceneBefore, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(boxPixels, 1000);  // the picture compared is not an empty one
    EXPECT_EQ(sceneAfter.pixels, sceneBefore.pixels);
    EXPECT_EQ(screenAfter.pixels, screenBefore.pixels);
    EXPECT_GT(meanColor(screenAfter, 10, size.y - 190, 90, size.y - 10).x, 0.95f);
    EXPECT_LT(meanColor(screenAfter, 110, size.y - 190, 190, size.y - 10).x, 0.05f);
}

TEST_P(GlRender, StaleHandlesAreCaughtByTheGlDeviceToo) {
    const MeshHandle mesh = device->CreateMesh(meshes::box({1, 1, 1}));
    ASSERT_TRUE(device->DestroyMesh(mesh));
    const MeshHandle reused = device->CreateMesh(meshes::box({1, 1, 1}));
    EXPECT_EQ(reused.index, mesh.index);
    DrawCall call;
    call.mesh = mesh;
    EXPECT_FALSE(device->Draw(call));
    EXPECT_FALSE(device->UpdateMesh(mesh, meshes::box({2, 2, 2})));
    EXPECT_EQ(device->counters().staleHandles, 2u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlRender,
                         ::testing::Values(GlProfileChoice::EsOnly, GlProfileChoice::CoreOnly),
                         [](const ::testing::TestParamInfo<GlProfileChoice>& info) {
                             // The returned text becomes part of the test name, so it has to be
                             // unique and free of spaces and punctuation.
                             return info.param == GlProfileChoice::EsOnly ? std::string("Es30")
                                                                          : std::string("Core33");
                         });

}  // namespace
}  // namespace engine
