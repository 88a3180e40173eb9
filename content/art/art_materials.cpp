/*
 * Builds one set of materials for a world and hands them out by name. Every look gets pointers to
 * the same objects, so changing a colour through one of them changes everything drawn with it.
 */
#include "content/art/art_materials.h"

#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"

namespace Zorvan::Content::Art {

using namespace engine::shader_names;

ArtMaterials::ArtMaterials(engine::World& world) {
    engine::RenderSystem& render = world.Get<engine::RenderSystem>();
    lit_ = render.CreateMaterial(kLit);
    gold_ = render.CreateMaterial(kLit);
    gold_->SetColor("_EmissionColor", {0.32f, 0.22f, 0.02f, 1.f});
    keyGlow_ = render.CreateMaterial(kLit);
    keyGlow_->SetColor("_EmissionColor", {0.05f, 0.22f, 0.32f, 1.f});
    lamp_ = render.CreateMaterial(kLit);
    lamp_->SetColor("_EmissionColor", {0.f, 0.f, 0.f, 1.f});
    beacon_ = render.CreateMaterial(kLit);
    beacon_->SetColor("_EmissionColor", {0.f, 0.f, 0.f, 1.f});
    unlit_ = render.CreateMaterial(kUnlit);
    shadow_ = render.CreateMaterial(kUnlitTransparent);
    shadow_->SetColor("_Color", {0.f, 0.f, 0.f, 1.f});
    skid_ = render.CreateMaterial(kTrail);
    skid_->SetColor("_Color", {0.08f, 0.08f, 0.1f, 0.55f});
    particles_ = render.CreateMaterial(kParticlesAlpha);
    sparkles_ = render.CreateMaterial(kParticlesAdditive);
}

std::shared_ptr<engine::Material> ArtMaterials::ByName(std::string_view name) const {
    if (name == "invisible") {
        return nullptr;
    }
    if (name == "glow") {
        return gold_;
    }
    // AddCarLook gives its rear-light model this name, so despite the wording it has to lead to
    // the lamp material, not to the body's.
    if (name == "car_paint") {
        return lamp_;
    }
    if (name == "shadow") {
        return shadow_;
    }
    // An unknown or misspelt name also ends here and is drawn as plain lit.
    return lit_;
}

}  // namespace Zorvan::Content::Art
