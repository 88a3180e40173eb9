// The render system: each frame, turns the scene's render components into a RenderFrame
// and draws it through the device it was given.
//
// One per world (world.Get<RenderSystem>()). Components register themselves while
// enabled; in FramePhase::Render the system gathers, in this order, the cameras (lens of
// a CameraBrain copied in, image effects and post-processing from the camera's object),
// mesh renderers inside some camera's view (meshes uploaded on first use), lights, sprites, then particles
// and trails (their geometry rebuilt for the main camera), copies the render settings, lets `onGather`
// subscribers add to the frame (the UI canvas adds its overlay quads there), draws, and raises `onRendered`
// before the window presents (screenshots read the back buffer then). Meshes and textures nothing holds any
// more are freed afterwards.
//
// The device decides what "drawing" means: a GlDevice on a window or an offscreen
// context, a NullDevice for runs without GL (--no-render) and tests. Components never
// know which. Without any device the system does nothing each frame.
//
//   RenderSystem& render = world.Get<RenderSystem>();
//   render.AttachDevice(device);                 // must outlive the attachment
//   render.SetScreenSize(window.drawableSize());
//   auto paint = render.CreateMaterial(shader_names::kLit);
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/fwd.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_library.h"

namespace engine {

class RenderSystem final : public WorldService {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    ShaderLibrary& shaders() { return shaders_; }
    const ShaderLibrary& shaders() const { return shaders_; }
    // A new material with the library's shader of that name; std::invalid_argument if none.
    std::shared_ptr<Material> CreateMaterial(std::string_view shaderName) const;

    // Draws through `device` from now on; it must outlive the attachment. Attaching
    // another device, or detaching, frees everything uploaded to the previous one.
    void AttachDevice(Device& device);
    void DetachDevice();
    Device* device() const { return device_; }
    Renderer* renderer() const { return renderer_.get(); }

    // The back buffer in pixels: what cameras without a render texture draw into.
    IVec2 screenSize() const { return screenSize_; }
    void SetScreenSize(IVec2 pixels) { screenSize_ = pixels; }

    // How cameras draw their outline effect (render_quality.h); kept across devices.
    void SetOutlineQuality(OutlineQuality quality);
    OutlineQuality outlineQuality() const { return outlineQuality_; }
    // Resolution share of the 3D scene (Renderer::SetRenderScale); kept across devices.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // The class of machine this runs on, as the executable decided; the game picks its
    // quality settings from it.
    DeviceTier deviceTier = DeviceTier::Standard;

    // While false the Render phase does nothing (the frame can still be drawn by Render()).
    bool renderEachFrame = true;

    // Raised after the scene is gathered and before drawing: add overlay quads or items.
    Event<RenderFrame&> onGather;
    // Raised after drawing, before the window presents.
    Event<const RenderFrame&, const FrameStats&> onRendered;
    // Raised when a device is about to be detached (or replaced), while it still works:
    // whoever uploaded to it frees their resources here.
    Event<Device&> onDeviceDetaching;

    // Builds this frame's RenderFrame from the enabled components without drawing it.
    // Needs a device (meshes are uploaded as they are first met); without one the frame
    // stays empty.
    const RenderFrame& Gather();
    // Gather, draw, raise onRendered, free unused meshes: what the Render phase runs.
    FrameStats Render();
    const RenderFrame& frame() const { return frame_; }
    const FrameStats& lastStats() const { return stats_; }

    // The enabled cameras, in the order they were enabled.
    std::vector<CameraComponent*> cameras() const;

    // The device handle of a mesh, uploading it on first use (empty without a device).
    MeshHandle UploadMesh(const std::shared_ptr<const MeshData>& mesh);
    // Uploads the mesh again the next time it is drawn (after editing it in place).
    void InvalidateMesh(const MeshData* mesh);
    std::size_t uploadedMeshCount() const { return meshes_.size(); }
    // The device handle of an image, uploaded on first use with the given sampling and
    // freed once nothing holds the image (empty without a device). A handle kept in a
    // material goes stale if the device is replaced.
    TextureHandle UploadTexture(const std::shared_ptr<const Image>& image,
                                TextureFilter filter = TextureFilter::Linear,
                                TextureWrap wrap = TextureWrap::Clamp, bool mipmaps = false);

    // Seeds for particle systems, in creation order.
    std::uint64_t NextSeed() { return ++seeds_ * 0x9E3779B97F4A7C15ull; }

    // Registration, called by the components as they are enabled and disabled.
    void Add(CameraComponent& c);
    void Remove(CameraComponent& c);
    void Add(MeshRenderer& c);
    void Remove(MeshRenderer& c);
    void Add(LightComponent& c);
    void Remove(LightComponent& c);
    void Add(SpriteRenderer& c);
    void Remove(SpriteRenderer& c);
    void Add(ParticleSystemComponent& c);
    void Remove(ParticleSystemComponent& c);
    void Add(TrailRenderer& c);
    void Remove(TrailRenderer& c);
    void Add(PostProcessVolume& c);
    void Remove(PostProcessVolume& c);

  private:
    struct CachedMesh {
        std::weak_ptr<const MeshData> data;
        MeshHandle handle;
        MeshHandle shell;  // its outline shell, made when first needed
        std::shared_ptr<const std::vector<ShellCluster>> shellClusters;
        Bounds bounds;
    };
    struct CachedTexture {
        std::weak_ptr<const Image> image;
        TextureHandle handle;
    };
    // A particle system or trail with the dynamic mesh its geometry is streamed into.
    template <class T>
    struct Streamed {
        Ref<T> component;
        MeshHandle mesh;
    };

    // Returns the index of the main camera in the frame, or -1.
    int GatherCameras();
    // Mesh renderers some camera may see (the renderer culls again per camera).
    void GatherRenderers();
    CachedMesh* Upload(const std::shared_ptr<const MeshData>& mesh);
    // Makes the mesh's outline shell if it has none yet; false when it cannot be had.
    bool EnsureShell(CachedMesh& cached);
    void DestroyCached(CachedMesh& cached);
    void GatherStreamed(const Camera* viewer);
    MeshHandle Stream(MeshHandle& slot, const MeshData& data);
    // Frees the meshes and textures nothing holds any more.
    void ReleaseUnused();
    void ReleaseDeviceResources();
    const std::shared_ptr<Material>& DefaultMaterial(std::shared_ptr<Material>& slot,
                                                     std::string_view shader);

    World& world_;
    ShaderLibrary shaders_;
    Device* device_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    IVec2 screenSize_{540, 960};
    OutlineQuality outlineQuality_ = OutlineQuality::InPass;
    float renderScale_ = 1.0f;
    RenderFrame frame_;
    FrameStats stats_;
    int gatherCulled_ = 0;  // renderers no camera could see, left out of the frame
    MeshData scratch_;
    std::uint64_t seeds_ = 0;
    Subscription phase_;

    std::vector<Ref<CameraComponent>> cameras_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<LightComponent>> lights_;
    std::vector<Ref<SpriteRenderer>> sprites_;
    std::vector<Ref<PostProcessVolume>> volumes_;
    std::vector<Streamed<ParticleSystemComponent>> particles_;
    std::vector<Streamed<TrailRenderer>> trails_;
    std::unordered_map<const MeshData*, CachedMesh> meshes_;
    std::unordered_map<const Image*, CachedTexture> textures_;

    std::shared_ptr<Material> defaultParticles_;
    std::shared_ptr<Material> defaultTrail_;
    std::shared_ptr<Material> defaultPostProcess_;
};

}  // namespace engine
