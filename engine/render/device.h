// The rendering device: the one boundary between the renderer and a graphics API.
//
// Two implementations exist: GlDevice (OpenGL ES 3.0 / GL 3.3 through libepoxy) and
// NullDevice (no GL at all, for --no-render runs and tests). Code above this interface
// never asks which one it has; both hand out the same typed handles, detect stale ones
// the same way and count their calls identically, because the counting lives here.
//
// Resources are created and destroyed through handles. A call given a stale or empty
// handle does nothing, returns false or an empty handle, and is counted in
// `counters().staleHandles` so a test or a debug overlay can catch the bug.
//
// A frame is a sequence of passes: `beginPass` binds a target (an empty handle is the
// back buffer), sets the viewport and clears; `draw` issues one indexed draw. Shader
// sources are written without a #version line: the device prepends its dialect's
// prologue (`#version 300 es` + precision statements, or `#version 330 core`).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/types.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_types.h"

namespace engine {

enum class MeshUsage : std::uint8_t { Static, Dynamic };

struct MeshInfo {
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds;
    MeshUsage usage = MeshUsage::Static;
    // The longest triangle edge of a static mesh (left 0 for dynamic ones, which change
    // every frame): the renderer takes fog per pixel on meshes with long faces.
    float longestEdge = 0.0f;
};

// What a device records of a mesh it is given.
MeshInfo DescribeMesh(const MeshData& data, MeshUsage usage);

struct TextureDesc {
    int width = 1;
    int height = 1;
    TextureFormat format = TextureFormat::Rgba8;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = false;
};

struct RenderTargetDesc {
    int width = 1;
    int height = 1;
    bool depth = true;  // a depth texture, sampleable by image effects
    TextureFilter filter = TextureFilter::Linear;
};

struct RenderTargetInfo {
    RenderTargetDesc desc;
    TextureHandle color;
    TextureHandle depth;  // empty without depth
};

using UniformValue = std::variant<int, float, glm::vec2, glm::vec3, glm::vec4, glm::mat3, glm::mat4,
                                  std::span<const glm::vec4>>;

// Names and array spans must stay valid for the length of the call only.
struct Uniform {
    std::string_view name;
    UniformValue value;
};

struct TextureBinding {
    std::string_view name;
    TextureHandle texture;
};

// A group of uniforms. A non-zero key promises that the same key always carries the same
// values, so a device may skip the upload when a program last received this key.
struct UniformBlock {
    std::span<const Uniform> uniforms;
    std::uint64_t key = 0;
};

struct DrawCall {
    ProgramHandle program;
    MeshHandle mesh;
    RenderState state;
    UniformBlock shared;    // per camera or per pass
    UniformBlock material;  // the material's properties
    std::span<const Uniform> object;
    std::span<const TextureBinding> textures;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;  // 0: to the end of the mesh
    std::optional<TargetRect> scissor;
};

struct PassDesc {
    RenderTargetHandle target;  // empty: the back buffer
    TargetRect viewport;
    bool clearColor = false;
    bool clearDepth = false;
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
};

struct DeviceCounters {
    std::uint64_t meshesCreated = 0;
    std::uint64_t meshUpdates = 0;
    std::uint64_t meshesDestroyed = 0;
    std::uint64_t texturesCreated = 0;
    std::uint64_t textureUpdates = 0;
    std::uint64_t texturesDestroyed = 0;
    std::uint64_t renderTargetsCreated = 0;
    std::uint64_t renderTargetsDestroyed = 0;
    std::uint64_t programsCreated = 0;
    std::uint64_t passes = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t triangles = 0;
    std::uint64_t readbacks = 0;
    std::uint64_t staleHandles = 0;
    std::uint64_t failures = 0;  // resources the backend refused (bad shader, incomplete target)
    std::uint64_t rebuilds = 0;
};

class Device {
  public:
    virtual ~Device() = default;

    // For logs and reports only.
    virtual std::string_view name() const = 0;

    MeshHandle CreateMesh(const MeshData& data, MeshUsage usage = MeshUsage::Static);
    bool UpdateMesh(MeshHandle mesh, const MeshData& data);
    bool DestroyMesh(MeshHandle mesh);
    std::optional<MeshInfo> meshInfo(MeshHandle mesh) const { return DoMeshInfo(mesh); }

