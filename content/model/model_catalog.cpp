/*
 * Keeps shared, read-only model shapes in a map keyed by name.
 */
#include "content/model/model_catalog.h"

namespace Zorvan::Content {

// The returned name is the map's own key, which stays valid as other entries are added.
const std::string& ModelCatalog::Add(const std::string& name, std::shared_ptr<const ModelShape> shape) {
    return models_.try_emplace(name, std::move(shape)).first->first;
}

const std::string& ModelCatalog::Set(const std::string& name, std::shared_ptr<const ModelShape> shape) {
    return models_.insert_or_assign(name, std::move(shape)).first->first;
}

// The pointer is borrowed: replacing the entry through Set can end the shape's life.
const ModelShape* ModelCatalog::Find(std::string_view name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const ModelShape> SinglePart(ShapePart part) {
    auto shape = std::make_shared<ModelShape>();
    shape->parts.push_back(std::move(part));
    return shape;
}

}  // namespace Zorvan::Content
