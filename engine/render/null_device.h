// A device without GL, for --no-render runs and for tests of everything above the device.
//
// It keeps the same handle bookkeeping as the GL device (so stale handles are caught the
// same way), remembers mesh bounds and texture sizes, and draws nothing. With recording
// on it also keeps a log of passes and draws with their uniforms, which is how tests
// check the renderer's ordering and culling without pixels.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/device.h"

namespace engine {

class NullDevice final : public Device {
  public:
    struct RecordedDraw {
        std::string program;  // the name given to createProgram
        // The macros the program's fragment source defines before anything else.
        std::vector<std::string> defines;
        MeshHandle mesh;
        RenderTargetHandle target;
        RenderState state;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        std::uint32_t triangles = 0;
        std::vector<std::string> textures;                          // binding names of non-empty textures
        std::map<std::string, UniformValue, std::less<>> uniforms;  // arrays are left out

        // The value of a recorded uniform of type T, or `fallback`.
        template <class T>
        T get(std::string_view name, T fallback = {}) const {
            const auto it = uniforms.find(name);
            if (it == uniforms.end() || !std::holds_alternative<T>(it->second)) {
                return fallback;
            }
            return std::get<T>(it->second);
        }
    };

    std::string_view name() const override { return "null"; }

    void SetRecording(bool on) { recording_ = on; }
    const std::vector<RecordedDraw>& recordedDraws() const { return draws_; }
    // How many of the recorded draws used the named program (whatever its variant).
    int recordedDrawsOf(std::string_view program) const;
    const std::vector<PassDesc>& recordedPasses() const { return passes_; }
    void ClearRecording();

    std::size_t liveMeshes() const { return meshes_.size(); }
    std::size_t liveTextures() const { return textures_.size(); }
    std::size_t liveRenderTargets() const { return targets_.size(); }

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
    bool DoIsValid(ProgramHandle program) const override { return programs_.contains(program); }

    bool DoBeginPass(const PassDesc& pass) override;
    std::optional<std::uint32_t> DoDraw(const DrawCall& call) override;
    bool DoReadPixels(RenderTargetHandle target, TargetRect rect, Image& out) override;
    std::uint64_t DoRebuildResources(bool) override { return 0; }

  private:
    HandlePool<MeshInfo, MeshTag> meshes_;
    HandlePool<TextureDesc, TextureTag> textures_;
    HandlePool<RenderTargetInfo, RenderTargetTag> targets_;
    struct Program {
        std::string name;
        std::vector<std::string> defines;
    };
    HandlePool<Program, ProgramTag> programs_;
    RenderTargetHandle currentTarget_;
    bool recording_ = false;
    std::vector<RecordedDraw> draws_;
    std::vector<PassDesc> passes_;
};

}  // namespace engine
