#include "engine/render/null_device.h"

#include <gtest/gtest.h>

#include "engine/render/handle.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/owned.h"

namespace engine {
namespace {

// Stays incomplete: it serves only as a template argument that makes this handle type distinct.
struct ThingTag;
using ThingHandle = Handle<ThingTag>;

TEST(HandlePool, ReusedSlotsGetANewGenerationSoOldHandlesGoStale) {
    HandlePool<int, ThingTag> pool;
    const ThingHandle a = pool.insert(1);
    const ThingHandle b = pool.insert(2);
    EXPECT_EQ(*pool.get(a), 1);
    ASSERT_TRUE(pool.erase(a).has_value());
    EXPECT_EQ(pool.get(a), nullptr);
    EXPECT_FALSE(pool.erase(a).has_value()) << "double free is refused";

    const ThingHandle c = pool.insert(3);
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(pool.get(a), nullptr) << "the old handle does not reach the new value";
    EXPECT_EQ(*pool.get(c), 3);
    EXPECT_EQ(*pool.get(b), 2);
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool.get(ThingHandle{}), nullptr);
    // An index past the end of the pool has to be refused before any slot is read.
    EXPECT_EQ(pool.get(ThingHandle{99, 1}), nullptr);
}

class NullDeviceTest : public ::testing::Test {
  protected:
    NullDevice device;
    MeshData box = meshes::box({1, 1, 1});
};

TEST_F(NullDeviceTest, StaleMeshHandlesAreRejectedAndCounted) {
    const MeshHandle mesh = device.CreateMesh(box);
    const ProgramHandle program = device.CreateProgram("p", "", "");
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(device.DestroyMesh(mesh));
    const MeshHandle reused = device.CreateMesh(box);
    EXPECT_EQ(reused.index, mesh.index);

    EXPECT_FALSE(device.UpdateMesh(mesh, box));
    EXPECT_FALSE(device.DestroyMesh(mesh));
    DrawCall call;
    call.program = program;
    call.mesh = mesh;
    EXPECT_FALSE(device.Draw(call));
    EXPECT_FALSE(device.meshInfo(mesh).has_value());
    EXPECT_EQ(device.counters().staleHandles, 3u);
    EXPECT_EQ(device.counters().drawCalls, 0u);

    call.mesh = reused;
    EXPECT_TRUE(device.Draw(call));
    EXPECT_EQ(device.counters().drawCalls, 1u);
    EXPECT_EQ(device.counters().triangles, 12u);
}

TEST_F(NullDeviceTest, CountsEveryKindOfCall) {
    const MeshHandle mesh = device.CreateMesh(box, MeshUsage::Dynamic);
    device.UpdateMesh(mesh, meshes::box({2, 2, 2}));
    const TextureHandle texture = device.CreateTexture(TextureDesc{4, 4, TextureFormat::R8});
    const std::vector<std::uint8_t> texels(4, 200);
    EXPECT_TRUE(device.UpdateTexture(texture, {1, 1, 2, 2}, texels));
    EXPECT_FALSE(device.UpdateTexture(texture, {3, 3, 2, 2}, texels)) << "outside the texture";
    const RenderTargetHandle target = device.CreateRenderTarget({64, 32, true});
    const ProgramHandle program = device.CreateProgram("p", "", "");
    device.BeginPass({target, {0, 0, 64, 32}, true, true});
    DrawCall call;
    call.program = program;
    call.mesh = mesh;
    call.firstIndex = 6;
    call.indexCount = 12;
    device.Draw(call);

    const DeviceCounters& c = device.counters();
    EXPECT_EQ(c.meshesCreated, 1u);
    EXPECT_EQ(c.meshUpdates, 1u);
    EXPECT_EQ(c.texturesCreated, 1u);
    EXPECT_EQ(c.textureUpdates, 1u);
    EXPECT_EQ(c.failures, 1u);
    EXPECT_EQ(c.renderTargetsCreated, 1u);
    EXPECT_EQ(c.programsCreated, 1u);
    EXPECT_EQ(c.passes, 1u);
    EXPECT_EQ(c.drawCalls, 1u);
    EXPECT_EQ(c.triangles, 4u) << "a sub-range draws only its triangles";
    EXPECT_EQ(device.meshInfo(mesh)->bounds.max, glm::vec3(1.0f));

    Image image;
    EXPECT_FALSE(device.ReadPixels({}, {0, 0, 8, 8}, image)) << "the null device has no pixels";
}

TEST_F(NullDeviceTest, RenderTargetTexturesLiveAndDieWithTheTarget) {
    const RenderTargetHandle target = device.CreateRenderTarget({16, 16, true});
    const RenderTargetInfo info = *device.renderTargetInfo(target);
    EXPECT_EQ(device.textureInfo(info.color)->format, TextureFormat::Rgba8);
    EXPECT_EQ(device.textureInfo(info.depth)->format, TextureFormat::Depth);
    EXPECT_TRUE(device.DestroyRenderTarget(target));
    EXPECT_FALSE(device.textureInfo(info.color).has_value());
    EXPECT_FALSE(device.textureInfo(info.depth).has_value());
    PassDesc pass;
    pass.target = target;
    device.BeginPass(pass);
    EXPECT_EQ(device.counters().staleHandles, 1u) << "a pass on a destroyed target";
    EXPECT_EQ(device.counters().passes, 0u);
}

TEST_F(NullDeviceTest, RejectsBadResourcesUpFront) {
    EXPECT_FALSE(device.CreateTexture(TextureDesc{0, 4}));
    EXPECT_FALSE(device.CreateTexture(TextureDesc{4, 4, TextureFormat::Depth}));
    const std::vector<std::uint8_t> tooFew(3);
    EXPECT_FALSE(device.CreateTexture(TextureDesc{2, 2}, tooFew));
    MeshData broken = box;
    broken.indices.back() = 1000;
    EXPECT_FALSE(device.CreateMesh(broken));
    EXPECT_EQ(device.counters().failures, 4u);
}

TEST_F(NullDeviceTest, OwnedResourcesAreDestroyedWithTheirOwner) {
    {
        OwnedMesh mesh(device, device.CreateMesh(box));
        OwnedRenderTarget target(device, device.CreateRenderTarget({8, 8}));
        OwnedMesh moved = std::move(mesh);
        EXPECT_FALSE(mesh);
        EXPECT_EQ(device.liveMeshes(), 1u);
    }
    EXPECT_EQ(device.liveMeshes(), 0u);
    EXPECT_EQ(device.liveRenderTargets(), 0u);
    EXPECT_EQ(device.liveTextures(), 0u);
    EXPECT_EQ(device.counters().staleHandles, 0u);
}

}  // namespace
}  // namespace engine
