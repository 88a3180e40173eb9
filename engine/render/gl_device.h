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

#include "engine/render/device.h"
#include "engine/render/gl_profile.h"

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
    MeshHandle DoCreateMesh(const MeshData& data, MeshUsage usage) override;
    bool DoUpdateMesh(MeshHandle mesh, const MeshData& data) override;
    bool DoDestroyMesh(MeshHandle mesh) override;
    std::optional<MeshInfo> DoMeshInfo(MeshHandle mesh) const override;

    TextureHandle DoCreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) override;
    bool DoUpdateTexture(TextureHandle texture, TargetRect region,
                         std::span<const std::uint8_t> pixels) override;
    bool DoDestroyTexture(TextureHandle texture) override;
    std::optional<TextureDesc> DoTextureInfo(TextureHandle texture) const override;

    RenderTargetHandle DoCreateRenderTarget(const RenderTargetDesc& desc) override;
    bool DoDestroyRenderTarget(RenderTargetHandle target) override;
    std::optional<RenderTargetInfo> doRenderTargetInfo(RenderTargetHandle target) const override;

    ProgramHandle DoCreateProgram(std::string_view name, std::string_view vertexSource,
                                  std::string_view fragmentSource, std::string* error) override;
    bool DoDestroyProgram(ProgramHandle program) override;
    bool DoIsValid(ProgramHandle program) const override;

    bool DoBeginPass(const PassDesc& pass) override;
    std::optional<std::uint32_t> DoDraw(const DrawCall& call) override;
    bool DoReadPixels(RenderTargetHandle target, TargetRect rect, Image& out) override;
    std::uint64_t DoRebuildResources(bool contextLost) override;

  private:
    void DeleteGlObjects();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlProfile profile_;
};

}  // namespace engine
