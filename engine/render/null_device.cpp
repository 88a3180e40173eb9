/*
 * Implements the device interface with handle pools alone. Creating a resource stores a
 * description and hands out a handle, and later calls succeed or fail by whether that handle is
 * still in its pool. Beginning a pass sets the target that following draws are logged under. Draws
 * are validated whether or not recording is on; the log grows until it is cleared.
 */
#include "engine/render/null_device.h"

#include <algorithm>

namespace engine {

// Leaves the recording switch, the current target and the resources as they are, so logging can go
// on within the same pass.
void NullDevice::ClearRecording() {
    draws_.clear();
    passes_.clear();
}

int NullDevice::recordedDrawsOf(std::string_view program) const {
    return static_cast<int>(std::count_if(draws_.begin(), draws_.end(),
                                          [&](const RecordedDraw& d) { return d.program == program; }));
}

// Inconsistent data yields a default handle and puts nothing in the pool.
MeshHandle NullDevice::DoCreateMesh(const MeshData& data, MeshUsage usage) {
    if (!data.isConsistent()) {
        return {};
    }
    return meshes_.insert(DescribeMesh(data, usage));
}

// The handle stays the same and the usage given at creation carries over. On failure the old
// description is kept.
bool NullDevice::DoUpdateMesh(MeshHandle mesh, const MeshData& data) {
    MeshInfo* info = meshes_.get(mesh);
    if (!info || !data.isConsistent()) {
        return false;
    }
    *info = DescribeMesh(data, info->usage);
    return true;
}

bool NullDevice::DoDestroyMesh(MeshHandle mesh) {
    return meshes_.erase(mesh).has_value();
}

// Returns a copy, so callers hold no pointer into the pool.
std::optional<MeshInfo> NullDevice::DoMeshInfo(MeshHandle mesh) const {
    const MeshInfo* info = meshes_.get(mesh);
    return info ? std::optional<MeshInfo>(*info) : std::nullopt;
}

TextureHandle NullDevice::DoCreateTexture(const TextureDesc& desc, std::span<const std::uint8_t>) {
    return textures_.insert(desc);
}

// The region and pixels are ignored; the result depends on the handle alone.
bool NullDevice::DoUpdateTexture(TextureHandle texture, TargetRect, std::span<const std::uint8_t>) {
    return textures_.contains(texture);
}

bool NullDevice::DoDestroyTexture(TextureHandle texture) {
    return textures_.erase(texture).has_value();
}

std::optional<TextureDesc> NullDevice::DoTextureInfo(TextureHandle texture) const {
    const TextureDesc* desc = textures_.get(texture);
    return desc ? std::optional<TextureDesc>(*desc) : std::nullopt;
}

// Attachments live in the same pool as ordinary textures, so draws can bind them and a target with
// depth raises the live texture count by two.
RenderTargetHandle NullDevice::DoCreateRenderTarget(const RenderTargetDesc& desc) {
    RenderTargetInfo info;
    info.desc = desc;
    info.color = textures_.insert({desc.width, desc.height, TextureFormat::Rgba8, desc.filter});
    if (desc.depth) {
        info.depth =
            textures_.insert({desc.width, desc.height, TextureFormat::Depth, TextureFilter::Nearest});
    }
    return targets_.insert(info);
}

bool NullDevice::DoDestroyRenderTarget(RenderTargetHandle target) {
    // Erasing hands back the removed description, which still holds the attachment handles needed
    // to release the textures below.
    std::optional<RenderTargetInfo> info = targets_.erase(target);
    if (!info) {
        return false;
    }
    textures_.erase(info->color);
    textures_.erase(info->depth);
    return true;
}

std::optional<RenderTargetInfo> NullDevice::doRenderTargetInfo(RenderTargetHandle target) const {
    const RenderTargetInfo* info = targets_.get(target);
    return info ? std::optional<RenderTargetInfo>(*info) : std::nullopt;
}

ProgramHandle NullDevice::DoCreateProgram(std::string_view name, std::string_view,
                                          std::string_view fragmentSource, std::string*) {
    Program program{std::string(name), {}};
    constexpr std::string_view kDefine = "#define ";
    // Peels off leading define lines only, stopping at the first line that starts otherwise.
    // "#define A 1\n#define B\nvoid" gives "A 1" and "B". Without a final newline, substr clamps
    // the huge length to the end of the text and the source becomes empty, which ends the loop.
    while (fragmentSource.starts_with(kDefine)) {
        const std::size_t end = fragmentSource.find('\n');
        program.defines.emplace_back(fragmentSource.substr(kDefine.size(), end - kDefine.size()));
        fragmentSource = end == std::string_view::npos ? std::string_view{} : fragmentSource.substr(end + 1);
    }
    return programs_.insert(std::move(program));
}

bool NullDevice::DoDestroyProgram(ProgramHandle program) {
    return programs_.erase(program).has_value();
}

bool NullDevice::DoBeginPass(const PassDesc& pass) {
    // An empty target handle is accepted; a non-empty one must still be in the pool.
    if (pass.target && !targets_.contains(pass.target)) {
        return false;
    }
    // Set even with recording off, so draws logged after it is switched on mid-pass carry the
    // right target.
    currentTarget_ = pass.target;
    if (recording_) {
        passes_.push_back(pass);
    }
    return true;
}

std::optional<std::uint32_t> NullDevice::DoDraw(const DrawCall& call) {
    const Program* program = programs_.get(call.program);
    const MeshInfo* mesh = meshes_.get(call.mesh);
    if (!program || !mesh) {
        return std::nullopt;
    }
    // Unset bindings are allowed, but one stale texture handle rejects the whole draw before
    // anything is logged.
    const bool texturesOk =
        std::all_of(call.textures.begin(), call.textures.end(),
                    [&](const TextureBinding& b) { return !b.texture || textures_.contains(b.texture); });
    if (!texturesOk) {
        return std::nullopt;
    }
    const std::uint32_t triangles = drawnTriangles(call, mesh->indexCount);
    if (recording_) {
        RecordedDraw& draw = draws_.emplace_back();
        draw.program = program->name;
        draw.defines = program->defines;
        draw.mesh = call.mesh;
        draw.target = currentTarget_;
        draw.state = call.state;
        draw.firstIndex = call.firstIndex;
        draw.indexCount = call.indexCount;
        draw.triangles = triangles;
        // Later blocks overwrite earlier ones: a name set in both the shared and object blocks is
        // logged with the object's value.
        for (const auto& block : {call.shared.uniforms, call.material.uniforms, call.object}) {
            for (const Uniform& u : block) {
                // A span only views the caller's memory, which the log may outlive, so arrays are
                // not stored.
                if (!std::holds_alternative<std::span<const glm::vec4>>(u.value)) {
                    draw.uniforms.insert_or_assign(std::string(u.name), u.value);
                }
            }
        }
        for (const TextureBinding& b : call.textures) {
            if (b.texture) {
                draw.textures.emplace_back(b.name);
            }
        }
    }
    return triangles;
}

// There are no pixels to read, so this fails for every target and leaves the image untouched.
bool NullDevice::DoReadPixels(RenderTargetHandle, TargetRect, Image&) {
    return false;
}

}  // namespace engine