    // `pixels` holds width x height texels of the format, rows bottom to top (GL order),
    // or is empty for an uninitialised texture.
    TextureHandle CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels = {});
    TextureHandle CreateTexture(const Image& image, TextureFilter filter = TextureFilter::Linear,
                                TextureWrap wrap = TextureWrap::Clamp, bool mipmaps = false);
    // Replaces a sub-rectangle (rows bottom to top) of the texture.
    bool UpdateTexture(TextureHandle texture, TargetRect region, std::span<const std::uint8_t> pixels);
    bool DestroyTexture(TextureHandle texture);
    std::optional<TextureDesc> textureInfo(TextureHandle texture) const { return DoTextureInfo(texture); }

    RenderTargetHandle CreateRenderTarget(const RenderTargetDesc& desc);
    bool DestroyRenderTarget(RenderTargetHandle target);
    std::optional<RenderTargetInfo> renderTargetInfo(RenderTargetHandle target) const {
        return doRenderTargetInfo(target);
    }

    // Returns an empty handle and fills `error` when the backend rejects the sources.
    ProgramHandle CreateProgram(std::string_view name, std::string_view vertexSource,
                                std::string_view fragmentSource, std::string* error = nullptr);
    bool DestroyProgram(ProgramHandle program);
    bool isValid(ProgramHandle program) const { return DoIsValid(program); }

    void BeginPass(const PassDesc& pass);
    bool Draw(const DrawCall& call);

    // Reads a rectangle of the target (empty handle: back buffer) as RGBA, rows top to
    // bottom. The null device has no pixels and returns false.
    bool ReadPixels(RenderTargetHandle target, TargetRect rect, Image& out);

    // Makes every live resource again on the graphics API after its context was lost
    // and a fresh one is current, from what the device kept of each: mesh data, texture
    // texels, program sources, target descriptions. Handles stay valid; render-target
    // contents come back cleared. `contextLost` false gives up the old objects first
    // (a context still holding them). Returns false when any resource failed to return.
    bool RebuildResources(bool contextLost = true);

    const DeviceCounters& counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

  protected:
    virtual MeshHandle DoCreateMesh(const MeshData& data, MeshUsage usage) = 0;
    virtual bool DoUpdateMesh(MeshHandle mesh, const MeshData& data) = 0;
    virtual bool DoDestroyMesh(MeshHandle mesh) = 0;
    virtual std::optional<MeshInfo> DoMeshInfo(MeshHandle mesh) const = 0;

    virtual TextureHandle DoCreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) = 0;
    virtual bool DoUpdateTexture(TextureHandle texture, TargetRect region,
                                 std::span<const std::uint8_t> pixels) = 0;
    virtual bool DoDestroyTexture(TextureHandle texture) = 0;
    virtual std::optional<TextureDesc> DoTextureInfo(TextureHandle texture) const = 0;

    virtual RenderTargetHandle DoCreateRenderTarget(const RenderTargetDesc& desc) = 0;
    virtual bool DoDestroyRenderTarget(RenderTargetHandle target) = 0;
    virtual std::optional<RenderTargetInfo> doRenderTargetInfo(RenderTargetHandle target) const = 0;

    virtual ProgramHandle DoCreateProgram(std::string_view name, std::string_view vertexSource,
                                          std::string_view fragmentSource, std::string* error) = 0;
    virtual bool DoDestroyProgram(ProgramHandle program) = 0;
    virtual bool DoIsValid(ProgramHandle program) const = 0;

    // Returns false when the pass's target is stale (the pass is then skipped).
    virtual bool DoBeginPass(const PassDesc& pass) = 0;
    // Returns the number of triangles drawn, or nullopt when a handle was stale.
    virtual std::optional<std::uint32_t> DoDraw(const DrawCall& call) = 0;
    virtual bool DoReadPixels(RenderTargetHandle target, TargetRect rect, Image& out) = 0;
    // Returns the number of resources that could not be made again.
    virtual std::uint64_t DoRebuildResources(bool contextLost) = 0;

  private:
    DeviceCounters counters_;
};

// Triangles a draw call covers, given the mesh's index count.
std::uint32_t drawnTriangles(const DrawCall& call, std::uint32_t meshIndexCount);

}  // namespace engine
