/*
 * Wraps the backend's virtual Do methods with argument checks and counting, so every Device
 * implementation shares the same rules and totals. A public call typically rejects bad sizes
 * first, forwards the rest, then raises a counter chosen by the outcome. The totals gather in
 * counters_ until ResetCounters clears them. DescribeMesh and drawnTriangles stand apart and touch
 * no device state.
 */
#include "engine/render/device.h"

#include <algorithm>

namespace engine {

MeshInfo DescribeMesh(const MeshData& data, MeshUsage usage) {
    MeshInfo info{static_cast<std::uint32_t>(data.vertexCount()),
                  static_cast<std::uint32_t>(data.indices.size()), data.bounds(), usage};
    // For a dynamic mesh a longestEdge of 0 means not measured, not small.
    if (usage == MeshUsage::Static) {
        info.longestEdge = data.longestEdge();
    }
    return info;
}

MeshHandle Device::CreateMesh(const MeshData& data, MeshUsage usage) {
    MeshHandle mesh = DoCreateMesh(data, usage);
    // The conditional picks the counter itself, not a copy, so the increment lands in counters_.
    // The parentheses are needed because ++ binds tighter than the conditional.
    ++(mesh ? counters_.meshesCreated : counters_.failures);
    return mesh;
}

bool Device::UpdateMesh(MeshHandle mesh, const MeshData& data) {
    const bool ok = DoUpdateMesh(mesh, data);
    // The call works on an existing handle, so a refusal counts as a stale handle and not as a
    // failure.
    ++(ok ? counters_.meshUpdates : counters_.staleHandles);
    return ok;
}

bool Device::DestroyMesh(MeshHandle mesh) {
    const bool ok = DoDestroyMesh(mesh);
    ++(ok ? counters_.meshesDestroyed : counters_.staleHandles);
    return ok;
}

TextureHandle Device::CreateTexture(const TextureDesc& desc, std::span<const std::uint8_t> pixels) {
    // Widening before multiplying keeps large textures from overflowing int; a 4 x 2 Rgba8 texture
    // needs 32 bytes. A negative size would wrap here, but the check below rejects it before the
    // value is compared.
    const std::size_t expected = static_cast<std::size_t>(desc.width) * desc.height *
                                 static_cast<std::size_t>(bytesPerPixel(desc.format));
    if (desc.width <= 0 || desc.height <= 0 || desc.format == TextureFormat::Depth ||
        (!pixels.empty() && pixels.size() < expected)) {
        ++counters_.failures;
        return {};
    }
    TextureHandle texture = DoCreateTexture(desc, pixels);
    ++(texture ? counters_.texturesCreated : counters_.failures);
    return texture;
}

TextureHandle Device::CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap,
                                    bool mipmaps) {
    TextureDesc desc;
    desc.width = image.width;
    desc.height = image.height;
    desc.format = image.channels == 1 ? TextureFormat::R8 : TextureFormat::Rgba8;
    desc.filter = filter;
    desc.wrap = wrap;
    desc.mipmaps = mipmaps;
    // Two or three channels were provisionally labelled Rgba8 above, so this return must come
    // before any pixels are used.
    if (image.channels != 1 && image.channels != 4) {
        ++counters_.failures;
        return {};
    }
    // Images are stored top row first; textures bottom row first.
    const std::size_t row = static_cast<std::size_t>(image.width) * image.channels;
    std::vector<std::uint8_t> flipped(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        // With height 3, rows 0, 1 and 2 are filled from source rows 2, 1 and 0. The image must
        // hold row * height bytes.
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(row * (image.height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * y));
    }
    // The other overload checks the size and does the counting, so nothing is counted here a
    // second time.
    return CreateTexture(desc, flipped);
}

