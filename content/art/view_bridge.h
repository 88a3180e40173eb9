// The view bridge: makes the game's plain-data view components visible.
//
// The game's components describe what they show as plain values (game/view/): a
// ModelRenderer names a model and holds material colours, a LightSource a light, a
// TrailEmitter a tyre mark's emitting flag, a ParticleEffect an effect to play. Once a
// frame (FramePhase::Layout, after the game and the camera brain, before rendering) the
// bridge pairs each with the engine component on the same object and copies the state
// across:
//   ModelRenderer  -> MeshRenderer: enabled, and the colours of the model's own material
//                     copy into the renderer's own copy ("_EmissionColor" of rear lights).
//                     Without a MeshRenderer, one is made from the mesh source (by the
//                     model's name) in the material ArtMaterials::ByName gives.
//   LightSource    -> LightComponent: made if missing, then everything copied; a light
//                     the art made itself takes only the intensity and enabled state (its
//                     colour and range are the look's).
//   TrailEmitter   -> TrailRenderer: made if missing (a flat dark skid mark), then the
//                     emitting flag.
//   ParticleEffect -> ParticleSystemComponent: made if missing, set up from the effect's
//                     name (effects_look.h), then played each time the game plays it and
//                     stopped when it stops.
//
//   auto& bridge = world.Get<ViewBridge>();
//   bridge.SetMeshSource([&](std::string_view name) { return MeshFor(name); });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/render/fwd.h"
#include "engine/render/mesh_data.h"

namespace Zorvan::Content::Art {

class ViewBridge final : public engine::WorldService {
  public:
    using MeshSource = std::function<std::shared_ptr<const engine::MeshData>(std::string_view name)>;

    explicit ViewBridge(engine::World& world);

    // Meshes for models without a MeshRenderer; each name is asked once.
    void SetMeshSource(MeshSource source);

    // One pass over the view components (the Layout phase runs it every frame).
    void Sync();
    // How many game components are paired with an engine one.
    std::size_t pairedCount() const;

  private:
    // One view component and its engine counterpart. The lists are learnt as components
    // are created (in creation order) and drop a link once its view is destroyed, so a
    // pass costs a few loads per live view and never searches the world.
    struct Link {
        engine::Ref<engine::Component> view;    // the game's component
        engine::Ref<engine::Component> target;  // the engine's component
        bool owned = false;                     // made by the bridge: copy everything
        int playCount = 0;
    };
    using Links = std::vector<Link>;

    template <class View>
    void Watch(Links& links, std::vector<engine::Subscription>& subscriptions);
    std::shared_ptr<const engine::MeshData> MeshNamed(const std::string& name);
    void SyncModels();
    void SyncLights();
    void SyncTrails();
    void SyncEffects();

    engine::World& world_;
    MeshSource meshSource_;
    std::map<std::string, std::shared_ptr<const engine::MeshData>, std::less<>> meshes_;
    Links models_;
    Links lights_;
    Links trails_;
    Links effects_;
    std::vector<engine::Subscription> created_;
    engine::Subscription phase_;
};

}  // namespace Zorvan::Content::Art
