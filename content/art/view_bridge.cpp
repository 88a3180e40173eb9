#include "content/art/view_bridge.h"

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
    s.color = engine::Gradient({{engine::Vec3(1.f), 0.f}}, {{0.9f, 0.f}, {0.6f, 0.6f}, {0.f, 1.f}});
    trail.material = materials.skid();
}

}  // namespace

ViewBridge::ViewBridge(engine::World& world) : world_(world) {
    phase_ = world.phase(engine::FramePhase::Layout).Subscribe([this] { Sync(); });
}

void ViewBridge::SetMeshSource(MeshSource source) {
    meshSource_ = std::move(source);
    meshes_.clear();
}

ViewBridge::Link* ViewBridge::LinkFor(engine::Component& view) {
    Link& link = links_[&view];
    if (link.view.get() != &view) {
        link = Link{engine::Ref<engine::Component>(&view), {}, false, 0};
    }
    return &link;
}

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

void ViewBridge::Sync() {
    SyncModels();
    SyncLights();
    SyncTrails();
    SyncEffects();
    if (++frames_ % 120 == 0) {
        std::erase_if(links_, [](const auto& entry) { return !entry.second.view; });
    }
}

void ViewBridge::SyncModels() {
    const ArtMaterials& materials = world_.Get<ArtMaterials>();
    for (ModelRenderer* model : world_.FindObjectsOfType<ModelRenderer>(true)) {
        Link& link = *LinkFor(*model);
        auto* renderer = static_cast<engine::MeshRenderer*>(link.target.get());
        if (renderer == nullptr) {
            renderer = model->GetComponent<engine::MeshRenderer>();
            if (renderer == nullptr) {
                std::shared_ptr<const engine::MeshData> mesh = MeshNamed(model->mesh);
                std::shared_ptr<engine::Material> material =
                    materials.ByName(model->sharedMaterial ? model->sharedMaterial->name : "lit");
                if (!mesh || !material) {
                    continue;  // nothing to draw (yet): asked again next frame
                }
                renderer = &model->object().AddComponent<engine::MeshRenderer>();
                renderer->mesh = std::move(mesh);
                renderer->SetSharedMaterial(std::move(material));
                link.owned = true;
            }
            link.target = engine::Ref<engine::Component>(renderer);
        }
        renderer->SetEnabled(model->enabled());
        const MaterialValues* values = model->currentMaterial();
        if (values == nullptr || values == model->sharedMaterial.get()) {
            continue;  // only a model's own copy says something about this renderer
        }
        const std::shared_ptr<const engine::Material> current = renderer->currentMaterial();
        for (const auto& [name, color] : values->colors) {
            if (!current || current->getColor(name) != color.vec()) {
                if (engine::Material* own = renderer->material()) {
                    own->setColor(name, color.vec());
                }
            }
        }
    }
}

void ViewBridge::SyncLights() {
    for (LightSource* source : world_.FindObjectsOfType<LightSource>(true)) {
        Link& link = *LinkFor(*source);
        auto* light = static_cast<engine::LightComponent*>(link.target.get());
        if (light == nullptr) {
            light = source->GetComponent<engine::LightComponent>();
            if (light == nullptr) {
                light = &source->object().AddComponent<engine::LightComponent>();
                link.owned = true;
            }
            link.target = engine::Ref<engine::Component>(light);
        }
        light->SetEnabled(source->enabled());
        light->intensity = source->intensity;
        if (link.owned) {
            light->type = ToEngine(source->kind);
            light->color = source->color;
            light->range = source->range;
            light->spotAngle = source->spotAngle;
        }
    }
}

void ViewBridge::SyncTrails() {
    const ArtMaterials& materials = world_.Get<ArtMaterials>();
    for (TrailEmitter* emitter : world_.FindObjectsOfType<TrailEmitter>(true)) {
        Link& link = *LinkFor(*emitter);
        auto* trail = static_cast<engine::TrailRenderer*>(link.target.get());
        if (trail == nullptr) {
            trail = emitter->GetComponent<engine::TrailRenderer>();
            if (trail == nullptr) {
                trail = &emitter->object().AddComponent<engine::TrailRenderer>();
                DressSkid(*trail, materials);
                link.owned = true;
            }
            link.target = engine::Ref<engine::Component>(trail);
        }
        const bool emitting = emitter->emitting && Shown(*emitter);
        if (trail->emitting() != emitting) {
            trail->SetEmitting(emitting);
        }
    }
}

void ViewBridge::SyncEffects() {
    for (ParticleEffect* effect : world_.FindObjectsOfType<ParticleEffect>(true)) {
        Link& link = *LinkFor(*effect);
        auto* system = static_cast<engine::ParticleSystemComponent*>(link.target.get());
        if (system == nullptr) {
            system = effect->GetComponent<engine::ParticleSystemComponent>();
            if (system == nullptr) {
                system = &effect->object().AddComponent<engine::ParticleSystemComponent>();
                // The game decides when it plays: undo the start of being enabled.
                system->Stop(engine::ParticleStop::StopEmittingAndClear);
                ApplyEffectPreset(*system, effect->effect);
                system->playOnEnable = false;
                link.owned = true;
            }
            link.target = engine::Ref<engine::Component>(system);
            link.playCount = 0;
        }
        if (effect->isPlaying() && effect->playCount() != link.playCount) {
            system->Stop();
            system->Play();
        } else if (!effect->isPlaying() && system->isEmitting()) {
            system->Stop();
        }
        link.playCount = effect->playCount();
    }
}

}  // namespace Zorvan::Content::Art