bool Device::UpdateTexture(TextureHandle texture, TargetRect region, std::span<const std::uint8_t> pixels) {
    // Asking for the description first separates a stale handle from bad arguments, and supplies
    // the size and format for the checks below.
    const std::optional<TextureDesc> desc = DoTextureInfo(texture);
    if (!desc) {
        ++counters_.staleHandles;
        return false;
    }
    // A region may touch the far edge: on a 64-wide texture, x 48 with width 16 fits and width 17
    // does not.
    const bool inside = region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
                        region.x + region.width <= desc->width && region.y + region.height <= desc->height;
    const std::size_t expected = static_cast<std::size_t>(region.width) * region.height *
                                 static_cast<std::size_t>(bytesPerPixel(desc->format));
    if (!inside || pixels.size() < expected || desc->format == TextureFormat::Depth) {
        ++counters_.failures;
        return false;
    }
    // The handle was found live above, so a refusal now counts as a failure.
    const bool ok = DoUpdateTexture(texture, region, pixels);
    ++(ok ? counters_.textureUpdates : counters_.failures);
    return ok;
}

bool Device::DestroyTexture(TextureHandle texture) {
    const bool ok = DoDestroyTexture(texture);
    ++(ok ? counters_.texturesDestroyed : counters_.staleHandles);
    return ok;
}

RenderTargetHandle Device::CreateRenderTarget(const RenderTargetDesc& desc) {
    // An empty target is refused before the backend sees it, yet still counts as a failure.
    if (desc.width <= 0 || desc.height <= 0) {
        ++counters_.failures;
        return {};
    }
    RenderTargetHandle target = DoCreateRenderTarget(desc);
    ++(target ? counters_.renderTargetsCreated : counters_.failures);
    return target;
}

bool Device::DestroyRenderTarget(RenderTargetHandle target) {
    const bool ok = DoDestroyRenderTarget(target);
    ++(ok ? counters_.renderTargetsDestroyed : counters_.staleHandles);
    return ok;
}

ProgramHandle Device::CreateProgram(std::string_view name, std::string_view vertexSource,
                                    std::string_view fragmentSource, std::string* error) {
    // The error pointer may be null, its default, and is passed on without being read here.
    ProgramHandle program = DoCreateProgram(name, vertexSource, fragmentSource, error);
    ++(program ? counters_.programsCreated : counters_.failures);
    return program;
}

bool Device::DestroyProgram(ProgramHandle program) {
    const bool ok = DoDestroyProgram(program);
    // DeviceCounters has no total for destroyed programs, so success leaves no trace in the
    // counters.
    if (!ok) {
        ++counters_.staleHandles;
    }
    return ok;
}

void Device::BeginPass(const PassDesc& pass) {
    // Nothing is returned, so a caller learns of a stale target only through staleHandles.
    ++(DoBeginPass(pass) ? counters_.passes : counters_.staleHandles);
}

bool Device::Draw(const DrawCall& call) {
    const std::optional<std::uint32_t> triangles = DoDraw(call);
    // Only a missing value means a stale handle. A draw that covers 0 triangles still counts as a
    // draw call and returns true.
    if (!triangles) {
        ++counters_.staleHandles;
        return false;
    }
    ++counters_.drawCalls;
    counters_.triangles += *triangles;
    return true;
}

bool Device::ReadPixels(RenderTargetHandle target, TargetRect rect, Image& out) {
    // Neither an empty rectangle nor a refused read raises a counter; the return value is the only
    // sign.
    if (rect.width <= 0 || rect.height <= 0) {
        return false;
    }
    const bool ok = DoReadPixels(target, rect, out);
    if (ok) {
        ++counters_.readbacks;
    }
    return ok;
}

bool Device::RebuildResources(bool contextLost) {
    const std::uint64_t failed = DoRebuildResources(contextLost);
    // The attempt counts even when parts of it fail. If 3 resources don't return, rebuilds grows
    // by 1, failures by 3, and the result is false.
    ++counters_.rebuilds;
    counters_.failures += failed;
    return failed == 0;
}

std::uint32_t drawnTriangles(const DrawCall& call, std::uint32_t meshIndexCount) {
    // Besides covering an empty range, this keeps the unsigned subtraction below from wrapping to
    // a huge count.
    if (call.firstIndex >= meshIndexCount) {
        return 0;
    }
    const std::uint32_t available = meshIndexCount - call.firstIndex;
    // The request is cut to what the mesh has left: with 36 indices, a start at 30 and 12
    // requested, 6 remain, which makes 2 triangles.
    const std::uint32_t count = call.indexCount == 0 ? available : std::min(call.indexCount, available);
    // Integer division drops an incomplete last triangle, so 8 indices count as 2.
    return count / 3;
}

}  // namespace engine
