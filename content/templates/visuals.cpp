#include "content/templates/visuals.h"

#include <map>

#include "engine/core/world.h"

namespace Zorvan::Content {

std::shared_ptr<MaterialValues> SharedMaterial(const std::string& name) {
    // Shared materials are never changed after creation (a renderer that needs its own
    // values copies them), so one set serves every world of the process.
    static std::map<std::string, std::shared_ptr<MaterialValues>, std::less<>> materials;
    auto it = materials.find(name);
    if (it == materials.end()) {
        auto m = MaterialValues::Named(name);
        m->SetColor("_Color", engine::Color::White());
        if (name == "car_paint") {
            m->SetColor("_EmissionColor", engine::Color::Black());
        }
        it = materials.emplace(name, std::move(m)).first;
    }
    return it->second;
}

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
    holder.SetLayer(parent.layer());
    auto& renderer = holder.AddComponent<ModelRenderer>();
    renderer.mesh = world.Get<ModelCatalog>().Add(modelName, shape);
    renderer.sharedMaterial = SharedMaterial(material);
    return renderer;
}

}  // namespace Zorvan::Content
