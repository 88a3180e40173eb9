/*
 * Gives templates their visible parts. A shape is assembled from parts, registered in the world's
 * ModelCatalog under a name, and shown by a renderer on a new child object that uses a material
 * shared by name. The blob shadow goes through the same path with a generated name.
 */
#include "content/templates/visuals.h"

#include <cstdio>

#include <map>

#include "engine/core/world.h"

namespace Zorvan::Content {

// The first request for a name creates the material, and later ones return the same pointer, so a
// change made through it would show on every user.
std::shared_ptr<MaterialValues> SharedMaterial(const std::string& name) {
    // Shared materials are never changed after creation (a renderer that needs its own
    // values copies them), so one set serves every world of the process.
    static std::map<std::string, std::shared_ptr<MaterialValues>, std::less<>> materials;
    auto it = materials.find(name);
    if (it == materials.end()) {
        auto m = MaterialValues::Named(name);
        m->SetColor("_Color", engine::Color::White());
        // Black emission adds no light, so the paint starts without a glow.
        if (name == "car_paint") {
            m->SetColor("_EmissionColor", engine::Color::Black());
        }
        it = materials.emplace(name, std::move(m)).first;
    }
    return it->second;
}

// Fields without an argument, such as the corner radius, keep their defaults for the caller to
// set.
ShapePart Part(ShapeKind kind, engine::Vec3 size, engine::Vec3 position, engine::Color color,
               engine::Vec3 rotation) {
    ShapePart p;
    p.kind = kind;
    p.size = size;
    p.position = position;
    p.color = color;
    p.rotation = rotation;
    return p;
}

ModelRenderer& AddModel(engine::Object& parent, const std::string& objectName, const std::string& modelName,
                        const std::shared_ptr<const ModelShape>& shape, const std::string& material) {
    engine::World& world = parent.world();
    engine::Object& holder = world.CreateObject(objectName, &parent);
    // The layer is copied once, here. If the parent's layer changes later, the child has to be
    // updated as well.
    holder.SetLayer(parent.layer());
    auto& renderer = holder.AddComponent<ModelRenderer>();
    renderer.mesh = world.Get<ModelCatalog>().Add(modelName, shape);
    renderer.sharedMaterial = SharedMaterial(material);
    return renderer;
}

}  // namespace Zorvan::Content

namespace Zorvan::Content {

ModelRenderer& AddBlobShadow(engine::Object& parent, float width, float length, float drop) {
    char name[64];
    // The size is part of the name, so equal shadows share one model: 1.8 by 4.2 gives
    // "shadow/blob-1.80x4.20". The drop is left out because it moves the object, not the shape.
    std::snprintf(name, sizeof(name), "shadow/blob-%.2fx%.2f", width, length);
    ShapePart blob =
        Part(ShapeKind::Blob, {width, 0.f, length}, engine::Vec3(0.f), engine::Color(0.f, 0.f, 0.f, 0.45f));
    ModelRenderer& shadow = AddModel(parent, "Shadow", name, SinglePart(std::move(blob)), "shadow");
    // Kept 0.03 above the ground so the two surfaces don't coincide; a drop of 0.5 gives y =
    // -0.47.
    shadow.object().transform().SetLocalPosition({0.f, 0.03f - drop, 0.f});
    return shadow;
}

}  // namespace Zorvan::Content
