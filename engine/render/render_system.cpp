/*
 * Turns the registered scene components into a RenderFrame and has the Renderer draw it. Render
 * calls Gather, which collects settings, then cameras, then what those cameras can see, then
 * lights, sprites and streamed particle and trail geometry; the order matters because culling and
 * billboarding read the cameras already gathered. Meshes and textures are uploaded on demand into
 * caches keyed by the address of their source data and freed once that data is gone. Handles
 * belong to the attached device, so detaching drops them while the component lists stay, ready for
 * another device.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/object.h"
#include "engine/render/camera_component.h"
#include "engine/render/device.h"
#include "engine/render/frustum.h"
#include "engine/render/image_effect.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline_shell.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/post_process.h"
#include "engine/render/render_settings_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

// Keeps registration idempotent: adding a component twice must not draw it twice.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T& c) {
    for (const Ref<T>& r : list) {
        if (r.get() == &c) {
            return;
        }
    }
    list.emplace_back(&c);
}

// Also sweeps out references whose component no longer exists, so one removal cleans the whole
// list.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& c) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &c || !r; });
}

// Enabled and not on its way out: what a frame draws.
bool Drawable(const Component* c) {
    return c != nullptr && !c->destroying() && c->isActiveAndEnabled();
}

std::uint8_t LayerOf(const Component& c) {
    // The mask keeps the result in 0..31 (33 becomes 1), so `1u << layer` in the culling test
    // stays a valid shift.
    return static_cast<std::uint8_t>(c.object().layer() & 31);
}

bool PostProcessingOn(const CameraComponent& camera) {
    for (const auto& c : camera.object().components()) {
        // A disabled layer does not end the search; a later enabled one on the same object still
        // switches the pass on.
        if (dynamic_cast<const PostProcessLayer*>(c.get()) != nullptr && Drawable(c.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
    phase_ = world.phase(FramePhase::Render).Subscribe([this] {
        if (renderEachFrame && device_ != nullptr) {
            Render();
        }
    });
}

// Frees GPU objects through `device_`, so a device that is still attached must outlive this
// system. Unlike DetachDevice, this does not invoke onDeviceDetaching.
RenderSystem::~RenderSystem() {
    phase_.Reset();
    ReleaseDeviceResources();
}

std::shared_ptr<Material> RenderSystem::CreateMaterial(std::string_view shaderName) const {
    std::shared_ptr<const Shader> shader = shaders_.find(shaderName);
    if (!shader) {
        // An unknown name throws rather than giving a null material, so callers need no null
        // check.
        throw std::invalid_argument("no shader named \"" + std::string(shaderName) + "\"");
    }
    return std::make_shared<Material>(std::move(shader));
}

void RenderSystem::AttachDevice(Device& device) {
    if (device_ == &device) {
        return;
    }
    // Handles from the previous device mean nothing to the new one, so everything is released
    // before the switch. Quality and scale live in this class and are passed on to each new
    // renderer.
    DetachDevice();
    device_ = &device;
    renderer_ = std::make_unique<Renderer>(device, shaders_);
    renderer_->SetOutlineQuality(outlineQuality_);
    renderer_->SetRenderScale(renderScale_);
}

void RenderSystem::SetRenderScale(float scale) {
    renderScale_ = scale;
    if (renderer_ != nullptr) {
        renderer_->SetRenderScale(scale);
        // Reads the value back, so `renderScale_` holds what the renderer settled on. Without a
        // renderer the raw value waits for AttachDevice.
        renderScale_ = renderer_->renderScale();
    }
}

void RenderSystem::SetOutlineQuality(OutlineQuality quality) {
    outlineQuality_ = quality;
    if (renderer_ != nullptr) {
        renderer_->SetOutlineQuality(quality);
    }
}

// Frees the mesh and its shell but leaves the map entry in place; callers erase it or clear the
// map.
void RenderSystem::DestroyCached(CachedMesh& cached) {
    if (device_ != nullptr) {
        device_->DestroyMesh(cached.handle);
        if (cached.shell) {
            device_->DestroyMesh(cached.shell);
        }
    }
    cached.handle = cached.shell = {};
    cached.shellClusters.reset();
}

void RenderSystem::DetachDevice() {
    if (device_ != nullptr) {
        // Listeners run first, while the device, the renderer and the uploaded resources still
        // exist.
        onDeviceDetaching.Invoke(*device_);
    }
    ReleaseDeviceResources();
    renderer_.reset();
    device_ = nullptr;
}

// Safe to call without a device: the destroy calls are skipped and only the bookkeeping is
// cleared.
void RenderSystem::ReleaseDeviceResources() {
    if (device_ != nullptr) {
        for (auto& [key, cached] : meshes_) {
            DestroyCached(cached);
        }
        for (auto& p : particles_) {
            if (p.mesh) {
                device_->DestroyMesh(p.mesh);
            }
        }
        for (auto& t : trails_) {
            if (t.mesh) {
                device_->DestroyMesh(t.mesh);
            }
        }
    }
    if (device_ != nullptr) {
        for (auto& [key, cached] : textures_) {
            device_->DestroyTexture(cached.handle);
        }
    }
    meshes_.clear();
    textures_.clear();
    // The components stay registered with an empty handle, so Stream makes a fresh mesh on the
    // next device.
    for (auto& p : particles_) {
        p.mesh = {};
    }
    for (auto& t : trails_) {
        t.mesh = {};
    }
    // The gathered items hold handles that were just destroyed.
    frame_.clear();
}

// Returns a snapshot of raw pointers in registration order, to be used at once and not stored,
// since it does not keep the components alive.
std::vector<CameraComponent*> RenderSystem::cameras() const {
    std::vector<CameraComponent*> out;
    for (const Ref<CameraComponent>& r : cameras_) {
        if (CameraComponent* c = r.get(); Drawable(c)) {
            out.push_back(c);
        }
    }
    return out;
}

MeshHandle RenderSystem::UploadMesh(const std::shared_ptr<const MeshData>& mesh) {
    const CachedMesh* cached = Upload(mesh);
    return cached ? cached->handle : MeshHandle{};
}

// Returns the cache entry for a mesh, uploading it on first use, or null without a device, without
// data or when creation fails. A hit does not look at the contents, so a mesh edited in place
// needs InvalidateMesh. The pointer refers into `meshes_` and dies with its entry.
RenderSystem::CachedMesh* RenderSystem::Upload(const std::shared_ptr<const MeshData>& mesh) {
    if (device_ == nullptr || !mesh) {
        return nullptr;
    }
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // A live weak pointer means the same MeshData; an expired one, a new mesh that
        // happens to sit at the address of a freed one.
        if (!it->second.data.expired() && device_->meshInfo(it->second.handle)) {
            return &it->second;
        }
        // Reached when the source data was freed or the device no longer knows the handle; either
        // way the entry is replaced by a new upload.
        DestroyCached(it->second);
        meshes_.erase(it);
    }
    const MeshHandle handle = device_->CreateMesh(*mesh);
    if (!handle) {
        return nullptr;
    }
    // The bounds are stored at upload time, so culling reads them from the entry.
    return &meshes_.emplace(mesh.get(), CachedMesh{mesh, handle, {}, {}, mesh->bounds()}).first->second;
}

// Builds the outline shell the first time it is wanted and keeps it with the mesh. Returns false
// when the source data is gone or the device could not create the shell, and the item is then
// drawn without one.
bool RenderSystem::EnsureShell(CachedMesh& cached) {
    if (!cached.shell) {
        if (const std::shared_ptr<const MeshData> data = cached.data.lock()) {
            OutlineShell shell = BuildOutlineShell(*data);
            cached.shell = device_->CreateMesh(shell.mesh);
            cached.shellClusters =
                std::make_shared<const std::vector<ShellCluster>>(std::move(shell.clusters));
        }
    }
    return static_cast<bool>(cached.shell);
}

// Works like Upload, with the image's address as the whole key: filter, wrap and mipmaps take
// effect only when the texture is created.
TextureHandle RenderSystem::UploadTexture(const std::shared_ptr<const Image>& image, TextureFilter filter,
                                          TextureWrap wrap, bool mipmaps) {
    if (device_ == nullptr || !image || image->empty()) {
        return {};
    }
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        if (!it->second.image.expired() && device_->textureInfo(it->second.handle)) {
            return it->second.handle;
        }
        device_->DestroyTexture(it->second.handle);
        textures_.erase(it);
    }
    const TextureHandle handle = device_->CreateTexture(*image, filter, wrap, mipmaps);
    // A failed creation is not cached, so the next call tries again.
    if (handle) {
        textures_.emplace(image.get(), CachedTexture{image, handle});
    }
    return handle;
}

// The pointer serves only as a key and is not dereferenced. The next Upload of the same data
// creates the mesh anew.
void RenderSystem::InvalidateMesh(const MeshData* mesh) {
    const auto it = meshes_.find(mesh);
    if (it == meshes_.end()) {
        return;
    }
    DestroyCached(it->second);
    meshes_.erase(it);
}

void RenderSystem::ReleaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            if (device_ != nullptr) {
                device_->DestroyTexture(it->second.handle);
            }
            // Erasing invalidates the iterator, so the loop continues from the one `erase`
            // returns.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.data.expired()) {
            DestroyCached(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the slot on first use, so a built-in material is created once and then shared by every
// frame.
const std::shared_ptr<Material>& RenderSystem::DefaultMaterial(std::shared_ptr<Material>& slot,
                                                               std::string_view shader) {
    if (!slot) {
        slot = CreateMaterial(shader);
    }
    return slot;
}

// Updates the slot's mesh in place where the device accepts it, otherwise creates a dynamic one.
// The result is empty if creation fails, and callers then skip the item. Needs an attached device.
MeshHandle RenderSystem::Stream(MeshHandle& slot, const MeshData& data) {
    if (slot && device_->UpdateMesh(slot, data)) {
        return slot;
    }
    slot = device_->CreateMesh(data, MeshUsage::Dynamic);
    return slot;
}

// Appends every drawable camera to the frame and returns the index of the first one tagged as
// main, or -1 if there is none.
int RenderSystem::GatherCameras() {
    int main = -1;
    for (CameraComponent* camera : cameras()) {
        if (main < 0 && camera->object().CompareTag(CameraComponent::kMainCameraTag)) {
            // Taken before the push_back below, so the current size is the index this camera is
            // about to get.
            main = static_cast<int>(frame_.cameras.size());
        }
        camera->SyncFromBrain();
        Camera c = camera->RenderCamera();
        c.postProcessing = PostProcessingOn(*camera);
        const IVec2 size = camera->pixelSize();
        for (const auto& component : camera->object().components()) {
            auto* effect = dynamic_cast<ImageEffect*>(component.get());
            if (effect != nullptr && Drawable(effect)) {
                // Effects are kept in component order, and one that returns no material is left
                // out for this frame.
                if (std::shared_ptr<const Material> material = effect->RenderImage(*camera, size)) {
                    c.imageEffects.push_back(std::move(material));
                }
            }
        }
        frame_.cameras.push_back(std::move(c));
    }
    return main;
}

// Reduces each camera to a View, then adds a mesh renderer to the frame if at least one View can
// see it. Each item is added once, however many cameras see it, so this is a coarse test over all
// cameras together.
void RenderSystem::GatherRenderers() {
    struct View {
        std::uint32_t mask;
        Frustum frustum;
        glm::vec3 eye;
        float fogEnd;  // past it a fogged surface is all fog colour; infinite without fog
    };
    const RenderSettings& settings = frame_.settings;
    std::vector<View> views;
    // Shells are made and handed out only while some camera draws its outline in the pass.
    bool shells = false;
    for (const Camera& camera : frame_.cameras) {
        if (outlineQuality_ == OutlineQuality::InPass) {
            shells = shells || std::any_of(camera.imageEffects.begin(), camera.imageEffects.end(),
                                           [](const auto& m) { return m && m->shader().inPassOutline; });
        }
        IVec2 size = screenSize_;
        if (camera.target) {
            const std::optional<RenderTargetInfo> info = device_->renderTargetInfo(camera.target);
            if (!info) {
                continue;  // a stale target draws nothing
            }
            size = {info->desc.width, info->desc.height};
        }
        const glm::mat4 clip = clipFromView(camera, cameraAspect(camera, size)) * viewMatrix(camera);
        // The distance cut applies only to perspective cameras; for others an infinite `fogEnd`
        // makes the comparison always pass.
        const bool fogs = settings.fog && camera.projection == Projection::Perspective;
        views.push_back({camera.cullingMask, Frustum::FromClip(clip), camera.position,
                         fogs ? settings.fogEnd : std::numeric_limits<float>::infinity()});
    }
    gatherCulled_ = 0;
    for (const Ref<MeshRenderer>& r : renderers_) {
        MeshRenderer* c = r.get();
        if (!Drawable(c) || !c->mesh || c->mesh->empty()) {
            continue;
        }
        std::shared_ptr<const Material> material = c->currentMaterial();
        if (!material) {
            continue;
        }
        // Comes before culling because the bounds are in the cache entry, so even a mesh out of
        // view is uploaded. If the upload fails there are no bounds, and the item skips the
        // culling test.
        CachedMesh* mesh = Upload(c->mesh);
        const std::uint8_t layer = LayerOf(*c);
        const glm::mat4 world = c->transform().localToWorldMatrix();
        if (mesh != nullptr) {
            const glm::vec3 center(world * glm::vec4(mesh->bounds.center(), 1.0f));
            // A sphere around the box, scaled by the largest axis so that uneven scaling cannot
            // shrink it too far. Extents (3, 4, 0) give 5, and a largest scale of 2 makes the
            // radius 10.
            const float radius = glm::length(mesh->bounds.extents()) * MaxAxisScale(world);
            const bool fogged = material->shader().fogged;
            // A fogged surface is dropped once its nearest point reaches `fogEnd`. With fogEnd 300
            // and the centre 320 away, radius 10 leaves 310 and is culled, while radius 30 leaves
            // 290 and is kept. One View has to pass all three tests by itself.
            const bool seen = std::any_of(views.begin(), views.end(), [&](const View& v) {
                return (v.mask & (1u << layer)) != 0 && v.frustum.SphereVisible(center, radius) &&
                       (!fogged || glm::distance(center, v.eye) - radius < v.fogEnd);
            });
            if (!seen) {
                ++gatherCulled_;
                continue;
            }
            c->lastSeenFrame_ = world_.time().frameCount;
        }
        DrawItem item;
        item.mesh = mesh ? mesh->handle : MeshHandle{};
        item.material = std::move(material);
        item.world = world;
        item.layer = layer;
        item.sortOrder = c->sortingOrder;
        // EnsureShell stands last because it may build geometry; the cheaper conditions rule out
        // most of that work first.
        if (shells && mesh != nullptr && item.material->shader().outlined && EnsureShell(*mesh)) {
            item.outline = mesh->shell;
            item.outlineClusters = mesh->shellClusters;
        }
        frame_.items.push_back(std::move(item));
    }
}

// Rebuilds particle and trail geometry on the CPU for one viewpoint, so every camera draws quads
// turned towards `viewer`. Without a viewer the world axes and the origin stand in.
void RenderSystem::GatherStreamed(const Camera* viewer) {
    const Vec3 right = viewer ? viewer->rotation * kRight : kRight;
    const Vec3 up = viewer ? viewer->rotation * kUp : kUp;
    const Vec3 eye = viewer ? viewer->position : Vec3(0.f);
    for (auto& p : particles_) {
        ParticleSystemComponent* c = p.component.get();
        if (!Drawable(c) || c->drawnByCanvas || c->particleCount() == 0) {
            continue;
        }
        // The one scratch mesh serves all particles and trails in turn, so it is emptied before
        // each build and must be streamed before the next.
        scratch_.clear();
        c->system().BuildGeometry(c->transform().localToWorldMatrix(), right, up, scratch_);
        if (scratch_.empty() || !Stream(p.mesh, scratch_)) {
            continue;
        }
        // `world` keeps its identity default: the object's matrix already went into BuildGeometry,
        // and applying it again would transform the particles twice.
        DrawItem item;
        item.mesh = p.mesh;
        item.material =
            c->material ? c->material : DefaultMaterial(defaultParticles_, shader_names::kParticlesAlpha);
        item.layer = LayerOf(*c);
        item.sortOrder = c->sortingOrder;
        frame_.items.push_back(std::move(item));
    }
    for (auto& t : trails_) {
        TrailRenderer* c = t.component.get();
        if (!Drawable(c) || c->trail().points().empty()) {
            continue;
        }
        // Trails need only the eye position, and no object matrix is passed, so these items keep
        // the identity `world` too.
        scratch_.clear();
        c->trail().BuildGeometry(eye, scratch_);
        if (scratch_.empty() || !Stream(t.mesh, scratch_)) {
            continue;
        }
        DrawItem item;
        item.mesh = t.mesh;
        item.material = c->material ? c->material : DefaultMaterial(defaultTrail_, shader_names::kTrail);
        item.layer = LayerOf(*c);
        item.sortOrder = c->sortingOrder;
        frame_.items.push_back(std::move(item));
    }
}

// Rebuilds `frame_` from scratch and returns a reference to it, valid until the next call
// overwrites the contents. Without a device the frame has empty lists.
const RenderFrame& RenderSystem::Gather() {
    frame_.clear();
    if (device_ == nullptr) {
        return frame_;
    }
    frame_.settings = world_.Get<RenderSettingsService>().settings();
    frame_.time = static_cast<float>(world_.time().time);
    for (const Ref<PostProcessVolume>& r : volumes_) {
        if (PostProcessVolume* v = r.get(); Drawable(v)) {
            // The first drawable volume decides even when its profile is null: that replaces the
            // service's material with null, and the built-in one is chosen below.
            frame_.settings.postProcess = v->profile;
            break;
        }
    }
    if (!frame_.settings.postProcess) {
        frame_.settings.postProcess = DefaultMaterial(defaultPostProcess_, shader_names::kPostProcess);
    }

    // Must precede GatherRenderers, which builds its views and its outline decision from
    // `frame_.cameras`.
    const int main = GatherCameras();
    GatherRenderers();
    for (const Ref<LightComponent>& r : lights_) {
        if (LightComponent* c = r.get(); Drawable(c) && c->intensity > 0.f) {
            frame_.lights.push_back(c->RenderLight());
        }
    }
    for (const Ref<SpriteRenderer>& r : sprites_) {
        if (SpriteRenderer* c = r.get(); Drawable(c)) {
            frame_.sprites.push_back(c->RenderQuad());
        }
    }

    // Billboards and view-aligned ribbons face the main camera (else the first one).
    const Camera* viewer = nullptr;
    if (!frame_.cameras.empty()) {
        // Points into `frame_.cameras`, so no camera may be added until GatherStreamed is done.
        viewer = &frame_.cameras[main >= 0 ? static_cast<std::size_t>(main) : 0];
    }
    GatherStreamed(viewer);

    // Fires when all lists are filled and before Render draws them.
    onGather.Invoke(frame_);
    return frame_;
}

// Without a renderer nothing is drawn, onRendered stays silent and the stats of the last drawn
// frame are returned.
FrameStats RenderSystem::Render() {
    Gather();
    if (renderer_ != nullptr) {
        stats_ = renderer_->Render(frame_, screenSize_);
        // Items culled while gathering never reach the renderer, so its own count lacks them.
        stats_.culledItems += gatherCulled_;
        onRendered.Invoke(frame_, stats_);
    }
    // Comes after drawing, because the frame's items may still name the handles freed here.
    ReleaseUnused();
    return stats_;
}

void RenderSystem::Add(CameraComponent& c) {
    AddUnique(cameras_, c);
}
void RenderSystem::Remove(CameraComponent& c) {
    RemoveFrom(cameras_, c);
}
void RenderSystem::Add(MeshRenderer& c) {
    AddUnique(renderers_, c);
}
void RenderSystem::Remove(MeshRenderer& c) {
    RemoveFrom(renderers_, c);
}
void RenderSystem::Add(LightComponent& c) {
    AddUnique(lights_, c);
}
void RenderSystem::Remove(LightComponent& c) {
    RemoveFrom(lights_, c);
}
void RenderSystem::Add(SpriteRenderer& c) {
    AddUnique(sprites_, c);
}
void RenderSystem::Remove(SpriteRenderer& c) {
    RemoveFrom(sprites_, c);
}
void RenderSystem::Add(PostProcessVolume& c) {
    AddUnique(volumes_, c);
}
void RenderSystem::Remove(PostProcessVolume& c) {
    RemoveFrom(volumes_, c);
}

// Particle systems carry their own GPU mesh next to the reference, so they cannot go through
// AddUnique. The mesh starts empty and is created by the first Stream.
void RenderSystem::Add(ParticleSystemComponent& c) {
    for (const auto& p : particles_) {
        if (p.component.get() == &c) {
            return;
        }
    }
    particles_.push_back({Ref<ParticleSystemComponent>(&c), {}});
}

// Destroys the streamed mesh along with the entry, also for entries whose component has already
// died; without a device there is nothing to free.
void RenderSystem::Remove(ParticleSystemComponent& c) {
    std::erase_if(particles_, [&](Streamed<ParticleSystemComponent>& p) {
        const bool gone = p.component.get() == &c || !p.component;
        if (gone && p.mesh && device_ != nullptr) {
            device_->DestroyMesh(p.mesh);
        }
        return gone;
    });
}

void RenderSystem::Add(TrailRenderer& c) {
    for (const auto& t : trails_) {
        if (t.component.get() == &c) {
            return;
        }
    }
    trails_.push_back({Ref<TrailRenderer>(&c), {}});
}

// The same cleanup for trails: the entry is the only holder of its mesh handle between frames, so
// the mesh has to go with it.
void RenderSystem::Remove(TrailRenderer& c) {
    std::erase_if(trails_, [&](Streamed<TrailRenderer>& t) {
        const bool gone = t.component.get() == &c || !t.component;
        if (gone && t.mesh && device_ != nullptr) {
            device_->DestroyMesh(t.mesh);
        }
        return gone;
    });
}

}  // namespace engine
