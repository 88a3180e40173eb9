/*
 * Stores shared templates by name; Get builds on Find and turns its null result into an exception.
 */
#include "engine/core/template.h"

#include <stdexcept>

namespace engine {

void TemplateLibrary::Register(TemplateRef t) {
    // The template must not be null, since its name is read for the key.
    std::string name = t->name;
    templates_[std::move(name)] = std::move(t);
}

TemplateRef TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

TemplateRef TemplateLibrary::Get(std::string_view name) const {
    if (auto t = Find(name)) {
        return t;
    }
    throw std::out_of_range("unknown template \"" + std::string(name) + "\"");
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted.
    for (const auto& [name, t] : templates_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
