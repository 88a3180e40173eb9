/*
 * Keeps the engine's renderers, lights, trails and particle systems in step with the game's view
 * components. Construction fills four link lists, from the components that already exist and from
 * creation events, and then hangs Sync on the Layout phase. Each pass walks one list by index,
 * resolves the view, finds or makes the engine component on the same object, copies state one way
 * from view to engine, and last drops the links whose view is gone. The passes share this shape
 * and the Link record, and differ in what they copy and in how much of an engine component that
 * was already there they leave alone.
 */
#include "content/art/view_bridge.h"

#include <algorithm>

#include "content/art/art_materials.h"
#include "content/art/effects_look.h"
#include "engine/core/object.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/trail_renderer.h"
#include "game/view/light_source.h"
#include "game/view/model_renderer.h"
#include "game/view/particle_effect.h"
#include "game/view/trail_emitter.h"

namespace Zorvan::Content::Art {

namespace {

// There is no default label, so a compiler that checks enum switches can point out a newly added
// kind. Point and any value outside the enum share the return at the end.
engine::LightType ToEngine(LightKind kind) {
    switch (kind) {
        case LightKind::Directional:
            return engine::LightType::Directional;
        case LightKind::Spot:
            return engine::LightType::Spot;
        case LightKind::Point:
            break;
    }
    return engine::LightType::Point;
}

bool Shown(const engine::Component& c) {
    return c.enabled() && c.object().activeInHierarchy();
}

// Skid marks: flat on the road, dark, fading over a second.
void DressSkid(engine::TrailRenderer& trail, const ArtMaterials& materials) {
    engine::TrailSettings& s = trail.settings();
    s.alignment = engine::TrailAlignment::Flat;
    s.time = 1.1f;
    s.startWidth = 0.26f;
    s.endWidth = 0.2f;
    s.minVertexDistance = 0.3f;
    // White throughout, so only the alpha changes along the trail: 0.9 at one end, 0.6 at six
    // tenths, 0 at the other end.
    s.color = engine::Gradient({{engine::Vec3(1.f), 0.f}}, {{0.9f, 0.f}, {0.6f, 0.6f}, {0.f, 1.f}});
    trail.material = materials.skid();
}

}  // namespace

// The callbacks hold `this` or a reference to one of the lists, so the bridge must stay at its
// address while subscribed. created_ and phase_ are declared after the lists and are therefore
// destroyed before them.
ViewBridge::ViewBridge(engine::World& world) : world_(world) {
    Watch<ModelRenderer>(models_, created_);
    Watch<LightSource>(lights_, created_);
    Watch<TrailEmitter>(trails_, created_);
    Watch<ParticleEffect>(effects_, created_);
    phase_ = world.phase(engine::FramePhase::Layout).Subscribe([this] { Sync(); });
}

// Takes the components that exist already, then listens for later ones; both are needed because
// the bridge may be made after part of the scene. New links have no target, and the next pass
// pairs them.
template <class View>
void ViewBridge::Watch(Links& links, std::vector<engine::Subscription>& subscriptions) {
    for (View* view : world_.FindObjectsOfType<View>(true)) {
        links.push_back(Link{engine::Ref<engine::Component>(view), {}, false, 0});
    }
    subscriptions.push_back(world_.OnCreated<View>([&links](View& view) {
        links.push_back(Link{engine::Ref<engine::Component>(&view), {}, false, 0});
    }));
}

// Clearing the cache also forgets the names the former source had no mesh for, so they are asked
// again. Renderers already made keep their mesh.
void ViewBridge::SetMeshSource(MeshSource source) {
    meshSource_ = std::move(source);
    meshes_.clear();
}

std::size_t ViewBridge::pairedCount() const {
    std::size_t n = 0;
    for (const Links* links : {&models_, &lights_, &trails_, &effects_}) {
        for (const Link& link : *links) {
            n += link.view && link.target ? 1 : 0;
        }
    }
    return n;
}

// A null answer is cached like a mesh, so a name the source doesn't know stays null until
// SetMeshSource is called again. While there is no source nothing is cached, and models simply
// wait.
std::shared_ptr<const engine::MeshData> ViewBridge::MeshNamed(const std::string& name) {
    if (name.empty() || !meshSource_) {
        return nullptr;
    }
    auto it = meshes_.find(name);
    if (it == meshes_.end()) {
        it = meshes_.emplace(name, meshSource_(name)).first;
    }
    return it->second;
}

namespace {

// The view of a link, or null when it is gone (its link is then dropped) or going.
template <class View>
View* LiveView(const engine::Ref<engine::Component>& ref, bool& sawDead) {
    // sawDead is only ever set here, so one flag gathers the result of a whole pass. A view that
    // is still being destroyed leaves its link in place for a later pass to drop.
    engine::Component* c = ref.get();
    if (c == nullptr) {
        sawDead = true;
        return nullptr;
    }
    return c->destroying() ? nullptr : static_cast<View*>(c);
}

// Runs after the loop, because erasing inside it would shift the indices. The list is scanned only
// if the pass met a dead view.
template <class Links>
void DropDead(Links& links, bool sawDead) {
    if (sawDead) {
        std::erase_if(links, [](const auto& link) { return !link.view; });
    }
}

}  // namespace

void ViewBridge::Sync() {
    SyncModels();
    SyncLights();
    SyncTrails();
    SyncEffects();
}

void ViewBridge::SyncModels() {
    const ArtMaterials& materials = world_.Get<ArtMaterials>();
    bool sawDead = false;
    // By index: making a renderer creates a component, and a creation may add a link.
    for (std::size_t i = 0; i < models_.size(); ++i) {
        ModelRenderer* model = LiveView<ModelRenderer>(models_[i].view, sawDead);
        if (model == nullptr) {
            continue;
        }
        // Null before the first pairing and again if the engine component was destroyed; either
        // way the object is searched anew.
        auto* renderer = static_cast<engine::MeshRenderer*>(models_[i].target.get());
        if (renderer == nullptr) {
            renderer = model->GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr) {
                std::shared_ptr<const engine::MeshData> mesh = MeshNamed(model->mesh);
                std::shared_ptr<engine::Material> material =
                    materials.ByName(model->sharedMaterial ? model->sharedMaterial->name : "lit");
                // Both are checked before the component is added, so no renderer is left behind
                // without its mesh or material.
                if (!mesh || !material) {
                    continue;  // nothing to draw (yet): asked again next frame
                }
                renderer = &model->object().AddComponent<engine::MeshRenderer>();
                renderer->mesh = std::move(mesh);
                renderer->SetSharedMaterial(std::move(material));
                models_[i].owned = true;
            }
            // Indexed afresh rather than through a reference held from above: AddComponent may
            // have grown the list and moved its links.
            models_[i].target = engine::Ref<engine::Component>(renderer);
        }
        renderer->SetEnabled(model->enabled());
        const MaterialValues* values = model->currentMaterial();
        if (values == nullptr || values == model->sharedMaterial.get()) {
            continue;  // only a model's own copy says something about this renderer
        }
        const std::shared_ptr<const engine::Material> current = renderer->currentMaterial();
        for (const auto& [name, color] : values->colors) {
            // Compared before writing, so that the renderer is asked for its own material only
            // when a colour really differs.
            if (!current || current->GetColor(name) != color.vec()) {
                if (engine::Material* own = renderer->material()) {
                    own->SetColor(name, color.vec());
                }
            }
        }
    }
    DropDead(models_, sawDead);
}

