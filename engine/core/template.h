// Templates: named factories that build an object tree.
//
// World::Instantiate creates the root object, calls `build` on it, and only then runs
// OnCreate/OnEnable of everything built, so a template may set component fields freely.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"

namespace engine {

struct Template {
    std::string name;
    std::function<void(Object& root)> build;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, std::function<void(Object& root)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

class TemplateLibrary {
  public:
    // Registering a name twice replaces the earlier template.
    void Register(TemplateRef t);
    TemplateRef Find(std::string_view name) const;
    // Throws std::out_of_range naming the template when it is unknown.
    TemplateRef Get(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, TemplateRef, std::less<>> templates_;
};

}  // namespace engine
