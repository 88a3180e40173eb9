// The OpenGL implementation of Device (libepoxy on the desktop, WebGL 2 on the web).
//
// Works on an OpenGL ES 3.0 or a desktop GL 3.3 core context, which must be current
// when the device is created, used and destroyed (destroy the device before the
// window). Front faces are clockwise (see mesh_data.h). Fixed-function state and the
// bound program and vertex array are cached so redundant GL calls are skipped.
//
// Each resource keeps what it was made from (interleaved vertices and indices, texels as
// last uploaded, shader sources) so that all of them can be made again when the context
// is lost and restored, as a browser does when a phone runs short of graphics memory.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/gl_context.h"
#include "engine/render/device.h"

namespace engine {

// The first lines of every shader for a profile.
std::string_view shaderPrologue(GlProfile profile);

class GlDevice final : public Device {
  public:
    explicit GlDevice(GlProfile profile);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    std::string_view name() const override;
    GlProfile profile() const { return profile_; }

  protected:
    MeshHandle doCreateMesh(const MeshData& data, MeshUsage usage) override;
    bool doUpdateMesh(MeshHandle mesh, const MeshData& data) override;
    bool doDestroyMesh(MeshHandle mesh) override;
    std::optional<MeshInfo> doMeshInfo(MeshHandle mesh) const override;

    TextureHandle doCreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) override;
    bool doUpdateTexture(TextureHandle texture, TargetRect region,
                         std::span<const std::uint8_t> pixels) override;
    bool doDestroyTexture(TextureHandle texture) override;
    std::optional<TextureDesc> doTextureInfo(TextureHandle texture) const override;

    RenderTargetHandle doCreateRenderTarget(const RenderTargetDesc& desc) override;
    bool doDestroyRenderTarget(RenderTargetHandle target) override;
    std::optional<RenderTargetInfo> doRenderTargetInfo(RenderTargetHandle target) const override;

    ProgramHandle doCreateProgram(std::string_view name, std::string_view vertexSource,
                                  std::string_view fragmentSource, std::string* error) override;
    bool doDestroyProgram(ProgramHandle program) override;
    bool doIsValid(ProgramHandle program) const override;

    bool doBeginPass(const PassDesc& pass) override;
    std::optional<std::uint32_t> doDraw(const DrawCall& call) override;
    bool doReadPixels(RenderTargetHandle target, TargetRect rect, Image& out) override;
    std::uint64_t doRebuildResources(bool contextLost) override;

  private:
    void deleteGlObjects();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlProfile profile_;
};

}  // namespace engine