void ViewBridge::SyncLights() {
    bool sawDead = false;
    for (std::size_t i = 0; i < lights_.size(); ++i) {
        LightSource* source = LiveView<LightSource>(lights_[i].view, sawDead);
        if (source == nullptr) {
            continue;
        }
        auto* light = static_cast<engine::LightComponent*>(lights_[i].target.get());
        if (light == nullptr) {
            light = source->GetComponent<engine::LightComponent>();
            if (light == nullptr) {
                light = &source->object().AddComponent<engine::LightComponent>();
                lights_[i].owned = true;
            }
            lights_[i].target = engine::Ref<engine::Component>(light);
        }
        light->SetEnabled(source->enabled());
        light->intensity = source->intensity;
        // A light found on the object keeps its own type, colour, range and angle; only one made
        // here follows the source in these.
        if (lights_[i].owned) {
            light->type = ToEngine(source->kind);
            light->color = source->color;
            light->range = source->range;
            light->spotAngle = source->spotAngle;
        }
    }
    DropDead(lights_, sawDead);
}

void ViewBridge::SyncTrails() {
    const ArtMaterials& materials = world_.Get<ArtMaterials>();
    bool sawDead = false;
    for (std::size_t i = 0; i < trails_.size(); ++i) {
        TrailEmitter* emitter = LiveView<TrailEmitter>(trails_[i].view, sawDead);
        if (emitter == nullptr) {
            continue;
        }
        auto* trail = static_cast<engine::TrailRenderer*>(trails_[i].target.get());
        if (trail == nullptr) {
            trail = emitter->GetComponent<engine::TrailRenderer>();
            if (trail == nullptr) {
                trail = &emitter->object().AddComponent<engine::TrailRenderer>();
                DressSkid(*trail, materials);
                trails_[i].owned = true;
            }
            trails_[i].target = engine::Ref<engine::Component>(trail);
        }
        // An emitter that is switched off is passed on as not emitting, where models and lights
        // use SetEnabled. The trail component itself stays enabled.
        const bool emitting = emitter->emitting && Shown(*emitter);
        if (trail->emitting() != emitting) {
            trail->SetEmitting(emitting);
        }
    }
    DropDead(trails_, sawDead);
}

void ViewBridge::SyncEffects() {
    bool sawDead = false;
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        ParticleEffect* effect = LiveView<ParticleEffect>(effects_[i].view, sawDead);
        if (effect == nullptr) {
            continue;
        }
        auto* system = static_cast<engine::ParticleSystemComponent*>(effects_[i].target.get());
        if (system == nullptr) {
            system = effect->GetComponent<engine::ParticleSystemComponent>();
            if (system == nullptr) {
                system = &effect->object().AddComponent<engine::ParticleSystemComponent>();
                // The game decides when it plays: undo the start of being enabled.
                system->Stop(engine::ParticleStop::StopEmittingAndClear);
                ApplyEffectPreset(*system, effect->effect);
                system->playOnEnable = false;
                effects_[i].owned = true;
            }
            effects_[i].target = engine::Ref<engine::Component>(system);
            // Forgets earlier plays, so an effect already playing when it is paired, with a count
            // of 1 against 0, is started on the new system.
            effects_[i].playCount = 0;
        }
        Link& link = effects_[i];
        // The count catches a replay that isPlaying alone would hide: with 3 stored and 4 read,
        // the system is stopped and started afresh. Several plays between two passes give one
        // restart.
        if (effect->isPlaying() && effect->playCount() != link.playCount) {
            system->Stop();
            system->Play();
        } else if (!effect->isPlaying() && system->isEmitting()) {
            system->Stop();
        }
        // Stored even when nothing plays, so an effect played and stopped between two passes is
        // not started late.
        link.playCount = effect->playCount();
    }
    DropDead(effects_, sawDead);
}

}  // namespace Zorvan::Content::Art
