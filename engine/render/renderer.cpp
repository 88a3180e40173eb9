/*
 * Draws one RenderFrame through a Device. Render takes the cameras in depth order and runs
 * RenderCamera for each, then draws the overlay quads over the result and trims the pool of
 * intermediate targets. A camera picks its effects, begins its pass, fills the shared uniforms,
 * culls and sorts, then draws opaque entries, sky, outlines and transparent entries, with any
 * full-screen passes last. The steps hand results on through a CameraPass and through scratch
 * members of Renderer::State, so they depend on their order and on one camera finishing before the
 * next begins. Programs are compiled on first use or ahead of time by WarmUp, and are kept until
 * the renderer is destroyed.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/render/device.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/shader_library.h"

namespace engine {

namespace {

// Local lights a camera can use at once. SetupLights keeps the nearest ones when there are more,
// and hands over arrays of this full length even when fewer are lit.
constexpr int kMaxLights = 4;

// Parts of a surface shader a draw can do without, and the macros that leave them out.
constexpr unsigned kVariantUntextured = 1;     // every texture is the white default
constexpr unsigned kVariantNoPointLights = 2;  // the camera has no local lights
constexpr unsigned kVariantPixelFog = 4;       // faces too long for fog per vertex
// Each name serves twice: program() writes it as a #define ahead of the source, and variantsOf()
// searches the fragment source for it, so the spelling here must match the shaders exactly.
constexpr std::array<std::pair<unsigned, const char*>, 3> kVariantDefines{
    {{kVariantUntextured, "UNTEXTURED"},
     {kVariantNoPointLights, "NO_POINT_LIGHTS"},
     {kVariantPixelFog, "PIXEL_FOG"}}};

// A face longer than this share of the fog's range is fogged per pixel: across it the
// fog's clamp at either end of the range would not interpolate.
constexpr float kPixelFogEdgeShare = 0.1f;

// The outline's "_Width" is in quarter pixels of a 1920-pixel-tall picture.
float OutlinePixels(float width, int viewportHeight) {
    // With a width of 8, a view 1920 pixels tall gives 8 * 1920 / 7680 = 2 pixels and one 960 tall
    // gives 1. Anything thinner is raised to one whole pixel.
    return std::max(width * static_cast<float>(viewportHeight) / (4.0f * 1920.0f), 1.0f);
}

Image solidImage(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image image(1, 1, 4);
    image.pixels = {r, g, b, a};
    return image;
}

// White with a soft round falloff in alpha: the default particle sprite.
Image softDiscImage() {
    constexpr int kSize = 32;
    Image image(kSize, kSize, 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel centres map to -1..1: column 0 gives -0.96875 and column 31 gives 0.96875, so
            // the disc is centred and symmetric.
            const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Falls from 1 at the centre to 0 on the unit circle. Texels in the corners have r
            // above 1 and are clamped to fully transparent.
            const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            std::uint8_t* p = image.at(x, y);
            p[0] = p[1] = p[2] = 255;
            // A smoothstep curve, flat at both ends, so neither the centre nor the rim shows a
            // crease. Halfway out, t = 0.5 gives 255 * 0.25 * 2 = 127.5, rounded to 128.
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * t * t * (3.0f - 2.0f * t)));
        }
    }
    return image;
}

// One oversized triangle covers the whole -1..1 square without a diagonal seam. The right edge, x
// = 1, lies halfway between the corners at -1 and 3, so u is halfway from 0 to 2 there: the
// visible part spans exactly 0..1.
MeshData fullScreenTriangle() {
    MeshData mesh;
    const glm::vec3 n(0, 0, -1);
    const glm::vec4 white(1.0f);
    mesh.AddVertex({-1, -1, 0}, n, white, {0, 0});
    mesh.AddVertex({3, -1, 0}, n, white, {2, 0});
    mesh.AddVertex({-1, 3, 0}, n, white, {0, 2});
    mesh.AddTriangle(0, 1, 2);
    return mesh;
}

// One entry of a camera's sorted draw list: a draw item or a sprite.
struct Entry {
    // `index` points into the frame's sprites when `sprite` is set and into its items otherwise.
    // `distance` is the view-space z of the centre, not the straight-line distance. `pixelFog` and
    // `radius` are filled in for items and keep their defaults for sprites.
    int queue = 0;
    int sortOrder = 0;
    float distance = 0.0f;
    std::uint32_t index = 0;
    bool sprite = false;
    bool pixelFog = false;
    float radius = 0.0f;  // of the bounding sphere, metres
};

// Where a sprite's quad lies in the frame's sprite vertex buffer.
struct SpriteRun {
    // Entries that are not sprites keep a run of zero indices, so runs can be indexed by the
    // entry's own position in the list.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// What one camera's steps work out and hand on to the next.
struct CameraPass {
    TargetRect rect;                       // the camera's rectangle in its target
    std::vector<const Material*> effects;  // full-screen passes, in order
    const Material* outline = nullptr;     // drawn as shells within the scene pass
    bool offscreen = false;                // the scene goes to an intermediate target first
    glm::ivec2 sceneSize{0};               // of the scene as drawn (smaller when scaled)
    RenderTargetHandle sceneTarget;
    TargetRect sceneRect;  // where the scene is drawn in `sceneTarget`
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Frustum frustum;
};

// An intermediate target kept from frame to frame. `inUse` lasts for one camera and is cleared by
// ReleaseTargets; `usedThisFrame` lasts for the whole frame and is cleared by TrimPool, which
// frees the targets that lack it.
struct PooledTarget {
    RenderTargetHandle handle;
    glm::ivec2 size{0};
    bool depth = false;
    bool inUse = false;
    bool usedThisFrame = false;
};

}  // namespace

// Holds the device and the shader library by reference, so both must outlive the renderer. The
// rest is either device resources it owns or scratch that one step fills for the next.
struct Renderer::State {
    Device& device;
    const ShaderLibrary& library;
    FrameStats stats;
    // Grows for the renderer's whole life: nothing clears it, so one failed program keeps WarmUp()
    // returning false.
    std::string errors;
    // Keyed by shader name, with '#' and the variant number added for variants other than 0. An
    // empty handle records a compile that failed.
    std::map<std::string, ProgramHandle, std::less<>> programs;
    std::map<std::string, unsigned, std::less<>> shaderVariants;
    int pointLightCount = 0;          // local lights of the camera being drawn
    bool preparedUntextured = false;  // the prepared material samples only white textures
    std::array<TextureHandle, 4> defaults{};
    MeshHandle fullScreen;
    MeshHandle spriteMesh;
    MeshHandle overlayMesh;
    // Shared by UploadSprites and DrawOverlay. Each clears it first and passes it to the device
    // before returning, so nothing in it survives between them.
    MeshData scratch;
    std::vector<PooledTarget> pool;
    // Accompanies `cameraUniforms` in draw calls and changes whenever they are rebuilt. It is
    // incremented before use, so cameras get 1 and up while the overlay's block uses 0.
    std::uint64_t blockKey = 0;
    // Materials for the renderer's own draws, made in the constructor: the plain copy, sprites
    // without a material, overlay quads and outline shells.
    std::unique_ptr<Material> blit;
    std::unique_ptr<Material> sprite;
    std::unique_ptr<Material> overlay;
    std::unique_ptr<Material> shell;
    OutlineQuality outlineQuality = OutlineQuality::InPass;
    float renderScale = 1.0f;

    // Each item's normal matrix, worked out once a frame however many cameras and
    // passes (surface, outline shell) draw it: `normalFrame[i]` says for which frame.
    std::vector<glm::mat3> normalMatrices;
    std::vector<std::uint64_t> normalFrame;
    std::uint64_t frameNumber = 0;

    // `index` must be a valid index into `frame.items`. The returned reference holds until a frame
    // with more items makes the vectors grow.
    const glm::mat3& normalMatrix(const RenderFrame& frame, std::uint32_t index) {
        if (normalFrame.size() < frame.items.size()) {
            // New slots are marked with frame 0. Render increments `frameNumber` before it draws,
            // so a real frame is never 0 and a new slot is computed on first use.
            normalFrame.resize(frame.items.size(), 0);
            normalMatrices.resize(frame.items.size());
        }
        if (normalFrame[index] != frameNumber) {
            normalFrame[index] = frameNumber;
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scale: an item stretched by 2 along x has its normals' x multiplied by 0.5, where
            // the plain matrix would tilt them the wrong way.
            normalMatrices[index] = glm::transpose(glm::inverse(glm::mat3(frame.items[index].world)));
        }
        return normalMatrices[index];
    }

    // Per-camera scratch, kept to reuse storage.
    std::vector<Uniform> cameraUniforms;
    // SetupLights refills these for each camera and puts spans over them into `cameraUniforms`, so
    // they have to stay in place and unchanged until that camera's last draw.
    std::array<glm::vec4, kMaxLights> lightPosRange{};
    std::array<glm::vec4, kMaxLights> lightColors{};
    std::array<glm::vec4, kMaxLights> spotDirCos{};
    // Both lists are refilled by CollectVisible for each camera. An item goes to one or the other
    // by its render queue; sprites go to `transparent` whatever their queue.
    std::vector<Entry> opaque;
    std::vector<Entry> transparent;
    std::vector<SpriteRun> spriteRuns;
    std::vector<Uniform> materialUniforms;
    std::vector<TextureBinding> textures;
    // Revision of the material that `materialUniforms`, `textures` and `preparedUntextured` now
    // describe. Render sets it to 0 to force a rebuild.
    std::uint64_t preparedRevision = 0;

    State(Device& d, const ShaderLibrary& l) : device(d), library(l) {}

    // The complete program with no part left out. Full-screen passes, outlines and the overlay
    // draw with it, and CollectVisible uses it to test whether an item's shader compiles at all.
    ProgramHandle program(const Shader& shader) { return program(shader, 0); }

    // A shader compiled with some of its optional parts left out (`variant` is a set of
    // kVariant bits; those the source does not test for are ignored). Each variant is a
    // program of its own, under the shader's name, compiled on first use.
    ProgramHandle program(const Shader& shader, unsigned variant) {
        // Dropping bits the shader never tests for keeps identical programs from being compiled
        // twice. A shader that mentions only PIXEL_FOG, asked for variant 5, gets 5 & 4 = 4 and
        // the key ending in "#4".
        variant &= variantsOf(shader);
        std::string key = shader.name;
        if (variant != 0) {
            key += '#' + std::to_string(variant);
        }
        if (const auto it = programs.find(key); it != programs.end()) {
            return it->second;
        }
        std::string defines;
        for (const auto& [bit, name] : kVariantDefines) {
            if ((variant & bit) != 0) {
                defines += std::string("#define ") + name + "\n";
            }
        }
        std::string error;
        // Both stages get the same defines ahead of their source, so they agree on which parts,
        // and which values passed between them, are left out.
        const ProgramHandle handle = device.CreateProgram(shader.name, defines + shader.vertexSource,
                                                          defines + shader.fragmentSource, &error);
        if (!handle) {
            errors += error + "\n";
        }
        // Stored even when the compile failed. Later requests then return the empty handle at
        // once, instead of compiling and reporting the same error on every draw.
        programs.emplace(std::move(key), handle);
        return handle;
    }

    // True once a compile was attempted, whether or not it worked. The key must be built as in
    // program(); `variant` is not masked here, so pass only bits that variantsOf() returned for
    // the shader.
    bool compiled(const Shader& shader, unsigned variant) const {
        std::string key = shader.name;
        if (variant != 0) {
            key += '#' + std::to_string(variant);
        }
        return programs.contains(key);
    }

    // The variant bits a shader's fragment source tests for.
    unsigned variantsOf(const Shader& shader) {
        auto it = shaderVariants.find(shader.name);
        if (it == shaderVariants.end()) {
            unsigned bits = 0;
            for (const auto& [bit, name] : kVariantDefines) {
                // A plain text search, so a mention in a shader comment counts too. Only the
                // fragment source is searched: a macro that appears in the vertex source alone is
                // never switched on.
                if (shader.fragmentSource.find(name) != std::string::npos) {
                    bits |= bit;
                }
            }
            it = shaderVariants.emplace(shader.name, bits).first;
        }
        return it->second;
    }

    TextureHandle defaultFor(DefaultTexture which) const { return defaults[static_cast<std::size_t>(which)]; }

    // Fills materialUniforms and textures from a material, unless it is the one prepared last.
    void PrepareMaterial(const Material& material) {
        // Consecutive draws with one material skip the rebuild. This works only while nobody else
        // changes `materialUniforms` or `textures`, which is why callers with extra textures
        // append to a copy.
        if (preparedRevision == material.revision()) {
            return;
        }
        preparedRevision = material.revision();
        materialUniforms.clear();
        textures.clear();
        // Starts out true, so a material with no texture properties at all counts as untextured.
        // One texture of its own, or one default other than white, makes it false for good.
        preparedUntextured = true;
        for (const MaterialProperty& p : material.properties()) {
            switch (p.type) {
                case PropertyType::Float:
                    materialUniforms.push_back({p.name, p.value.x});
                    break;
                case PropertyType::Vector:
                case PropertyType::Color:
                    materialUniforms.push_back({p.name, p.value});
                    break;
                case PropertyType::Texture: {
                    TextureHandle texture = p.texture;
                    // An unset texture takes the default its shader declares for that property, or
                    // white when the shader declares no such property.
                    if (!texture) {
                        const ShaderProperty* declared = material.shader().FindProperty(p.name);
                        const DefaultTexture fallback = declared ? declared->texture : DefaultTexture::White;
                        texture = defaultFor(fallback);
                        preparedUntextured = preparedUntextured && fallback == DefaultTexture::White;
                    } else {
                        preparedUntextured = false;
                    }
                    textures.push_back({p.name, texture});
                    break;
                }
            }
        }
    }

    // Lends a target of exactly this size and depth setting until ReleaseTargets, creating one if
    // none is free. When the device refuses, the handle is empty and is pooled like any other, so
    // callers must test what they get.
    RenderTargetHandle acquire(glm::ivec2 size, bool depth) {
        for (PooledTarget& t : pool) {
            if (!t.inUse && t.size == size && t.depth == depth) {
                t.inUse = t.usedThisFrame = true;
                return t.handle;
            }
        }
        PooledTarget& t = pool.emplace_back();
        t.handle = device.CreateRenderTarget({size.x, size.y, depth, TextureFilter::Linear});
        t.size = size;
        t.depth = depth;
        t.inUse = t.usedThisFrame = true;
        return t.handle;
    }

    // Runs after each camera, so the next can borrow the same targets: two cameras of equal size
    // with one effect each need one set between them, not two.
    void ReleaseTargets() {
        for (PooledTarget& t : pool) {
            t.inUse = false;
        }
    }

    // Frees intermediate targets that no camera needed this frame (a resize, effects off).
    void TrimPool() {
        // Runs once all cameras are drawn; any earlier and a target that a later camera needs
        // would be freed. Targets are destroyed before their entries are erased, because the entry
        // holds the only handle.
        for (const PooledTarget& t : pool) {
            if (!t.usedThisFrame && t.handle) {
                device.DestroyRenderTarget(t.handle);
            }
        }
        std::erase_if(pool, [](const PooledTarget& t) { return !t.usedThisFrame; });
        for (PooledTarget& t : pool) {
            t.usedThisFrame = false;
        }
    }

    // Appends to `cameraUniforms`, so the list must already be cleared for this camera. The
    // strongest directional light becomes the sun and other directional lights are ignored; point
    // and spot lights share the local slots.
    void SetupLights(const RenderFrame& frame, const Camera& camera) {
        const Light* sun = nullptr;
        // Below any strength a light with non-negative values can have, so even a directional
        // light of strength 0 is chosen over none. On a tie the first in the frame stays, since
        // the comparison is strict.
        float sunStrength = -1.0f;
        std::vector<const Light*> local;
        for (const Light& light : frame.lights) {
            if (light.type == LightType::Directional) {
                // Intensity times the brightest channel: intensity 2 with colour (0.5, 0.2, 0.1)
                // counts as 1.0.
                const float strength =
                    light.intensity * std::max({light.color.x, light.color.y, light.color.z});
                if (strength > sunStrength) {
                    sun = &light;
                    sunStrength = strength;
                }
            } else {
                local.push_back(&light);
            }
        }
        // Ranks lights by the distance from the camera to their position, without regard to range
        // or brightness. With no more lights than slots the sort is skipped and they keep the
        // frame's order.
        if (local.size() > static_cast<std::size_t>(kMaxLights)) {
            std::partial_sort(local.begin(), local.begin() + kMaxLights, local.end(),
                              [&](const Light* a, const Light* b) {
                                  return glm::distance(a->position, camera.position) <
                                         glm::distance(b->position, camera.position);
                              });
            local.resize(kMaxLights);
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxLights); ++i) {
            if (i < local.size()) {
                const Light& l = *local[i];
                lightPosRange[i] = glm::vec4(l.position, std::max(l.range, 1e-3f));
                lightColors[i] = glm::vec4(l.color * l.intensity, 1.0f);
                // Cosine of half the cone's full angle: 60 degrees gives cos 30 = 0.866. The clamp
                // keeps the half angle between 0.5 and 89.5 degrees, so the cosine stays positive.
                const float cosHalf = std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f));
                // For lights without a cone, w is -2: it lies below every cosine, so no direction
                // can fall outside it.
                spotDirCos[i] = l.type == LightType::Spot ? glm::vec4(glm::normalize(l.direction), cosHalf)
                                                          : glm::vec4(0.0f, 0.0f, 0.0f, -2.0f);
            } else {
                // Unused slots are overwritten with black lights, so nothing is left over from the
                // camera drawn before.
                lightPosRange[i] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
                lightColors[i] = glm::vec4(0.0f);
                spotDirCos[i] = glm::vec4(0.0f, 0.0f, 0.0f, -2.0f);
            }
        }
        // Without a sun, a ready-made unit vector is sent with a black colour, so no zero-length
        // vector is ever normalized.
        const glm::vec3 sunDir = sun ? glm::normalize(sun->direction) : glm::vec3(0.0f, -1.0f, 0.0f);
        const glm::vec3 sunColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
        const RenderSettings& s = frame.settings;
        cameraUniforms.push_back({"u_ambient", s.ambientColor});
        cameraUniforms.push_back({"u_lightDir", sunDir});
        cameraUniforms.push_back({"u_lightColor", sunColor});
        // Counts spot lights as well as point lights. DrawEntries reads it to choose the program
        // variant without local lights when it is 0.
        pointLightCount = static_cast<int>(local.size());
        cameraUniforms.push_back({"u_lightCount", pointLightCount});
        cameraUniforms.push_back({"u_lightPosRange", std::span<const glm::vec4>(lightPosRange)});
        cameraUniforms.push_back({"u_lightColors", std::span<const glm::vec4>(lightColors)});
        cameraUniforms.push_back({"u_spotDirCos", std::span<const glm::vec4>(spotDirCos)});
    }

    // Draws into the pass the caller has already begun. A program that failed to compile makes
    // this a no-op, leaving the target as BeginPass left it.
    void DrawFullScreen(const Material& material, std::span<const Uniform> object,
                        std::span<const TextureBinding> extraTextures) {
        const ProgramHandle handle = program(material.shader());
        if (!handle) {
            return;
        }
        PrepareMaterial(material);
        // A copy, because `textures` stays cached for the prepared material: extra bindings added
        // there would turn up in the next draw that reuses it.
        std::vector<TextureBinding> bindings = textures;
        bindings.insert(bindings.end(), extraTextures.begin(), extraTextures.end());
        DrawCall call;
        call.program = handle;
        call.mesh = fullScreen;
        call.state = material.shader().state;
        call.material = {materialUniforms, material.revision()};
        call.object = object;
        call.textures = bindings;
        device.Draw(call);
    }

    // One camera's picture, in the steps below.
    void RenderCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 backBuffer);
    // The size of the camera's target; nothing when the target is stale.
    std::optional<glm::ivec2> cameraTargetSize(const Camera& camera, glm::ivec2 backBuffer);
    // The full-screen passes the camera runs, and the outline it draws within the scene.
    void ChooseEffects(const RenderFrame& frame, const Camera& camera, CameraPass& pass) const;
    // Picks the scene's target (the camera's own, or an intermediate one) and clears it.
    void BeginScenePass(const Camera& camera, CameraPass& pass);
    // The view, projection and frustum, and the uniforms every draw of the camera shares.
    void SetupCameraUniforms(const RenderFrame& frame, const Camera& camera, CameraPass& pass);
    // Fills `opaque` and `transparent` with what passes the camera's layers and frustum.
    void CollectVisible(const RenderFrame& frame, const Camera& camera, const CameraPass& pass);
    void SortEntries();
    void DrawSkybox(const RenderFrame& frame, const Camera& camera, const CameraPass& pass);
    void RunEffects(const Camera& camera, CameraPass& pass);
    void DrawOutlines(const RenderFrame& frame, const Camera& camera, const Frustum& frustum,
                      float viewHeight, const Material& outline, const std::vector<Entry>& entries);
    void UploadSprites(const RenderFrame& frame, const Camera& camera, const std::vector<Entry>& entries,
                       std::vector<SpriteRun>& runs);
    void DrawEntries(const RenderFrame& frame, const Camera& camera, const std::vector<Entry>& entries);
    void DrawOverlay(const std::vector<OverlayQuad>& quads, glm::ivec2 backBuffer);
};

// A stale target or an empty rectangle ends the camera before it is counted in `stats.cameras`.
// After that the steps run in a fixed order, each reading what earlier ones left in `pass` and the
// scratch lists.
void Renderer::State::RenderCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 backBuffer) {
    std::optional<glm::ivec2> targetSize = cameraTargetSize(camera, backBuffer);
    if (!targetSize) {
        return;
    }
    CameraPass pass;
    pass.rect = cameraPixelRect(camera, *targetSize);
    // The rectangle's height is also a divisor in the aspect ratio later on, so zero must not get
    // past here.
    if (pass.rect.width <= 0 || pass.rect.height <= 0) {
        return;
    }
    ++stats.cameras;

    ChooseEffects(frame, camera, pass);
    BeginScenePass(camera, pass);
    SetupCameraUniforms(frame, camera, pass);
    CollectVisible(frame, camera, pass);
    SortEntries();

    // Opaque entries go first so that their depth is in place for what follows; transparent ones
    // come last because they blend with the colours already drawn.
    DrawEntries(frame, camera, opaque);
    DrawSkybox(frame, camera, pass);
    // Over the sky too, so the lines blend with whatever is behind a silhouette.
    if (pass.outline != nullptr) {
        DrawOutlines(frame, camera, pass.frustum, static_cast<float>(pass.sceneRect.height), *pass.outline,
                     opaque);
    }
    DrawEntries(frame, camera, transparent);

    // Without an intermediate target the scene was drawn straight into the camera's own target,
    // and the picture is already complete.
    if (pass.offscreen) {
        RunEffects(camera, pass);
    }
    ReleaseTargets();
}

std::optional<glm::ivec2> Renderer::State::cameraTargetSize(const Camera& camera, glm::ivec2 backBuffer) {
    if (!camera.target) {
        return backBuffer;
    }
    const std::optional<RenderTargetInfo> info = device.renderTargetInfo(camera.target);
    if (!info) {
        PassDesc stale;
        stale.target = camera.target;
        device.BeginPass(stale);  // counted as stale by the device
        return std::nullopt;
    }
    return glm::ivec2(info->desc.width, info->desc.height);
}

// Keeps the order of the camera's effects and puts the scene-wide post-processing after them.
// Empty entries and materials whose shader is not an image effect are passed over.
void Renderer::State::ChooseEffects(const RenderFrame& frame, const Camera& camera, CameraPass& pass) const {
    for (const auto& effect : camera.imageEffects) {
        if (!effect || effect->shader().usage != ShaderUsage::ImageEffect) {
            continue;
        }
        // At FullScreen quality an outline runs as an ordinary pass below. At InPass the first one
        // is drawn as shells within the scene and further ones are dropped; at any other setting
        // outlines are dropped altogether.
        if (effect->shader().inPassOutline && outlineQuality != OutlineQuality::FullScreen) {
            if (outlineQuality == OutlineQuality::InPass && pass.outline == nullptr) {
                pass.outline = effect.get();
            }
            continue;
        }
        pass.effects.push_back(effect.get());
    }
    if (camera.postProcessing && frame.settings.postProcess &&
        frame.settings.postProcess->shader().usage == ShaderUsage::ImageEffect) {
        pass.effects.push_back(frame.settings.postProcess.get());
    }
}

void Renderer::State::BeginScenePass(const Camera& camera, CameraPass& pass) {
    const TargetRect& rect = pass.rect;
    // A scaled screen camera draws its scene small and has it stretched over its rectangle
    // by the last full-screen pass (a plain copy when it has no effects).
    const bool scaled = !camera.target && renderScale < 1.0f;
    // A 540x960 rectangle at scale 0.5 is drawn at 270x480. The lower limit of one pixel keeps a
    // very thin rectangle from rounding to nothing.
    pass.sceneSize = scaled
                         ? glm::max(glm::ivec2(glm::round(glm::vec2(rect.width, rect.height) * renderScale)),
                                    glm::ivec2(1))
                         : glm::ivec2(rect.width, rect.height);
    // Only a full-screen pass reads the depth texture: without one the scene goes
    // straight to the camera's target, whatever its depth-texture flag asks.
    pass.offscreen = !pass.effects.empty() || scaled;
    // The scene needs a depth buffer, so a pooled target is asked for with one; the steps between
    // effects ask without.
    pass.sceneTarget = pass.offscreen ? acquire(pass.sceneSize, true) : camera.target;
    if (pass.offscreen && !pass.sceneTarget) {
        // No intermediate target (the device refused it): draw directly, without effects.
        pass.offscreen = false;
        pass.sceneTarget = camera.target;
        pass.effects.clear();
    }
    // A pooled target is just the size of the scene, so drawing starts at its corner. Drawn
    // directly, the scene keeps the camera's offset, which leaves the rest of a shared target
    // alone.
    pass.sceneRect = pass.offscreen ? TargetRect{0, 0, pass.sceneSize.x, pass.sceneSize.y} : rect;

    PassDesc desc;
    desc.target = pass.sceneTarget;
    desc.viewport = pass.sceneRect;
    desc.color = camera.backgroundColor;
    // Skybox clears the colour too: when the settings have no usable sky material, DrawSkybox
    // draws nothing and the background colour is what shows.
    switch (camera.clearFlags) {
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            desc.clearColor = desc.clearDepth = true;
            break;
        case ClearFlags::DepthOnly:
            desc.clearDepth = true;
            break;
        case ClearFlags::Nothing:
            break;
    }
    // A pooled target may still hold another camera's picture, so its colour is cleared whatever
    // the flags say, to transparent black.
    if (pass.offscreen && !desc.clearColor) {
        desc.clearColor = true;
        desc.color = glm::vec4(0.0f);
    }
    device.BeginPass(desc);
}

void Renderer::State::SetupCameraUniforms(const RenderFrame& frame, const Camera& camera, CameraPass& pass) {
    // Taken from the full rectangle rather than the scaled scene, whose rounding would distort the
    // picture slightly: 541x960 at scale 0.25 becomes 135x240, a ratio of 0.5625 instead of
    // 0.5635.
    const float aspect = static_cast<float>(pass.rect.width) / static_cast<float>(pass.rect.height);
    pass.view = viewMatrix(camera);
    pass.projection = clipFromView(camera, aspect);
    const glm::mat4 viewProj = pass.projection * pass.view;
    pass.frustum = Frustum::FromClip(viewProj);
    const RenderSettings& settings = frame.settings;

    cameraUniforms.clear();
    cameraUniforms.push_back({"u_viewProj", viewProj});
    cameraUniforms.push_back({"u_cameraPos", camera.position});
    cameraUniforms.push_back({"u_time", frame.time});
    cameraUniforms.push_back({"u_fogColor", settings.fogColor});
    cameraUniforms.push_back(
        {"u_fogParams", glm::vec4(settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f, 0.0f)});
    // Sent only to cameras with an in-pass outline. The width is worked out from the scene's drawn
    // height, so a scene at half scale gets a line half as many pixels wide, which stretching
    // brings back to size, apart from the one-pixel minimum.
    if (pass.outline != nullptr) {
        const TargetRect& scene = pass.sceneRect;
        cameraUniforms.push_back(
            {"u_outline", glm::vec4(scene.width, scene.height,
                                    OutlinePixels(pass.outline->GetFloat("_Width"), scene.height), 0.0f)});
    }
    SetupLights(frame, camera);
    // Bumped once the list is complete, so that a key stands for one finished set of camera
    // uniforms.
    ++blockKey;
}

void Renderer::State::CollectVisible(const RenderFrame& frame, const Camera& camera, const CameraPass& pass) {
    const RenderSettings& settings = frame.settings;
    // Fog from 20 to 120 gives 0.1 * 100 = 10, so items with a face edge longer than 10 get fog
    // per pixel. The minimum range keeps the threshold positive when start and end coincide or are
    // swapped.
    const float pixelFogEdge = kPixelFogEdgeShare * std::max(settings.fogEnd - settings.fogStart, 1e-3f);
    opaque.clear();
    transparent.clear();
    for (std::uint32_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        // Masking with 31 keeps the shift within the 32-bit mask, where a larger shift would be
        // undefined; layer 33 is treated as layer 1.
        if ((camera.cullingMask & (1u << (item.layer & 31u))) == 0) {
            continue;
        }
        const std::optional<MeshInfo> info = device.meshInfo(item.mesh);
        // The program test compiles the shader's complete version when it is first met. An item
        // whose shader fails there is counted as invalid once per camera that tests it, and is
        // never drawn.
        if (!info || !item.material || item.material->shader().usage != ShaderUsage::Surface ||
            !program(item.material->shader())) {
            ++stats.invalidItems;
            continue;
        }
        // Culling uses a sphere around the mesh's bounds. Scaling its radius by the largest axis
        // overestimates an unevenly scaled item, so it may be kept needlessly but is not cut off
        // too soon.
        const glm::vec3 center = glm::vec3(item.world * glm::vec4(info->bounds.center(), 1.0f));
        const float scale = MaxAxisScale(item.world);
        const float radius = glm::length(info->bounds.extents()) * scale;
        if (!pass.frustum.SphereVisible(center, radius)) {
            ++stats.culledItems;
            continue;
        }
        ++stats.visibleItems;
        const int queue = item.material->renderQueue();
        // Depth along the view direction, growing away from the camera; both sorts and the outline
        // fade rely on that sign.
        const float distance = (pass.view * glm::vec4(center, 1.0f)).z;
        // The longest edge is scaled to world size before it is compared with the fog threshold. A
        // queue equal to kTransparentStart still counts as opaque, since the test below it is
        // strict.
        Entry entry{queue, item.sortOrder, distance,
                    i,     false,          settings.fog && info->longestEdge * scale > pixelFogEdge,
                    radius};
        (queue > render_queue::kTransparentStart ? transparent : opaque).push_back(entry);
    }
    for (std::uint32_t i = 0; i < frame.sprites.size(); ++i) {
        const SpriteQuad& s = frame.sprites[i];
        if ((camera.cullingMask & (1u << (s.layer & 31u))) == 0) {
            continue;
        }
        const glm::vec3 center(s.world[3]);
        // The full diagonal rather than half of it, because the centre is the pivot, which may sit
        // on a corner: a 3x4 sprite gets radius 5. Billboards leave out the world scale, as
        // UploadSprites does when it builds their corners.
        const float radius = glm::length(s.size) * (s.billboard ? 1.0f : MaxAxisScale(s.world));
        if (!pass.frustum.SphereVisible(center, radius)) {
            ++stats.culledItems;
            continue;
        }
        ++stats.visibleItems;
        const int queue = s.material ? s.material->renderQueue() : render_queue::kTransparent;
        // Sprites without a material take the standard transparent queue. The program is not
        // tested here as it is for items; DrawEntries skips a sprite whose program is missing.
        transparent.push_back({queue, s.sortOrder, (pass.view * glm::vec4(center, 1.0f)).z, i, true});
    }
}

// Opaque entries front to back, transparent ones back to front (sprites after items at
// the same distance); queue and sort order come first, the index settles ties.
void Renderer::State::SortEntries() {
    // Nearest first, so the depth test can reject hidden pixels before they are shaded. Ending on
    // the index makes the order total: std::sort is not stable, and equal entries could otherwise
    // swap places.
    std::sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.sortOrder != b.sortOrder) {
            return a.sortOrder < b.sortOrder;
        }
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        return a.index < b.index;
    });
    std::sort(transparent.begin(), transparent.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) {
            return a.queue < b.queue;
        }
        if (a.sortOrder != b.sortOrder) {
            return a.sortOrder < b.sortOrder;
        }
        if (a.distance != b.distance) {
            return a.distance > b.distance;
        }
        // Reached only when everything before ties. If exactly one is a sprite, `b.sprite` is true
        // when `a` is the item, which puts the item first. This must come before the index test,
        // since the two kinds index different arrays.
        if (a.sprite != b.sprite) {
            return b.sprite;
        }
        return a.index < b.index;
    });
}

void Renderer::State::DrawSkybox(const RenderFrame& frame, const Camera& camera, const CameraPass& pass) {
    const RenderSettings& settings = frame.settings;
    if (camera.clearFlags != ClearFlags::Skybox || !settings.skybox ||
        settings.skybox->shader().usage != ShaderUsage::Skybox) {
        return;
    }
    // The rectangle as drawn, offset included, so that the sky can turn a pixel position into a
    // place within this camera's view even at a reduced scale.
    const TargetRect& scene = pass.sceneRect;
    const std::array<Uniform, 1> object{
        Uniform{"u_viewport", glm::vec4(scene.x, scene.y, scene.width, scene.height)}};
    DrawFullScreen(*settings.skybox, object, {});
}

// The full-screen passes in order, each reading the one before; the last writes into the
// camera's own target and rectangle (a plain copy when the scene was only drawn small).
void Renderer::State::RunEffects(const Camera& camera, CameraPass& pass) {
    const std::optional<RenderTargetInfo> scene = device.renderTargetInfo(pass.sceneTarget);
    if (!scene) {
        return;
    }
    // Only a scaled scene gets here with no effects. The copy then does the stretching onto the
    // camera's rectangle.
    if (pass.effects.empty()) {
        pass.effects.push_back(blit.get());
    }
    const glm::ivec2 size = pass.sceneSize;
    const glm::mat4 clipToView = glm::inverse(pass.projection);
    // These describe the texture being read, not the one being written. For a 270x480 scene the
    // texel size stays 1/270 by 1/480 even in the last pass, which may write a larger rectangle.
    const std::array<Uniform, 3> object{Uniform{"_ScreenRes", glm::vec4(size.x, size.y, 0.0f, 0.0f)},
                                        Uniform{"_ClipToView", clipToView},
                                        Uniform{"u_texelSize", glm::vec2(1.0f / size.x, 1.0f / size.y)}};
    RenderTargetHandle source = pass.sceneTarget;
    TextureHandle sourceColor = scene->color;
    // With three effects the path is scene, first target, second target, camera target.
    // Intermediate targets are not given back between passes, because each is still read by the
    // next pass after it was written.
    for (std::size_t i = 0; i < pass.effects.size(); ++i) {
        const bool last = i + 1 == pass.effects.size();
        RenderTargetHandle destination = last ? camera.target : acquire(size, false);
        // An empty handle is a failure only for an intermediate step; for the last pass it means
        // the back buffer. When a step is skipped, `sourceColor` is unchanged and the next effect
        // reads the same picture.
        if (!last && !destination) {
            continue;  // no room for this intermediate step: skip the effect
        }
        PassDesc effectPass;
        effectPass.target = destination;
        effectPass.viewport = last ? pass.rect : TargetRect{0, 0, size.x, size.y};
        device.BeginPass(effectPass);
        // The colour input moves along the chain, but the depth is the scene's own for every
        // effect, since intermediate targets are made without depth.
        const std::array<TextureBinding, 2> inputs{TextureBinding{"_MainTex", sourceColor},
                                                   TextureBinding{"_CameraDepthTexture", scene->depth}};
        DrawFullScreen(*pass.effects[i], object, inputs);
        source = destination;
        if (!last) {
            sourceColor = device.renderTargetInfo(source)->color;
        }
    }
}

// Draws each qualifying item's shell mesh once more over the opaque scene, within the same pass.
// Expects `entries` to be the opaque list and `cameraUniforms` to include "u_outline", which
// SetupCameraUniforms adds when the camera has an outline.
void Renderer::State::DrawOutlines(const RenderFrame& frame, const Camera& camera, const Frustum& frustum,
                                   float viewHeight, const Material& outline,
                                   const std::vector<Entry>& entries) {
    // Program and render state come from the built-in shell shader, while the uniform values come
    // from the camera's outline material, so the two must agree on property names.
    const ProgramHandle handle = program(shell->shader());
    if (!handle) {
        return;
    }
    PrepareMaterial(outline);
    const UniformBlock shared{cameraUniforms, blockKey};
    // Past the fade every line is gone: items wholly beyond it are not drawn again.
    const float fadeEnd = std::max(outline.GetFloat("_FadeEnd"), outline.GetFloat("_FadeStart"));
    // Pixels per metre at one metre away: an item's on-screen radius is this times its
    // radius over its distance (orthographic views do not shrink with distance).
    const bool perspective = camera.projection == Projection::Perspective;
    // A view 960 pixels tall with a 60 degree field of view gives 480 / tan 30, about 831, so a
    // sphere of radius 0.5 at 10 metres covers about 42 pixels. An orthographic size of 5 gives
    // 480 / 5 = 96 at any distance.
    const float pixelsPerMetre = perspective
                                     ? 0.5f * viewHeight / std::tan(glm::radians(camera.fieldOfView) * 0.5f)
                                     : 0.5f * viewHeight / std::max(camera.orthographicSize, 1e-4f);
    const float minPixels = outline.GetFloat("_MinPixels");
    for (const Entry& entry : entries) {
        // Tests the near side of the sphere. View depth is never more than the straight-line
        // distance, so an item dropped here really is past the fade.
        if (entry.sprite || entry.distance - entry.radius > fadeEnd) {
            continue;
        }
        // A line around a speck on screen would be most of the speck: small far items get none.
        const float pixels = perspective ? pixelsPerMetre * entry.radius / std::max(entry.distance, 1e-3f)
                                         : pixelsPerMetre * entry.radius;
        // The distance was held to at least 1e-3 above, so an item around or behind the camera's
        // position comes out huge and is kept rather than dividing by zero or going negative.
        if (pixels < minPixels) {
            continue;
        }
        const DrawItem& item = frame.items[entry.index];
        if (!item.outline || !item.material->shader().outlined) {
            continue;
        }
        const std::array<Uniform, 2> object{Uniform{"u_model", item.world},
                                            Uniform{"u_normalMatrix", normalMatrix(frame, entry.index)}};
        DrawCall call;
        call.program = handle;
        call.mesh = item.outline;
        call.state = shell->shader().state;
        call.shared = shared;
        call.material = {materialUniforms, outline.revision()};
        call.object = object;
        // Without clusters the item's own index range is applied to the shell mesh, so a shell
        // must keep the index layout of the mesh it was made from.
        if (!item.outlineClusters) {
            call.firstIndex = item.firstIndex;
            call.indexCount = item.indexCount;
            device.Draw(call);
            continue;
        }
        // Clusters in view and not past the fade, in index order. A run of unwanted clusters
        // no longer than the draw so far is drawn too rather than splitting the draw: out of
        // view it is clipped, and past the fade its lines are fully transparent and leave the
        // depth alone, so it costs vertices, not looks.
        const float scale = MaxAxisScale(item.world);
        // From here firstIndex and indexCount describe the draw being gathered, and a count of 0
        // means none has been started.
        call.indexCount = 0;
        for (const ShellCluster& cluster : *item.outlineClusters) {
            const glm::vec3 centre(item.world * glm::vec4(cluster.bounds.center(), 1.0f));
            const float radius = glm::length(cluster.bounds.extents()) * scale;
            if (glm::distance(centre, camera.position) - radius > fadeEnd ||
                !frustum.SphereVisible(centre, radius)) {
                continue;
            }
            // Say the draw covers indices 0 to 300. A wanted cluster at 500 with 100 indices
            // leaves a gap of 200, no more than 300, so the draw grows to 600. At 700 the gap of
            // 400 is too long: the first 300 are drawn and a new draw starts at 700.
            const std::uint32_t runEnd = call.firstIndex + call.indexCount;
            // Requiring the cluster to start at or after the run's end also keeps the unsigned
            // subtraction from wrapping around.
            if (call.indexCount > 0 && cluster.firstIndex >= runEnd &&
                cluster.firstIndex - runEnd <= call.indexCount) {
                call.indexCount = cluster.firstIndex + cluster.indexCount - call.firstIndex;
                continue;
            }
            if (call.indexCount > 0) {
                device.Draw(call);
            }
            call.firstIndex = cluster.firstIndex;
            call.indexCount = cluster.indexCount;
        }
        // Sends the last run, which no later cluster has flushed. If every cluster was rejected,
        // there is nothing to draw.
        if (call.indexCount > 0) {
            device.Draw(call);
        }
    }
}

// Sprites become one vertex buffer, in draw order, so runs of them are single draws:
// `runs[e]` is where entry e's quad lies in it.
void Renderer::State::UploadSprites(const RenderFrame& frame, const Camera& camera,
                                    const std::vector<Entry>& entries, std::vector<SpriteRun>& runs) {
    runs.assign(entries.size(), SpriteRun{});
    scratch.clear();
    const glm::vec3 camRight = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 camUp = camera.rotation * glm::vec3(0, 1, 0);
    // Sprites face along their local -Z, so a billboard's normal points from the scene back
    // towards the camera.
    const glm::vec3 camBack = camera.rotation * glm::vec3(0, 0, -1);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (!entries[e].sprite) {
            continue;
        }
        const SpriteQuad& s = frame.sprites[entries[e].index];
        // The pivot is a fraction of the size and lands on the sprite's origin: a width of 2 spans
        // -1..1 with pivot 0.5 and 0..2 with pivot 0.
        const float x0 = -s.pivot.x * s.size.x;
        const float x1 = (1.0f - s.pivot.x) * s.size.x;
        const float y0 = -s.pivot.y * s.size.y;
        const float y1 = (1.0f - s.pivot.y) * s.size.y;
        const glm::vec3 origin(s.world[3]);
        // A billboard takes only its position from the world matrix and is spread along the
        // camera's axes, so its object's rotation and scale have no effect.
        auto corner = [&](float x, float y) {
            return s.billboard ? origin + camRight * x + camUp * y
                               : glm::vec3(s.world * glm::vec4(x, y, 0.0f, 1.0f));
        };
        const glm::vec3 normal =
            s.billboard ? camBack : glm::normalize(glm::vec3(s.world * glm::vec4(0, 0, -1, 0)));
        // `uvRect` holds a corner and a size, not two corners: (0.5, 0, 0.5, 1) covers u from 0.5
        // to 1.
        const float u0 = s.uvRect.x;
        const float v0 = s.uvRect.y;
        const float u1 = s.uvRect.x + s.uvRect.z;
        const float v1 = s.uvRect.y + s.uvRect.w;
        const auto base = static_cast<std::uint32_t>(scratch.vertexCount());
        scratch.AddVertex(corner(x0, y0), normal, s.color, {u0, v0});
        scratch.AddVertex(corner(x0, y1), normal, s.color, {u0, v1});
        scratch.AddVertex(corner(x1, y1), normal, s.color, {u1, v1});
        scratch.AddVertex(corner(x1, y0), normal, s.color, {u1, v0});
        // Read before the triangles are added, so it is this quad's first index; the third sprite
        // starts at 12. Consecutive sprites have adjoining runs, which is what lets DrawEntries
        // merge them.
        runs[e] = {static_cast<std::uint32_t>(scratch.indices.size()), 6};
        scratch.AddTriangle(base, base + 1, base + 2);
        scratch.AddTriangle(base, base + 2, base + 3);
    }
    // A list without sprites, such as the opaque one, leaves the mesh as it is. All cameras share
    // this one mesh, so a camera's sprites must be drawn before the next camera uploads its own.
    if (!scratch.empty()) {
        if (!spriteMesh) {
            spriteMesh = device.CreateMesh(scratch, MeshUsage::Dynamic);
        } else {
            device.UpdateMesh(spriteMesh, scratch);
        }
    }
}

// Draws strictly in list order and merges only neighbouring sprites, so blending comes out as if
// each were drawn alone.
void Renderer::State::DrawEntries(const RenderFrame& frame, const Camera& camera,
                                  const std::vector<Entry>& entries) {
    if (entries.empty()) {
        return;
    }
    std::vector<SpriteRun>& runs = spriteRuns;
    UploadSprites(frame, camera, entries, runs);
    const UniformBlock shared{cameraUniforms, blockKey};
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        DrawCall call;
        call.shared = shared;
        const Material* material = nullptr;
        std::array<Uniform, 2> object;
        TextureHandle spriteTexture;
        if (entry.sprite) {
            const SpriteQuad& s = frame.sprites[entry.index];
            material = s.material ? s.material.get() : sprite.get();
            spriteTexture = s.texture ? s.texture : defaultFor(DefaultTexture::White);
            call.mesh = spriteMesh;
            call.firstIndex = runs[e].firstIndex;
            call.indexCount = runs[e].indexCount;
            // Merge the following sprites that share this one's look into the same draw.
            while (e + 1 < entries.size() && entries[e + 1].sprite) {
                const SpriteQuad& next = frame.sprites[entries[e + 1].index];
                const Material* nextMaterial = next.material ? next.material.get() : sprite.get();
                const TextureHandle nextTexture =
                    next.texture ? next.texture : defaultFor(DefaultTexture::White);
                // Materials are compared by address, so two separate materials with equal values
                // still split the draw.
                if (nextMaterial != material || nextTexture != spriteTexture) {
                    break;
                }
                // Advancing `e` here also moves the outer loop past the merged sprite, so it is
                // not drawn twice. Three matching sprites become one draw of 18 indices.
                call.indexCount += runs[++e].indexCount;
            }
            // Sprite corners and normals were already put in world space by UploadSprites, so the
            // model transform must do nothing.
            object = {Uniform{"u_model", glm::mat4(1.0f)}, Uniform{"u_normalMatrix", glm::mat3(1.0f)}};
        } else {
            const DrawItem& item = frame.items[entry.index];
            material = item.material.get();
            call.mesh = item.mesh;
            call.firstIndex = item.firstIndex;
            call.indexCount = item.indexCount;
            object = {Uniform{"u_model", item.world},
                      Uniform{"u_normalMatrix", normalMatrix(frame, entry.index)}};
        }
        // Has to come before the variant is chosen, because it sets `preparedUntextured` for this
        // material.
        PrepareMaterial(*material);
        // A sprite's texture comes with the quad, not with its material.
        const unsigned variant = (preparedUntextured && !entry.sprite ? kVariantUntextured : 0u) |
                                 (pointLightCount == 0 ? kVariantNoPointLights : 0u) |
                                 (entry.pixelFog ? kVariantPixelFog : 0u);
        call.program = program(material->shader(), variant);
        // An item's complete program was tested earlier, but this variant may still fail on its
        // own, and sprites have not been tested at all until now.
        if (!call.program) {
            continue;
        }
        call.state = material->shader().state;
        call.material = {materialUniforms, material->revision()};
        call.object = object;
        if (entry.sprite) {
            // `call.textures` only refers to this list, so the draw is issued inside the block,
            // before the list goes away.
            std::vector<TextureBinding> bindings = textures;
            bindings.push_back({"_MainTex", spriteTexture});
            call.textures = bindings;
            device.Draw(call);
        } else {
            call.textures = textures;
            device.Draw(call);
        }
    }
}

void Renderer::State::DrawOverlay(const std::vector<OverlayQuad>& quads, glm::ivec2 backBuffer) {
    // All quads go into one mesh in the order given, six indices each, so later quads draw over
    // earlier ones and a range of quads is simply a range of indices.
    scratch.clear();
    for (const OverlayQuad& q : quads) {
        const auto base = static_cast<std::uint32_t>(scratch.vertexCount());
        for (const OverlayVertex& v : q.corners) {
            scratch.AddVertex({v.position, 0.0f}, {0, 0, -1}, v.color, v.uv);
        }
        scratch.AddTriangle(base, base + 1, base + 2);
        scratch.AddTriangle(base, base + 2, base + 3);
    }
    if (!overlayMesh) {
        overlayMesh = device.CreateMesh(scratch, MeshUsage::Dynamic);
    } else {
        device.UpdateMesh(overlayMesh, scratch);
    }
    const ProgramHandle handle = program(overlay->shader());
    if (!handle) {
        return;
    }
    // With no target set and no clear asked for, the quads are laid over what the cameras left in
    // the back buffer.
    PassDesc pass;
    pass.viewport = {0, 0, backBuffer.x, backBuffer.y};
    device.BeginPass(pass);
    const std::array<Uniform, 1> shared{Uniform{"u_screenSize", glm::vec2(backBuffer)}};
    PrepareMaterial(*overlay);
    for (std::size_t i = 0; i < quads.size();) {
        // Consecutive quads with the same texture, mode and clip are one draw.
        std::size_t end = i + 1;
        while (end < quads.size() && quads[end].texture == quads[i].texture &&
               quads[end].alphaMask == quads[i].alphaMask && quads[end].clip == quads[i].clip) {
            ++end;
        }
        const TextureHandle texture = quads[i].texture ? quads[i].texture : defaultFor(DefaultTexture::White);
        const std::array<TextureBinding, 1> bindings{TextureBinding{"_MainTex", texture}};
        const std::array<Uniform, 1> object{Uniform{"u_alphaMask", quads[i].alphaMask ? 1 : 0}};
        DrawCall call;
        call.program = handle;
        call.mesh = overlayMesh;
        call.state = overlay->shader().state;
        call.shared = {shared, 0};
        call.material = {materialUniforms, overlay->revision()};
        call.object = object;
        call.textures = bindings;
        // If quads 2, 3 and 4 match, i is 2 and end is 5: the draw starts at index 12 and has 18
        // indices.
        call.firstIndex = static_cast<std::uint32_t>(i * 6);
        call.indexCount = static_cast<std::uint32_t>((end - i) * 6);
        call.scissor = quads[i].clip;
        device.Draw(call);
        i = end;
    }
}

// Creates the default textures, the full-screen triangle and the built-in materials. No program is
// compiled here, and the sprite and overlay meshes wait until there is something to put in them.
Renderer::Renderer(Device& device, const ShaderLibrary& shaders)
    : state_(std::make_unique<State>(device, shaders)) {
    State& s = *state_;
    s.defaults[static_cast<std::size_t>(DefaultTexture::White)] =
        device.CreateTexture(solidImage(255, 255, 255, 255));
    s.defaults[static_cast<std::size_t>(DefaultTexture::Black)] =
        device.CreateTexture(solidImage(0, 0, 0, 255));
    s.defaults[static_cast<std::size_t>(DefaultTexture::Transparent)] =
        device.CreateTexture(solidImage(0, 0, 0, 0));
    s.defaults[static_cast<std::size_t>(DefaultTexture::SoftDisc)] = device.CreateTexture(softDiscImage());
    s.fullScreen = device.CreateMesh(fullScreenTriangle());
    // The library is asked first, so a shader registered there under a built-in name takes the
    // place of the built-in one.
    auto builtin = [&](std::string_view name) {
        std::shared_ptr<const Shader> shader = shaders.find(name);
        if (!shader) {
            // A library whose built-ins were replaced by nothing: fall back to a fresh set.
            for (Shader& candidate : builtinShaders()) {
                if (candidate.name == name) {
                    shader = std::make_shared<const Shader>(std::move(candidate));
                }
            }
        }
        return std::make_unique<Material>(shader);
    };
    s.blit = builtin(shader_names::kBlit);
    s.sprite = builtin(shader_names::kSprite);
    s.overlay = builtin(shader_names::kOverlay);
    s.shell = builtin(shader_names::kOutlineHull);
}

// The device must still be working at this point. Handles are tested because the sprite and
// overlay meshes may never have been made and failed programs are stored as empty handles.
Renderer::~Renderer() {
    State& s = *state_;
    for (TextureHandle t : s.defaults) {
        if (t) {
            s.device.DestroyTexture(t);
        }
    }
    for (MeshHandle m : {s.fullScreen, s.spriteMesh, s.overlayMesh}) {
        if (m) {
            s.device.DestroyMesh(m);
        }
    }
    for (const PooledTarget& t : s.pool) {
        if (t.handle) {
            s.device.DestroyRenderTarget(t.handle);
        }
    }
    for (auto& [name, program] : s.programs) {
        if (program) {
            s.device.DestroyProgram(program);
        }
    }
}

FrameStats Renderer::Render(const RenderFrame& frame, glm::ivec2 backBufferSize) {
    State& s = *state_;
    // Deliberately a copy: the device's counters keep running, and subtracting these values at the
    // end leaves what this frame added.
    const DeviceCounters before = s.device.counters();
    s.stats = {};
    ++s.frameNumber;
    // Material uniforms are rebuilt per frame: a material may have been destroyed and
    // another allocated with different values since, and revisions never repeat.
    s.preparedRevision = 0;

    std::vector<std::size_t> order(frame.cameras.size());
    // Sorts indices because the frame is const. The sort is stable, so cameras of equal depth keep
    // the frame's order: depths 0, -1, 0 are drawn as 1, 0, 2.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return frame.cameras[a].depth < frame.cameras[b].depth;
    });
    for (std::size_t index : order) {
        s.RenderCamera(frame, frame.cameras[index], backBufferSize);
    }
    // After every camera, so the overlay is on top. A back buffer with no area, as a minimized
    // window may have, skips it.
    if (!frame.overlay.empty() && backBufferSize.x > 0 && backBufferSize.y > 0) {
        s.DrawOverlay(frame.overlay, backBufferSize);
    }
    s.TrimPool();

    const DeviceCounters& after = s.device.counters();
    s.stats.drawCalls = after.drawCalls - before.drawCalls;
    s.stats.triangles = after.triangles - before.triangles;
    s.stats.passes = after.passes - before.passes;
    return s.stats;
}

const FrameStats& Renderer::lastFrameStats() const {
    return state_->stats;
}

// Compiles at most `maxPrograms` programs that have not been tried yet and returns how many are
// still waiting, so a caller can spread the work over several frames until it gets 0. Passing 0
// only counts them.
std::size_t Renderer::WarmUp(std::size_t maxPrograms) {
    State& s = *state_;
    std::size_t left = 0;
    for (const std::string& name : s.library.names()) {
        const std::shared_ptr<const Shader> shader = s.library.find(name);
        if (!shader) {
            continue;
        }
        // Every combination of the variant bits the shader tests for.
        const unsigned bits = s.variantsOf(*shader);
        // Steps through every subset of `bits`, using unsigned wrap-around to skip the others. For
        // bits = 5 the variants are 0, 1, 4 and 5; for bits = 0 the loop stops after variant 0.
        for (unsigned variant = 0;; variant = (variant - bits) & bits) {
            // A program that failed before counts as done, so it is neither retried nor included
            // in the returned number, which can therefore always reach 0.
            if (!s.compiled(*shader, variant)) {
                if (maxPrograms > 0) {
                    s.program(*shader, variant);
                    --maxPrograms;
                } else {
                    ++left;
                }
            }
            if (variant == bits) {
                break;
            }
        }
    }
    return left;
}

// Compiles everything at once. The result covers the renderer's whole life, so it is also false if
// a program failed earlier while drawing; shaderErrors() has the messages.
bool Renderer::WarmUp() {
    WarmUp(std::numeric_limits<std::size_t>::max());
    return state_->errors.empty();
}

void Renderer::SetOutlineQuality(OutlineQuality quality) {
    state_->outlineQuality = quality;
}

OutlineQuality Renderer::outlineQuality() const {
    return state_->outlineQuality;
}

// Clamping would let NaN through, so anything not finite becomes 1. Otherwise 0.1 is raised to
// 0.25 and 2 is lowered to 1, which means the scene is never drawn larger than its rectangle.
void Renderer::SetRenderScale(float scale) {
    state_->renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

float Renderer::renderScale() const {
    return state_->renderScale;
}

const std::string& Renderer::shaderErrors() const {
    return state_->errors;
}

// The renderer keeps ownership: the texture is destroyed with it, so the handle must not be used
// afterwards or destroyed by the caller.
TextureHandle Renderer::defaultTexture(DefaultTexture which) const {
    return state_->defaultFor(which);
}

Device& Renderer::device() const {
    return state_->device;
}

}  // namespace engine
